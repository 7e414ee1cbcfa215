#pragma once
// Click guards that ignore repeated touches: a key (the page or control that asks) is accepted at
// most once per delay. App and App2 keep independent sets of keys.
namespace crashlab {

struct App {
    static bool CanClick(const void* key, float timeDelay);
};

struct App2 {
    static bool CanClick(const void* key, float timeDelay);
};

}  // namespace crashlab
