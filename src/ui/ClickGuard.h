#pragma once
// Click guards that ignore repeated touches: a key (the page or control that asks) is accepted at
// most once per delay. App and App2 keep independent sets of keys.
#include "ui/App.h"

namespace crashlab {

struct App2 {
    static bool CanClick(const void* key, float timeDelay);
};

}  // namespace crashlab
