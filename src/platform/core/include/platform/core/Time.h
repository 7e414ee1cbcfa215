#pragma once
// Clocks and the time values of the running engine. Game time is scaled by the time scale and
// stands still at scale 0; real time is the clock's own. Physics runs in fixed steps of game time.
#include <cstdint>

namespace crashlab {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds, monotonic
};

class SystemClock final : public Clock {
  public:
    SystemClock();
    double Now() const override;

  private:
    double origin_;
};

// A clock that moves only when told to: the frame loop of tests and scripted headless runs.
class TestClock final : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch advances game time by at most this
    float deltaTime = 0;                   // scaled frame time (the step length in a fixed step)
    float unscaledDeltaTime = 0;
    double frameTime = 0;     // game time at the start of this frame
    double fixedTime = 0;     // game time of the current / last physics step
    double unscaledTime = 0;  // sum of unscaled frame times
    double realtime = 0;      // clock time since the engine started
    double accumulator = 0;   // game time not yet consumed by physics steps
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedTimeStep = false;
};

// Read and set the current engine's time. Setting scale or step takes effect at once: the next
// frame (or the next physics step of this frame) uses the new values.
class Time {
  public:
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // The physics step in real seconds (step / scale), for code that must ignore slow motion.
    static float fixedUnscaledDeltaTime();

    static float deltaTime();  // inside FixedUpdate: the step length
    static float unscaledDeltaTime();
    static float time();  // game seconds; inside FixedUpdate: the step's time
    static double timeAsDouble();
    static float fixedTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static uint64_t frameCount();
    static bool inFixedTimeStep();
};

}  // namespace crashlab
