#pragma once
// One logger for the whole program. Three levels, as the game's texts expect: plain, warning and
// error. Lines go to stderr by default; tests capture them with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace crashlab {

enum class LogLevel { Plain, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Plain, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are dropped (the default keeps everything).
    static void SetMinimumLevel(LogLevel level);

    using Sink = std::function<void(const LogLine&)>;
    // Replaces the sink and returns the previous one. An empty sink restores stderr output.
    static Sink SetSink(Sink sink);
};

// Collects every line written while it lives, instead of printing it. Nests: the previous sink
// comes back when the capture ends.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace crashlab
