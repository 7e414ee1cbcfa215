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

bool DeveloperMode::Decide(const std::vector<Touch>& touches, int screenHeight) {
    if (touches.size() != 3) return false;
    return std::all_of(touches.begin(), touches.end(), [screenHeight](const Touch& t) {
        return t.position.y < static_cast<float>(screenHeight) / 2;
    });
}

void DeveloperMode::Update() {
    if (decided_ || Input::touchCount() == 0) return;
    decided_ = true;
    const bool on = Decide(Input::touches(), Input::screenHeight());
    if (on != Enabled()) Log::Info(on ? "developer mode on" : "developer mode off");
    SettingsStore::Shared().SetInt(kStoredKey, on ? 1 : 0);
}

}  // namespace crashlab
