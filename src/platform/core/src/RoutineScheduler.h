#pragma once
// The engine's list of running routines and the passes that resume them. One scheduler per
// engine; game code talks to it through Behaviour::StartCoroutine / Engine::StartRoutine.
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace crashlab {

class Behaviour;

struct RoutineEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;  // null for engine-owned routines
    bool isInvoke = false;
    Routine::Handle top;
    Routine::Handle leaf;  // innermost nested routine, the one to resume
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    std::function<bool()> condition;
    uint64_t suspendedInPass = 0;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

struct RoutineClock {
    double gameTime = 0;
    double realTime = 0;
};

class RoutineScheduler {
  public:
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Behaviour* owner, bool isInvoke);
    void Stop(RoutineHandle handle);
    // Stops the owner's routines; invokes only, coroutines only, or both.
    void StopOwned(const Behaviour* owner, bool coroutines, bool invokes);
    bool HasOwned(const Behaviour* owner, bool coroutines, bool invokes) const;
    bool IsRunning(RoutineHandle handle) const;
    void StopAll();

    // One resume pass over the routines waiting for `kind`-like events. The frame pass handles
    // next-frame, game-seconds, real-seconds and condition waits.
    void RunFramePass(const RoutineClock& clock);
    void RunPass(WaitKind kind, const RoutineClock& clock);

    size_t Count() const;
    // Clock the awaiters use to compute their wake-up times.
    const RoutineClock& Clock() const { return clock_; }
    void SetClock(const RoutineClock& c) { clock_ = c; }
    uint64_t CurrentPass() const { return pass_; }

  private:
    void Resume(RoutineEntry& e);
    void Finish(RoutineEntry& e);
    void Compact();
    bool Due(const RoutineEntry& e, const RoutineClock& clock, bool framePass, WaitKind kind) const;

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    uint64_t nextId_ = 1;
    uint64_t pass_ = 1;
    int depth_ = 0;
    RoutineClock clock_;
};

// The scheduler of the current engine (set by the engine while it lives).
RoutineScheduler* CurrentScheduler();
void SetCurrentScheduler(RoutineScheduler* s);

}  // namespace crashlab
