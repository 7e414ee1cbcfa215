/*
 * Works out at creation whether a daily reward is due, and pays it once. CheckDaily sets
 * claimToday, checkOrder and checkCoin, and FillTiles draws the tiles, status text and buttons
 * from them. The plain claim and the advert claim both end in Claim, which clears claimToday, adds
 * the coins, stores the day and returns to the menu.
 */
#include "ui/UIDailyReward.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "progression/DailyReward.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "services/BridgeController.h"
#include "ui/App.h"
#include "ui/LoginItem.h"

namespace crashlab {
namespace {

constexpr int32_t kAchievementWatchVideos = 8;
Ref<UIDailyReward> gInstance;

}  // namespace

UIDailyReward* UIDailyReward::Instance() {
    return gInstance.get();
}

void UIDailyReward::OnCreate() {
    if (!gInstance) gInstance = this;
    // Must run before Start, whose automatic opening reads claimToday.
    CheckDaily();
}

void UIDailyReward::Start() {
    if (openWhenClaimable && claimToday) Open();
}

CivilTime UIDailyReward::Today() const {
    const CivilTime now = localToday ? localToday() : LocalNow();
    // Keeps the calendar day only, so the hour of a claim never reaches the comparison or the
    // stored text.
    return CivilTime{now.year, now.month, now.day};
}

int32_t UIDailyReward::RewardOf(int32_t index) const {
    // An index outside the list is worth 0 coins: with the default list, index 6 gives 2000 and
    // index 7 gives 0.
    if (index < 0 || static_cast<size_t>(index) >= listReward.size()) return 0;
    return listReward[static_cast<size_t>(index)];
}

void UIDailyReward::CheckDaily() {
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    const std::optional<int32_t> offer =
        data ? DailyRewardOffer(data->DailyReward(), Today()) : std::nullopt;
    if (!offer) {
        claimToday = false;
        FillTiles();
        return;
    }
    checkOrder = *offer;
    checkCoin = RewardOf(checkOrder);
    // An offer exists only when data does, so data needs no second check here. SatAdd holds the
    // count at its maximum instead of overflowing.
    data->Spin(SatAdd(data->Spin(), int32_t{1}));
    claimToday = true;
    FillTiles();
}

void UIDailyReward::ShowDailyLoginReward() {
    checkCoin = RewardOf(checkOrder);
    FillTiles();
}

void UIDailyReward::FillTiles() {
    for (size_t i = 0; i < listLoginItem.size(); ++i)
        if (listLoginItem[i])
            listLoginItem[i]->setItem(RewardOf(static_cast<int32_t>(i)), static_cast<int32_t>(i),
                                      claimToday ? checkOrder : -1);
    if (lblStatus)
        lblStatus->SetText(claimToday ? "Your reward today: +" + std::to_string(checkCoin)
                                      : "Today's reward is claimed. Come back tomorrow!");
    if (btnClaim) btnClaim->SetIsEnabled(claimToday);
    if (btnClaimX2) btnClaimX2->SetIsEnabled(claimToday);
}

void UIDailyReward::Claim(int64_t coins) {
    // One claim per day on offer: a second tap, or an advert's late reward after a claim, pays
    // nothing.
    if (!claimToday) return;
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (!data) return;
    // Cleared only once the player data is known to exist, so a claim that cannot be paid leaves
    // the offer open.
    claimToday = false;
    data->AddCoin(coins);
    // Saves the day together with its place in the cycle; DailyRewardOffer reads this text at the
    // next check.
    data->DailyReward(FormatDailyReward(Today(), checkOrder));
    FillTiles();
    BackToMenu();
}

void UIDailyReward::CollectReward() {
    Claim(checkCoin);
}

void UIDailyReward::CollectX2Reward() {
    if (!claimToday) return;
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge) return;
    Ref<UIDailyReward> self = this;
    bridge->ShowRewarded("reward_daily", [self] {
        // The offer is tested again because the plain claim may have been made while the advert
        // ran; the achievement then does not count either.
        if (!self || !self->claimToday) return;
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->UpdateAchievement(kAchievementWatchVideos, 1);
        // Widened before multiplying, so doubling cannot overflow 32 bits: 2000 pays 4000.
        self->Claim(int64_t{2} * self->checkCoin);
        if (BridgeController* b = BridgeController::Instance())
            b->LogEvent("earn_rewarded_daily_reward_x2");
    });
}

void UIDailyReward::HideDailyPanel() {
    if (loginRewardPanel) App::TweenAndHide(loginRewardPanel.get());
}

void UIDailyReward::Open() {
    FillTiles();
    if (panelMenu) panelMenu->SetActive(false);
    SShow();
}

void UIDailyReward::Close() {
    if (!App::CanClick(this, 0.1f)) return;
    BackToMenu();
}

void UIDailyReward::BackToMenu() {
    HHide();
    if (panelMenu) panelMenu->SetActive(true);
}

}  // namespace crashlab
