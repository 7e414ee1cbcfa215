/*
 * Stores the developer switch and filters log lines by it. Update takes the first touch it sees,
 * lets Decide judge it and saves the answer, which Enabled reads back for Note. Until that touch,
 * the value from an earlier run holds.
 */
#include "services/DeveloperMode.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {
constexpr const char* kStoredKey = "IsDeviceTest";
}

bool DeveloperMode::Enabled() {
    return SettingsStore::Shared().GetInt(kStoredKey, 0) == 1;
}

void DeveloperMode::Note(std::string_view line) {
    if (Enabled()) Log::Info(Redact(line));
}

std::string DeveloperMode::Redact(std::string_view line) {
    std::string out;
    size_t at = 0;
    while (at < line.size()) {
        const size_t scheme = line.find("://", at);
        if (scheme == std::string_view::npos) break;
        size_t end = scheme + 3;
        while (end < line.size() && line[end] != ' ' && line[end] != '"' && line[end] != '\n')
            ++end;
        const std::string_view url = line.substr(at, end - at);
        const size_t cut = url.find_first_of("?#", scheme - at);
        if (cut == std::string_view::npos) {
            out += url;
        } else {
            out += url.substr(0, cut);
            out += "?[redacted]";
        }
        at = end;
    }
    out += line.substr(std::min(at, line.size()));
    return out;
}

bool DeveloperMode::Decide(const std::vector<Touch>& touches, int screenHeight, bool standIn) {
    // The empty case needs its own test, because all_of is true for no touches.
    if (touches.empty() || (touches.size() != 3 && !standIn)) return false;
    return std::all_of(touches.begin(), touches.end(), [screenHeight](const Touch& t) {
        // Strictly above the middle: at height 1080, y 539 counts and 540 does not.
        return t.position.y < static_cast<float>(screenHeight) / 2;
    });
}

void DeveloperMode::Update() {
    if (decided_ || Input::touchCount() == 0) return;
    decided_ = true;
    const bool standIn =
        (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) &&
        (Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
    const bool on = Decide(Input::touches(), Input::screenHeight(), standIn);
    if (on != Enabled()) Log::Info(on ? "developer mode on" : "developer mode off");
    SettingsStore::Shared().SetInt(kStoredKey, on ? 1 : 0);
}

}  // namespace crashlab
