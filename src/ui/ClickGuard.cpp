/*
 * Implements both click guards over one helper: Guard admits a key that is not held, holds it, and
 * starts a routine that frees it after the delay. Keys are compared by address only and never
 * dereferenced.
 */
#include "ui/ClickGuard.h"

#include <memory>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace crashlab {
namespace {

struct Keys {
    std::set<const void*> held;
};

bool Guard(const std::shared_ptr<Keys>& keys, const void* key, float timeDelay) {
    if (keys->held.count(key)) return false;
    keys->held.insert(key);
    // Everything is passed as a parameter because the coroutine outlives this lambda object, and
    // captures would dangle after the first wait. A delay of 0.5 becomes 500 ms.
    auto release = [](std::shared_ptr<Keys> keys, const void* key, int ms) -> Routine {
        co_await Delay(ms);
        keys->held.erase(key);
    };
    if (Engine* engine = Engine::Current())
        engine->StartRoutine(release(keys, key, static_cast<int>(timeDelay * 1000)));
    else
        keys->held.erase(key);
    return true;
}

std::shared_ptr<Keys>& FirstKeys() {
    static auto keys = std::make_shared<Keys>();
    return keys;
}
std::shared_ptr<Keys>& SecondKeys() {
    static auto keys = std::make_shared<Keys>();
    return keys;
}

}  // namespace

bool App::CanClick(const void* key, float timeDelay) {
    return Guard(FirstKeys(), key, timeDelay);
}

bool App2::CanClick(const void* key, float timeDelay) {
    return Guard(SecondKeys(), key, timeDelay);
}

}  // namespace crashlab
