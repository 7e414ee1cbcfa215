#pragma once
// Holds a loop to a steady frame rate of real time when nothing else (a vsync present) does.
#include <chrono>

namespace crashlab {

class FramePacer {
  public:
    explicit FramePacer(double framesPerSecond);

    // Sleeps until the next frame is due. After a long stall the schedule starts afresh from
    // now rather than running a burst of frames to catch up.
    void Wait();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point next_;
};

}  // namespace crashlab
