/*
 * Serves time queries and settings from one TimeState, the current engine's, and provides a clock
 * that counts seconds from its own construction. The static calls look the state up afresh, so
 * their answers follow whichever engine is current. During a fixed step, deltaTime, timeAsDouble
 * and time switch to the fixed values, so the same game code can run in either kind of step.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"

namespace crashlab {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
TimeState& State() {
    static TimeState fallback;  // used only when no engine runs
    Engine* e = Engine::Current();
    return e ? e->mutableTime() : fallback;
}
}  // namespace

SystemClock::SystemClock() : origin_(SteadySeconds()) {}
double SystemClock::Now() const {
    return SteadySeconds() - origin_;
}

float Time::timeScale() {
    return State().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0.
    State().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
// A step of zero would never advance the simulation; keep it at a tiny positive length.
void Time::SetFixedDeltaTime(float seconds) {
    State().fixedDeltaTime = std::max(1e-5f, seconds);
}
float Time::maximumDeltaTime() {
    return State().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    State().maximumDeltaTime = std::max(1e-4f, seconds);
}
float Time::fixedUnscaledDeltaTime() {
    const TimeState& s = State();
    // Unscaled length of one fixed step: 0.02 at scale 0.5 gives 0.04. At scale 0 the plain step
    // is returned, which avoids dividing by zero.
    return s.timeScale > 0 ? s.fixedDeltaTime / s.timeScale : s.fixedDeltaTime;
}
float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedTimeStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::time() {
    // Narrowing to float loses precision as the value grows; timeAsDouble keeps it.
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    const TimeState& s = State();
    return s.inFixedTimeStep ? s.fixedTime : s.frameTime;
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(State().realtime);
}
uint64_t Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedTimeStep() {
    return State().inFixedTimeStep;
}

}  // namespace crashlab
