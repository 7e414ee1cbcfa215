#include "ui/PanelMission.h"

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UILabel.h"
#include "progression/CatalogueLevel.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/TextPack.h"

namespace crashlab {
std::string PanelMission::RewardText(const UnlockMissionInfo& um) {
    std::string text = GameFlowData::SelectedText("rewardtext") + ":";
    const GameFlowData* flow = GameFlowData::Instance();
    switch (um.unlockType) {
        case SHOP_TYPE::DOLL:
        case SHOP_TYPE::VEHICLE:
        case SHOP_TYPE::KIT:
        case SHOP_TYPE::PROP:
            if (flow)
                for (const Ref<InstantiateObject>& item : flow->PoolOf(um.unlockType))
                    if (item && item->id == um.unlockSID) {
                        text += item->itemName;
                        break;
                    }
            break;
        case SHOP_TYPE::LEVEL:
            if (flow)
                for (const Ref<CatalogueLevel>& level : flow->levelList)
                    if (level && level->levelID == um.unlockSID) {
                        text += " " + level->levelName;
                        break;
                    }
            break;
        default:
            text += std::to_string(um.unlockSID) + " " + GameFlowData::SelectedText("coinamount");
            break;
    }
    return text;
}

void PanelMission::ShowMission(const UnlockMissionInfo& um) {
    if (um.missionType == MissionType::None) return;
    if (lbDesc) lbDesc->SetText(um.text);
    if (lbReward) {
        lbReward->SetText(RewardText(um));
        lbReward->color =
            um.doneMission ? Color::FromRGBA8(50, 187, 143) : Color::FromRGBA8(50, 50, 50);
    }
    if (tickicon) tickicon->SetActive(um.doneMission);
    if (back_) StopCoroutine(back_);
    back_ = {};
    gameObject()->SetActive(true);
    if (tweener) {
        tweener->OnFinishedOnce([this] { TweenBack(); });
        tweener->PlayForward();
    }
}

void PanelMission::TweenBack() {
    if (back_) StopCoroutine(back_);
    back_ = StartCoroutine([](PanelMission* self) -> Routine {
        co_await WaitForSeconds(kStayFor);
        self->back_ = {};
        self->realTween();
    }(this));
}

void PanelMission::realTween() {
    if (tweener && tweener->forward()) tweener->PlayReverse();
}

}  // namespace crashlab
