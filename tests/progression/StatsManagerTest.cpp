// Lifetime statistics: sums that saturate, raise-only maxima, and a best score kept only in
// normal play.
#include <gtest/gtest.h>

#include <limits>

#include "progression/ProgressionFixture.h"
#include "progression/StatsManager.h"

namespace crashlab::testing {
namespace {

using StatsManagerTest = ProgressionTest;

// Tests the lifetime statistics kept in the settings store through the static StatsManager. The
// Check methods replace a value only with a greater one, the Add method stops at the int32 limit,
// and the best score also depends on the play mode in the flow data.
TEST_F(StatsManagerTest, MaximaOnlyRiseAndSumsSaturate) {
    StatsManager::CheckMaxFlip(5);
    StatsManager::CheckMaxFlip(3);
    EXPECT_EQ(StatsManager::STAT_maxFlips(), 5);
    EXPECT_EQ(store().GetInt("STAT_maxFlips"), 5);

    // One below the limit, so a plain addition of 10 would overflow.
    StatsManager::STAT_totalDistance(std::numeric_limits<int32_t>::max() - 1);
    StatsManager::Add_STAT_totalDistance(10);
    EXPECT_EQ(StatsManager::STAT_totalDistance(), std::numeric_limits<int32_t>::max());
}

TEST_F(StatsManagerTest, TheBestScoreIsKeptInNormalPlayOnly) {
    GameFlowData* flow = MakeFlowData();
    // The mode counts at the moment a score is offered, so the same 900 is refused here and
    // accepted after the switch to Normal.
    flow->currentPlayMode = PlayMode::Editor;
    StatsManager::CheckBestScore(900);
    EXPECT_EQ(StatsManager::STAT_bestScore(), 0);
    flow->currentPlayMode = PlayMode::Normal;
    StatsManager::CheckBestScore(900);
    StatsManager::CheckBestScore(400);
    EXPECT_EQ(StatsManager::STAT_bestScore(), 900);
}

}  // namespace
}  // namespace crashlab::testing
