#pragma once
// Small questions the advert facade answers for the game: is this version current, is there a
// network, and the rating hand-off.
#include <functional>
#include <string_view>

namespace crashlab {

// True when `appVersion` is one of the "-"-separated entries of the remote "NewestVersion".
bool CheckForUpdate(std::string_view appVersion);
bool CheckForUpdate(std::string_view appVersion, std::string_view newestVersions);

// The device reports a network, or the connectivity manager has found the device online.
bool HasInternet(bool deviceReportsNetwork);

// Pays the rating reward, then asks for the review prompt (on the desktop: none; logged).
void RateGame(const std::function<void()>& onRateRewarded,
              const std::function<void()>& reviewPrompt = nullptr);

}  // namespace crashlab
