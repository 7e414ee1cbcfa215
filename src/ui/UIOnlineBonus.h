#pragma once
// The online bonus screen: the coins waiting, taken as they are or doubled by a rewarded advert,
// and the time left until the next gift, refreshed every 0.1 s of real time. The menu's button
// (OnlineBonusButton) opens it only while the gift is ready.
#include <cstdint>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/GameUI.h"

namespace crashlab {

class GameObject;
class UIButton;
class UILabel;
class UITweener;

class UIOnlineBonus : public GameUI {
  public:
    static constexpr float kRefreshSeconds = 0.1f;

    Ref<GameObject> panelOnlineBonus, panelMenu;
    Ref<UILabel> lblTime, lblAmount;
    Ref<UITweener> timeAttention;  // the time label's call for attention once the gift is ready
    Ref<UIButton> btnTake, btnTakeX2;
    // The menu button's label: the time left, or that the gift is ready.
    Ref<UILabel> lblMenuButton;
    bool isCounting = false;

    static UIOnlineBonus* Instance();

    void SShow() override;
    void TakeReward();
    void TakeRewardx2();
    // The menu's button: opens the screen only while the gift can be taken.
    void Open();
    void Close();
    // "05:00", or "Reward is READY!" at zero.
    void RefreshTime();

    void OnCreate() override;
    void Start() override;

  private:
    Routine Refresh();
    void StopAttention();
    void Pay(int64_t coins);
};

// "05:00" for 300 s: whole minutes and seconds, at least two digits each.
std::string MinutesSecondsText(int seconds);

}  // namespace crashlab
