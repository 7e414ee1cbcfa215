/*
 * Runs the results panel from the end of a run to the player's next choice. A call to show reckons
 * the results, fills the fixed texts, hides the buttons and starts a coroutine that counts the
 * labels up one after another. That coroutine credits the results and only then brings up the
 * offers and buttons. The advert callbacks can arrive much later, so they carry the number of the
 * results they were started for and do nothing when it has changed.
 */
#include "ui/EndgameUIController.h"

#include "ui/RewardVehicleUI.h"

#include <string>

#include "gameplay/GameController.h"
#include "gameplay/ReplaysData.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITweener.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "services/BridgeController.h"
#include "ui/RunResultsLedger.h"

namespace crashlab {
namespace {

constexpr int32_t kAchievementWatchVideos = 8;

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const Ref<UILabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

Level* CurrentLevel() {
    GameController* gc = GameController::Instance();
    return gc ? gc->currentLevel.get() : nullptr;
}

// The menu button leads somewhere only once a menu scene exists.
bool SceneManagerHasMenu() {
    return SceneManager::HasScene("menu");
}

// With no level or no player data the level counts as owned, so no purchase is offered. The key,
// such as "LEVEL7" for level 7, has to match the one UnlockLevel stores.
bool LevelOwned(const Level* level) {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (!level || !data) return true;
    return data->hasShopItem("LEVEL" + std::to_string(level->levelID), level->levelID);
}

}  // namespace

void EndgameUIController::Awake() {
    registration_ = RunServices::resultsScreen.Register(this);
}

void EndgameUIController::OnDestroy() {
    registration_.Reset();
}

void EndgameUIController::show(int64_t totalscore, int64_t damagescore, int64_t airscore,
                               int64_t flipscore, int64_t bonescore, int64_t vehiclescore,
                               int64_t dismemberscore) {
    ++shown_;
    done_ = false;
    results_ = {};
    GameFlowData* flow = GameFlowData::Instance();
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    currentPlayMode = flow ? flow->currentPlayMode : PlayMode::Normal;
    const bool normal = currentPlayMode == PlayMode::Normal;
    // Hidden until the count has ended, so none of these can be pressed before the coins are
    // credited; coroRunAnimated then shows the buttons that fit.
    for (const Ref<GameObject>* hidden :
         {&replayButton, &tomenuButton, &btnOnlineLevel, &buttonEditLevel, &buttonUnlock,
          &buttonAdsTryMore, &x2Group, &highScoreBonus})
        Show(*hidden, false);
    Level* level = CurrentLevel();
    SetText(lbLevelPrice, std::to_string(level ? level->price : 0));

    if (lbBestScore) lbBestScore->gameObject()->SetActive(normal && level && level->KeepsScore());
    const RunResultsEntry entry = ReckonRunResults(totalscore, coinExchangeRate);
    results_ = entry.results;
    const CoinReward& reward = entry.reward;
    // This is already the best score with this run included, although it is stored only when the
    // count has finished.
    if (normal && level && data && level->KeepsScore())
        SetText(lbBestScore, "Best Score: " + std::to_string(results_.bestScoreAfter));
    SetText(lbScore, "Score: " + std::to_string(totalscore));
    SetText(lblDes_baseCoin, reward.lblDes_baseCoin);
    SetText(lblDes_levelCoin, reward.lblDes_levelCoin);
    SetText(lblDes_vehicleCoin, reward.lblDes_vehicleCoin);
    SetText(lblDes_dollCoin, reward.lblDes_dollCoin);
    coinEarnedAmount = reward.total;

    // The two arrays run in parallel: label i counts up to target i, so a change to the order of
    // one needs the same change in the other.
    counted_ = {damage, air,       flip,        bone,     vehicle,  dismember,
                coin,   levelCoin, vehicleCoin, dollCoin, totalCoin};
    targets_ = {damagescore,    airscore,       flipscore,   bonescore,
                vehiclescore,   dismemberscore, reward.base, reward.level,
                reward.vehicle, reward.doll,    reward.total};
    for (const Ref<UILabel>& label : counted_) SetText(label, "0");

    StopAllCoroutines();
    cRunAnimated = StartCoroutine(coroRunAnimated());
    RewardVehicleUI::ShowForLevel(CurrentLevel(), rewardItem.get(), this);
}

Routine EndgameUIController::coroRunAnimated() {
    // Remembers which results this count belongs to. The count then holds while the frame time is
    // zero, polling in real time because a wait in game time would not advance.
    const uint64_t run = shown_;
    while (Time::deltaTime() == 0) co_await WaitForSecondsRealtime(0.02);
    for (size_t i = 0; i < counted_.size(); ++i) {
        const double v = static_cast<double>(targets_[i]);
        // Each label takes about timeRun seconds whatever its target: with 0.15 and a target of
        // 300 the step is about 40, and 300 is reached on the eighth tick. A zero or negative
        // target gives no positive step and is set in a single tick.
        const double step = 0.02 * v / timeRun;
        double value = 0;
        do {
            value = step > 0 ? std::min(value + step, v) : v;
            SetText(counted_[i], std::to_string(static_cast<int64_t>(value)));
            co_await WaitForSecondsRealtime(0.02);
        } while (value < v);
    }
    // Comes before the offer and the buttons appear, so UnlockLevel already finds this run's coins
    // in the balance.
    CreditRunResults(results_);
    co_await WaitForSecondsRealtime(0.15);
    // For 120 coins the label reads "+600", which X5Coin pays on top of the 120 already credited.
    if (coinEarnedAmount > kFiveTimesThreshold) {
        SetText(moreCoin, "+" + std::to_string(SatMul(coinEarnedAmount, int32_t{5})));
        Show(x2Group, true);
        if (x2Button) {
            x2Button->SetEnabled(true);
            x2Button->ResetToBeginning();
            x2Button->PlayForward();
        }
    } else {
        Show(x2Group, false);
    }
    co_await WaitForSecondsRealtime(0.1);
    const bool normal = currentPlayMode == PlayMode::Normal;
    const bool trial = normal && !LevelOwned(CurrentLevel());
    Show(buttonUnlock, trial);
    Show(replayButton, !trial);
    Show(buttonAdsTryMore, trial);
    Show(tomenuButton, normal && SceneManagerHasMenu());
    Show(buttonEditLevel, currentPlayMode == PlayMode::Editor);
    Show(btnOnlineLevel, currentPlayMode == PlayMode::OnlineLevel);
    if (grdButton) grdButton->Reposition();
    // Set last, so ResultsDone turns true only after the coins are credited and the buttons are
    // up, and only for the latest results.
    if (run == shown_) done_ = true;
    cRunAnimated = {};
}

void EndgameUIController::X5Coin() {
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge) return;
    Ref<EndgameUIController> self = this;
    const uint64_t shown = shown_;
    bridge->ShowRewarded("reward_x5coin", [self, shown] {
        // One payment per results: a late reward for earlier results, or a second one, is void.
        if (!self || self->shown_ != shown || !self->x2Group || !self->x2Group->activeSelf())
            return;
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->UpdateAchievement(kAchievementWatchVideos, 1);
        if (PlayerPersistentData* data = PlayerPersistentData::gInstance()) {
            const int32_t bonus = SatMul(self->coinEarnedAmount, int32_t{5});
            data->AddCoin(bonus);
            self->results_.coinsCredited = SatAdd(self->results_.coinsCredited, bonus);
        }
        // Also marks the offer as spent, since the test at the top of this callback refuses once
        // the group is inactive.
        Show(self->x2Group, false);
        if (BridgeController* b = BridgeController::Instance()) b->LogEvent("earn_rewarded_x5Coin");
    });
}

