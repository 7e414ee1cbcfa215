#pragma once
// Timed routines: C++20 coroutines resumed by the engine's scheduler. A routine is started by a
// behaviour (which owns it) or by the engine itself, runs at once up to its first wait, and is
// resumed when the wait is over:
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);        // game time (scaled, frozen at time scale 0)
//       co_await WaitForSecondsRealtime(1);   // real time
//       co_await WaitForFixedUpdate();        // after the next physics step
//       co_await NextFrame();                 // next frame, after Update
//       co_await WaitForEndOfFrame();         // after rendering this frame
//       co_await WaitUntil([&] { return ready; });
//       co_await Delay(500);                  // milliseconds of real time
//       co_await OtherRoutine();              // run a nested routine to its end
//   }
//
// Awaiting any of these outside a Routine does not compile.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace crashlab {

struct RoutineEntry;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine inside another runs it as a nested step of the same scheduled routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

// A started routine. Empty handles (id 0) are harmless to stop.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { NextFrame, GameSeconds, RealSeconds, FixedUpdate, EndOfFrame, Until };

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
}

struct RoutineWait {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SetWait(h, kind, seconds, std::move(until)); }
    void await_resume() const noexcept {}
};

inline RoutineWait NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline RoutineWait WaitForSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
inline RoutineWait WaitForSecondsRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
inline RoutineWait WaitForFixedUpdate() {
    return {WaitKind::FixedUpdate, 0, {}};
}
inline RoutineWait WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline RoutineWait WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline RoutineWait WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}
// Asynchronous delay in milliseconds of real time, resumed on the main thread.
inline RoutineWait Delay(int milliseconds) {
    return {WaitKind::RealSeconds, milliseconds / 1000.0, {}};
}

}  // namespace crashlab
