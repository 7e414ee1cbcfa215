/*
 * Sends log lines to one process-wide sink, or to stderr when none is set. The sink and minimum
 * level are function-local statics, so they exist on first use even during static initialisation,
 * and a single mutex guards both. LogCapture swaps in a sink that stores lines for later queries
 * and puts the old one back when destroyed.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace crashlab {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Plain;
    return level;
}

void WriteToStderr(const LogLine& line) {
    const char* prefix = line.level == LogLevel::Error     ? "error: "
                         : line.level == LogLevel::Warning ? "warning: "
                                                           : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Background threads (network, name lookups) may log too, so the sink is guarded.
    std::lock_guard lock(LogMutex());
    // Levels compare by numeric value, so the order of the enumerators decides what is dropped.
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel())) return;
    LogLine line{level, std::string(text)};
    if (CurrentSink())
        CurrentSink()(line);
    else
        WriteToStderr(line);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The lambda keeps this, so the capture must stay at one address. Nested captures must end in
    // reverse order to restore the right sink.
    previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& line : lines_)
        if (line.level == level) ++n;
    return n;
}

}  // namespace crashlab
