#pragma once
// The books of a finished run, kept the same way on the results screen and in a headless run: the
// level's best score is stored (normal play only), the coins are worked out by source from the
// run record (level, vehicle and doll bonuses), and later credited to the stored coins. The
// results screen credits once its count-up is over; a headless run credits at once.
#include <cstdint>
#include <optional>

#include "gameplay/RunServices.h"
#include "progression/UnlockableByPlayShopItem.h"
#include "ui/CoinReward.h"

namespace crashlab {

struct RunResultsEntry {
    CoinReward reward;   // the coins with their label texts
    RunResults results;  // nothing credited yet
};

// Stores the best score of the current level and works out the coins of a run that scored
// `totalScore`. Counts the coins earned towards their achievement.
RunResultsEntry ReckonRunResults(int64_t totalScore, float coinExchangeRate);

// Adds the coins earned to the stored coins and notes them as credited.
void CreditRunResults(RunResults& results);

class Level;
// The first of the level's unlock-by-play items that has reached 100 % and is not owned yet: the
// one the results hand over.
std::optional<UnlockableByPlayShopItem> CompletedPlayItem(const Level* level);
// Hands that item of the current level over at once (a headless run has no results screen to do
// it); the item handed over, if any.
std::optional<UnlockableByPlayShopItem> HandOverCompletedPlayItem();

}  // namespace crashlab