void EndgameUIController::UnlockLevel() {
    Level* level = CurrentLevel();
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Coins equal to the price are enough. checkBuy can still refuse, and then nothing is
    // unlocked.
    if (!level || !data || data->Coin() < level->price) return;
    if (!data->checkBuy(level->price)) return;
    data->unlockItem("LEVEL" + std::to_string(level->levelID));
    Show(buttonUnlock, false);
    Show(replayButton, true);
    Show(buttonAdsTryMore, false);
    if (grdButton) grdButton->Reposition();
}

void EndgameUIController::WatchAdTryOnceMore() {
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge) return;
    const uint64_t shown = shown_;
    Ref<EndgameUIController> self = this;
    bridge->ShowRewarded("reward_triallevel", [self, shown] {
        if (!self || self->shown_ != shown) return;
        GameController* gc = GameController::Instance();
        // The game may have moved on while the advert played; outside POSTGAME there is neither a
        // reset nor progress on the achievement.
        if (!gc || gc->State() != GAMESTATE::POSTGAME) return;
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->UpdateAchievement(kAchievementWatchVideos, 1);
        gc->resetSimulate();
        if (BridgeController* b = BridgeController::Instance())
            b->LogEvent("earn_rewarded_trial_level");
    });
}

}  // namespace crashlab
