#pragma once
// The daily login reward: seven day tiles and the reward on offer today, claimed as it is or
// doubled by a rewarded advert. When the screen is made (each time the menu loads) it works out
// whether today's reward is still to be claimed; if so it offers the next day of the cycle and
// adds one free spin of the reward wheel. One calendar day pays out once: a claim stores today's
// date, and after it (or with a clock set back before the stored date) nothing is on offer.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/text/DateTimeText.h"
#include "ui/GameUI.h"

namespace crashlab {

class GameObject;
class LoginItem;
class UILabel;
class UIButton;

class UIDailyReward : public GameUI {
  public:
    bool claimToday = false;
    Ref<GameObject> loginRewardPanel;
    std::vector<Ref<LoginItem>> listLoginItem;
    std::vector<int32_t> listReward = {100, 200, 300, 500, 800, 1200, 2000};
    int32_t checkCoin = 0;
    int32_t checkOrder = 0;
    // The menu's main panel, hidden while the screen is up.
    Ref<GameObject> panelMenu;
    Ref<UILabel> lblStatus;
    Ref<UIButton> btnClaim, btnClaimX2;
    // Opens the screen by itself, once the scene has started, when a reward is on offer.
    bool openWhenClaimable = false;
    // The device's local date; tests set their own before the screen is made.
    std::function<CivilTime()> localToday;

    static UIDailyReward* Instance();

    void CheckDaily();
    void ShowDailyLoginReward();
    void OpenGift() { ShowDailyLoginReward(); }
    void CollectReward();
    void CollectX2Reward();
    void HideDailyPanel();

    // Shows the screen over the menu.
    void Open();
    // Back to the menu without claiming.
    void Close();

    void OnCreate() override;
    void Start() override;

  private:
    CivilTime Today() const;
    void FillTiles();
    void Claim(int64_t coins);
    void BackToMenu();
    int32_t RewardOf(int32_t index) const;
};

}  // namespace crashlab
