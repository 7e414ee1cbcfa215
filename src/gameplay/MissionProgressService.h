#pragma once
// The run scene's seasonal missions: hands the controller's end-of-run counts to the long-lived
// mission controller while it exists, for as long as the scene lives.
#include "gameplay/RunServices.h"
#include "platform/core/Component.h"

namespace crashlab {

class MissionProgressService : public Behaviour, public MissionProgress {
  public:
    void AddMissionProgress(HalloweenMissionType type, float amount) override;
    void Awake() override;

  private:
    ServiceSlot<MissionProgress>::Registration registration_;
};

}  // namespace crashlab
