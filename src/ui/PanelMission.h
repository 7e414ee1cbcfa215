#pragma once
// The banner that slides in with the level's unlock mission: what to do, and what it unlocks. It
// slides back out 2.5 game seconds after it has arrived.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/ShopType.h"
#include "progression/UnlockMission.h"

namespace crashlab {

class GameObject;
class TweenPosition;
class UILabel;

// What the banner needs of an unlock mission.
struct UnlockMissionInfo {
    MissionType missionType = MissionType::None;
    std::string text;  // the mission's own description
    SHOP_TYPE unlockType = SHOP_TYPE::COIN;
    int32_t unlockSID = 0;  // the item's id, the level's id, or the coin amount
    bool doneMission = false;
};

class PanelMission : public Behaviour {
  public:
    static constexpr float kStayFor = 2.5f;  // game seconds on screen after sliding in

    Ref<TweenPosition> tweener;
    Ref<UILabel> lbDesc;
    Ref<UILabel> lbReward;
    Ref<GameObject> tickicon;

    void ShowMission(const UnlockMissionInfo& um);
    void TweenBack();
    void realTween();

    // The reward line: "<rewardtext>:" and the item name, " <level name>", or the coin amount.
    static std::string RewardText(const UnlockMissionInfo& um);

  private:
    RoutineHandle back_;
};

}  // namespace crashlab
