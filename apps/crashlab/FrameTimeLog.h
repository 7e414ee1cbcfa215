#pragma once
// Writes how long each frame's work took, for measuring the game in a real window: the frame pacer
// sleeps the rest of each 60th of a second, so the wall time between frames says nothing about
// the cost of a frame; a present that waits for the display is logged apart. Off (no file) unless
// a path is given.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace crashlab {

class FrameTimeLog {
  public:
    static constexpr const char* kEnvironmentVariable = "CRASHLAB_FRAME_TIMES";
    static std::optional<std::string> PathFromEnvironment();

    explicit FrameTimeLog(const std::optional<std::string>& path);
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    void Begin();
    // Before the frame is handed to the display, whose present may wait for the screen.
    void Presenting();
    // One line: the milliseconds from Begin to Presenting (the frame's own work: events, tick,
    // drawing), then those of the present.
    void End();

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE* file_ = nullptr;
    Clock::time_point begun_{}, presenting_{};
};

}  // namespace crashlab
