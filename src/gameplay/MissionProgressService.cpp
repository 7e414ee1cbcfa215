/*
 * Puts the component into the run's mission-progress slot on Awake; amounts that arrive while no
 * mission controller exists are dropped without a message.
 */
#include "gameplay/MissionProgressService.h"

#include "progression/HalloweenMissionController.h"

namespace crashlab {

void MissionProgressService::Awake() {
    registration_ = RunServices::missionProgress.Register(this);
}

void MissionProgressService::AddMissionProgress(HalloweenMissionType type, float amount) {
    if (HalloweenMissionController* missions = HalloweenMissionController::Instance())
        missions->AddMissionProgress(type, amount);
}

}  // namespace crashlab
