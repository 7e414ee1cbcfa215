/*
 * Binds a row to one mission at a time: SetMission moves the progress subscription to the new
 * mission, and a progress event or an accepted collect tap ends in Refresh, which redraws the row
 * from the mission's state.
 */
#include "ui/HalloweenMissionUI.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "progression/HalloweenMission.h"
#include "progression/HalloweenMissionController.h"

namespace crashlab {

void HalloweenMissionUI::SetMission(std::shared_ptr<HalloweenMission> mission) {
    // Passing the same mission again keeps the existing subscription and only redraws.
    if (mission != linkMission) {
        // Must come before the reassignment, since the token belongs to the old mission's event.
        StopListening();
        linkMission = std::move(mission);
        if (linkMission) {
            Ref<HalloweenMissionUI> self = this;
            token_ = linkMission->OnProgressChange.Subscribe([self] {
                if (self) self->Refresh();
            });
        }
    }
    Refresh();
}

void HalloweenMissionUI::Refresh() {
    if (!linkMission) return;
    const bool collected = linkMission->IsCollected();
    if (lblDescription) {
        lblDescription->SetText(linkMission->ToString());
        lblDescription->color = collected ? collectedColor : inProgressColor;
    }
    if (tick) tick->SetActive(collected);
    if (btnCollect) btnCollect->SetActive(linkMission->IsCompleted() && !collected);
}

void HalloweenMissionUI::ClickCollect() {
    if (!linkMission || linkMission->IsCollected() || !linkMission->IsCompleted()) return;
    if (HalloweenMissionController* missions = HalloweenMissionController::Instance())
        missions->Collect(*linkMission);
    Refresh();
}

void HalloweenMissionUI::StopListening() {
    if (linkMission && token_) linkMission->OnProgressChange.Unsubscribe(token_);
    token_ = {};
}

void HalloweenMissionUI::OnDestroy() {
    // The mission is shared and can outlive the row, so the handler is removed here.
    StopListening();
}

}  // namespace crashlab
