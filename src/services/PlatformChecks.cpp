/*
 * Answers version and connectivity questions from the remote settings and the connectivity
 * manager, and runs the two steps of a rating request. The functions keep no state of their own.
 */
#include "services/PlatformChecks.h"

#include "platform/core/Log.h"
#include "services/ConnectInternetManager.h"
#include "services/RemoteSettings.h"

namespace crashlab {

bool CheckForUpdate(std::string_view appVersion, std::string_view newestVersions) {
    size_t start = 0;
    // Entries are compared whole, so "1.0" does not match "1.0.1". In "1.0.0-1.0.1" the second
    // entry starts at 6 and ends at 11; start then becomes 12, past the size, and the loop ends
    // before substr could throw.
    while (start <= newestVersions.size()) {
        size_t end = newestVersions.find('-', start);
        if (end == std::string_view::npos) end = newestVersions.size();
        if (newestVersions.substr(start, end - start) == appVersion) return true;
        start = end + 1;
    }
    return false;
}

bool CheckForUpdate(std::string_view appVersion) {
    return CheckForUpdate(appVersion, RemoteSettings::NewestVersion());
}

bool HasInternet(bool deviceReportsNetwork) {
    if (deviceReportsNetwork) return true;
    const ConnectInternetManager* manager = ConnectInternetManager::instance();
    // With no manager registered the answer is false.
    return manager && manager->isOnline;
}

void RateGame(const std::function<void()>& onRateRewarded,
              const std::function<void()>& reviewPrompt) {
    // The reward does not depend on the prompt: it is paid first, even where no prompt exists.
    if (onRateRewarded) onRateRewarded();
    if (reviewPrompt)
        reviewPrompt();
    else
        Log::Info("RateGame: this platform has no review prompt");
}

}  // namespace crashlab
