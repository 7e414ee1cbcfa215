#include "FrameTimeLog.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace crashlab {

std::optional<std::string> FrameTimeLog::PathFromEnvironment() {
    const char* path = std::getenv(kEnvironmentVariable);
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

FrameTimeLog::FrameTimeLog(const std::optional<std::string>& path) {
    if (!path) return;
    file_ = std::fopen(path->c_str(), "w");
    if (!file_) Log::Warning("cannot write the frame times to " + *path);
}

FrameTimeLog::~FrameTimeLog() {
    if (file_) std::fclose(file_);
}

void FrameTimeLog::Begin() {
    if (file_) begun_ = presenting_ = Clock::now();
}

void FrameTimeLog::Presenting() {
    if (file_) presenting_ = Clock::now();
}

void FrameTimeLog::End() {
    if (!file_) return;
    const auto now = Clock::now();
    if (presenting_ == begun_) presenting_ = now;  // nothing presented
    const std::chrono::duration<double, std::milli> work = presenting_ - begun_;
    const std::chrono::duration<double, std::milli> present = now - presenting_;
    std::fprintf(file_, "%.3f %.3f\n", work.count(), present.count());
}

}  // namespace crashlab
