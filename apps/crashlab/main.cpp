#include <cstdio>

#include "platform/Engine.h"

int main() {
    crashlab::Engine engine;
    engine.Tick();
    std::puts("crashlab");
    return 0;
}
