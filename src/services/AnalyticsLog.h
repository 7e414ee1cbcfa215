#pragma once
// The local analytics service: every event is one JSON object on its own line of
// "analytics.jsonl" in the data folder, with the real time it was logged, its name and its
// parameters. User properties go to the same file as lines of their own, with the property's name
// and value. Appended and flushed per line, so a crash loses at most the line being written.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crashlab {

class AnalyticsLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // The file in the current data folder; none when there is no data folder.
    static std::optional<std::filesystem::path> File();
    // False when the line could not be written (the reason is logged once per folder).
    static bool Write(std::string_view eventName, const Parameters& parameters = {});
    static bool WriteUserProperty(std::string_view name, std::string_view value);
    // One line as written: {"time":"...","event":"...","params":{...}}.
    static std::string Line(std::string_view time, std::string_view eventName,
                            const Parameters& parameters);
    // {"time":"...","user_property":"...","value":"..."}.
    static std::string PropertyLine(std::string_view time, std::string_view name,
                                    std::string_view value);

  private:
    static bool Append(const std::string& line);
};

}  // namespace crashlab
