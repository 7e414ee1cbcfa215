#include "services/AnalyticsLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

}  // namespace

std::optional<std::filesystem::path> AnalyticsLog::File() {
    const auto folder = Files::DataFolder();
    if (!folder) return std::nullopt;
    return *folder / kFileName;
}

std::string AnalyticsLog::Line(std::string_view time, std::string_view eventName,
                               const Parameters& parameters) {
    std::string line = "{\"time\":";
    AppendJsonString(line, time);
    line += ",\"event\":";
    AppendJsonString(line, eventName);
    line += ",\"params\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) line += ',';
        AppendJsonString(line, parameters[i].first);
        line += ':';
        AppendJsonString(line, parameters[i].second);
    }
    line += "}}\n";
    return line;
}

std::string AnalyticsLog::PropertyLine(std::string_view time, std::string_view name,
                                       std::string_view value) {
    std::string line = "{\"time\":";
    AppendJsonString(line, time);
    line += ",\"user_property\":";
    AppendJsonString(line, name);
    line += ",\"value\":";
    AppendJsonString(line, value);
    line += "}\n";
    return line;
}

bool AnalyticsLog::Write(std::string_view eventName, const Parameters& parameters) {
    return Append(Line(UtcNow(), eventName, parameters));
}

bool AnalyticsLog::WriteUserProperty(std::string_view name, std::string_view value) {
    return Append(PropertyLine(UtcNow(), name, value));
}

bool AnalyticsLog::Append(const std::string& line) {
    static uint64_t warnedGeneration = ~uint64_t{0};
    const auto file = File();
    if (!file) return false;
    std::ofstream out(*file, std::ios::app | std::ios::binary);
    if (out) {
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.flush();
    }
    if (out) return true;
    if (warnedGeneration != Files::DataFolderGeneration()) {
        warnedGeneration = Files::DataFolderGeneration();
        Log::Warning("analytics: cannot write " + file->string());
    }
    return false;
}

}  // namespace crashlab
