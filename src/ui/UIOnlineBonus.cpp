/*
 * Shows the state of OnlineBonusController and pays out its gift. A coroutine started in Start
 * calls RefreshTime over and over, which sets the time label, the menu button's text and the take
 * buttons. isCounting remembers that a wait was in progress, so the call for attention starts
 * once, when the wait ends. Both ways of taking the gift go through Pay, which checks it again,
 * adds the coins, returns to the menu and starts the next wait.
 */
#include "ui/UIOnlineBonus.h"

#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "progression/GameFlowData.h"
#include "progression/OnlineBonusController.h"
#include "progression/PlayerPersistentData.h"
#include "services/BridgeController.h"
#include "ui/App.h"

namespace crashlab {
namespace {

constexpr int32_t kAchievementWatchVideos = 8;
Ref<UIOnlineBonus> gInstance;

}  // namespace

std::string MinutesSecondsText(int seconds) {
    char text[32];
    // Minutes are not carried into hours: 75 s gives "01:15" and 3725 s gives "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

UIOnlineBonus* UIOnlineBonus::Instance() {
    return gInstance.get();
}

void UIOnlineBonus::OnCreate() {
    if (!gInstance) gInstance = this;
}

void UIOnlineBonus::Start() {
    StartCoroutine(Refresh());
}

Routine UIOnlineBonus::Refresh() {
    // Has no end of its own; each round suspends at the wait, so the loop does not block the
    // frame.
    for (;;) {
        RefreshTime();
        co_await WaitForSecondsRealtime(kRefreshSeconds);
    }
}

void UIOnlineBonus::StopAttention() {
    if (!timeAttention) return;
    // Rewound before it is disabled, so the label goes back to its starting look instead of
    // freezing partway through the tween.
    timeAttention->SetTweenFactor(0);
    timeAttention->SetEnabled(false);
}

void UIOnlineBonus::RefreshTime() {
    const OnlineBonusController* bonus = OnlineBonusController::Instance();
    // Fractions of a second are dropped: 59.9 s left shows as 00:59.
    const int left = bonus ? TruncToInt(bonus->GetTimeLeft()) : 0;
    if (left > 0) {
        if (lblTime) lblTime->SetText(MinutesSecondsText(left));
        isCounting = true;
        StopAttention();
    } else {
        if (lblTime) lblTime->SetText("Reward is READY!");
        // Runs only on the change from waiting to ready; otherwise every refresh would restart the
        // tween. A gift that is ready at the first refresh starts no tween, since no wait was
        // seen.
        if (isCounting && timeAttention) {
            timeAttention->ResetToBeginning();
            timeAttention->SetEnabled(true);
        }
        isCounting = false;
    }
    // The buttons and the menu text follow the controller's own answer, not the rounded seconds in
    // left.
    const bool ready = bonus && bonus->canGetReward();
    if (lblMenuButton)
        lblMenuButton->SetText(ready ? "BONUS!" : "BONUS " + MinutesSecondsText(left));
    if (btnTake) btnTake->SetIsEnabled(ready);
    if (btnTakeX2) btnTakeX2->SetIsEnabled(ready);
}

void UIOnlineBonus::SShow() {
    GameUI::SShow();
    const OnlineBonusController* bonus = OnlineBonusController::Instance();
    if (bonus && bonus->canGetReward() && lblAmount)
        lblAmount->SetText("You got " + std::to_string(bonus->nextReward));
    RefreshTime();
}

void UIOnlineBonus::Open() {
    const OnlineBonusController* bonus = OnlineBonusController::Instance();
    // Tested before the click guard, so a tap during the wait does not use up the guard.
    if (!bonus || !bonus->canGetReward()) return;
    if (!App::CanClick(this, 0.3f)) return;
    if (panelMenu) panelMenu->SetActive(false);
    SShow();
}

void UIOnlineBonus::Close() {
    if (!App::CanClick(this, 0.1f)) return;
    HHide();
    if (panelMenu) panelMenu->SetActive(true);
}

void UIOnlineBonus::Pay(int64_t coins) {
    OnlineBonusController* bonus = OnlineBonusController::Instance();
    // The gift is paid once: after it the wait starts again, and a second tap finds none ready.
    if (!bonus || !bonus->canGetReward()) return;
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance()) data->AddCoin(coins);
    HHide();
    if (panelMenu) panelMenu->SetActive(true);
    // Comes after the payment, since it ends the ready gift that the check above relies on. The
    // amount is unaffected: coins was passed by value.
    bonus->CreateNewReward();
    StopAttention();
    // Shows the new wait at once instead of at the coroutine's next round.
    RefreshTime();
}

void UIOnlineBonus::TakeReward() {
    const OnlineBonusController* bonus = OnlineBonusController::Instance();
    if (bonus) Pay(bonus->nextReward);
}

void UIOnlineBonus::TakeRewardx2() {
    const OnlineBonusController* bonus = OnlineBonusController::Instance();
    BridgeController* bridge = BridgeController::Instance();
    if (!bonus || !bonus->canGetReward() || !bridge) return;
    Ref<UIOnlineBonus> self = this;
    bridge->ShowRewarded("reward_online", [self] {
        const OnlineBonusController* b = OnlineBonusController::Instance();
        // Checked again when the advert ends: the gift may have been taken in the meantime, and
        // then neither the achievement nor the payment goes ahead.
        if (!self || !b || !b->canGetReward()) return;
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->UpdateAchievement(kAchievementWatchVideos, 1);
        // Multiplied in 64 bits, so doubling a large gift cannot overflow.
        self->Pay(int64_t{2} * b->nextReward);
        if (BridgeController* bridge = BridgeController::Instance())
            bridge->LogEvent("earn_rewarded_online_reward_x2");
    });
}

}  // namespace crashlab
