/*
 * Turns a finished run's score into coins, and a completed unlock-by-play item into an owned one.
 * ReckonRunResults comes first: it writes the best score, gathers the bonus percentages and
 * returns an entry whose coins are still unpaid. CreditRunResults then pays the amount held in
 * that entry's results. Both reach their state through singletons that may be absent, and a
 * missing one leaves its part undone.
 */
#include "ui/RunResultsLedger.h"

#include "gameplay/GameController.h"
#include "gameplay/ReplaysData.h"
#include "levels/Level.h"
#include "platform/core/Numbers.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"
#include "ui/LevelBonus.h"

namespace crashlab {
namespace {

constexpr int32_t kAchievementEarnCoins = 7;

}  // namespace

RunResultsEntry ReckonRunResults(int64_t totalScore, float coinExchangeRate) {
    RunResultsEntry entry;
    GameFlowData* flow = GameFlowData::Instance();
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    const GameController* gc = GameController::Instance();
    const Level* level = gc ? gc->currentLevel.get() : nullptr;
    // With no flow object the run counts as normal play, so its best score can still be stored;
    // the bonuses below do need the flow.
    const bool normal = !flow || flow->currentPlayMode == PlayMode::Normal;

    // Levels outside the catalogue (negative ids) keep no best score, as they keep no lifetime
    // score.
    if (normal && level && level->KeepsScore() && data) {
        entry.results.bestScoreBefore = data->getBestScore(level->levelID);
        data->setBestScore(level->levelID, totalScore);
        // Read back after the write, so the pair shows what the store held on either side of it,
        // without assuming that totalScore was kept.
        entry.results.bestScoreAfter = data->getBestScore(level->levelID);
    }

    CoinRewardInput input;
    input.totalScore = totalScore;
    input.normalPlay = normal;
    input.rate = coinExchangeRate;
    // The bonuses follow the run record: the level, vehicle and doll that were played.
    const ReplaysData* records = ReplaysData::Instance();
    // Outside normal play, or with no run record, the percentages stay at CoinRewardInput's
    // defaults.
    if (normal && flow && records && records->DismountData) {
        const DismountData& record = *records->DismountData;
        for (const Ref<CatalogueLevel>& listed : flow->levelList)
            if (listed && listed->levelName == record.LevelName) {
                input.levelBonusPercent = LevelBonusPercentRound(listed->GetComponent<Level>());
                break;
            }
        if (!record.VehicleName.empty())
            if (const InstantiateObject* v = flow->GetVehiclePrefab(record.VehicleName))
                input.vehicleBonusPercent = v->bonusCoinEarn;
        if (const InstantiateObject* d = flow->GetDollPrefab(record.DollName))
            input.dollBonusPercent = d->bonusCoinEarn;
    }
    entry.reward = ComputeCoinReward(input);
    entry.results.baseCoin = entry.reward.base;
    entry.results.levelCoin = entry.reward.level;
    entry.results.vehicleCoin = entry.reward.vehicle;
    entry.results.dollCoin = entry.reward.doll;
    entry.results.coinEarnedAmount = entry.reward.total;
    if (flow) flow->UpdateAchievement(kAchievementEarnCoins, entry.reward.total);
    return entry;
}

// Each call pays the full amount again and adds it to coinsCredited, so call it once per run.
// Without player data nothing is paid and coinsCredited stays unchanged.
void CreditRunResults(RunResults& results) {
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (!data) return;
    data->AddCoin(results.coinEarnedAmount);
    results.coinsCredited = SatAdd(results.coinsCredited, results.coinEarnedAmount);
}

std::optional<UnlockableByPlayShopItem> CompletedPlayItem(const Level* level) {
    if (!level) return std::nullopt;
    // Without player data ownership can't be tested, and a completed item then counts as not
    // owned.
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    for (const UnlockableByPlayShopItem& entry : level->unlockItem)
        if (UnlockShopItemManager::CanUnlockItem(entry) &&
            !(data && data->hasShopItem(entry.ToString(), entry.id)))
            return entry;
    return std::nullopt;
}

std::optional<UnlockableByPlayShopItem> HandOverCompletedPlayItem() {
    const GameController* gc = GameController::Instance();
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    const auto item = CompletedPlayItem(gc ? gc->currentLevel.get() : nullptr);
    if (item && data) data->unlockItem(item->ToString());
    return item;
}

}  // namespace crashlab
