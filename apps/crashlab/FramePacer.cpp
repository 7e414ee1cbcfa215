#include "FramePacer.h"

#include <thread>

namespace crashlab {

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / framesPerSecond))),
      next_(Clock::now() + period_) {}

void FramePacer::Wait() {
    const Clock::time_point now = Clock::now();
    if (now > next_ + period_) {
        next_ = now + period_;
        return;
    }
    std::this_thread::sleep_until(next_);
    // Deadlines advance by whole periods, so small oversleeps do not add up to drift.
    next_ += period_;
}

}  // namespace crashlab
