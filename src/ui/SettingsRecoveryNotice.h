#pragma once
// Tells the player, once, in a message box what the settings store recovered and lost when it
// found its file damaged or empty at start.
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/storage/Settings.h"

namespace crashlab {

std::string RecoveryMessage(const SettingsRecovery& recovery);

class SettingsRecoveryNotice : public Behaviour {
  public:
    void Start() override;
};

}  // namespace crashlab
