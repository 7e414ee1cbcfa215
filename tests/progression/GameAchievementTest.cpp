// Stepped achievements: targets and rewards per step, collecting, the stored amount, the pool read
// from content, and the texts in every language.
#include <gtest/gtest.h>

#include "progression/GameAchievement.h"
#include "progression/ProgressionFixture.h"

namespace crashlab::testing {
namespace {

using GameAchievementTest = ProgressionTest;

// The target is base x (step + 1) x 1.2^step and the reward is base x 1.3^step, both cut to whole
// numbers: step 3 gives 10 x 4 x 1.728 = 69.12, so 69, and 219.7, so 219.
TEST_F(GameAchievementTest, StepsRaiseTargetsAndRewards) {
    MakePlayerData();
    GameAchievement a(3, 10, 100, "achie_test");
    struct Step {
        int64_t target, reward;
    };
    // 10 x 3 x 1.44 = 43.2; 1.3^2 x 100 comes out just below 169 in single precision.
    const Step steps[] = {{10, 100}, {24, 130}, {43, 168}, {69, 219}};
    int64_t coins = 0;
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(a.Step(), s);
        EXPECT_EQ(a.GetAmount(), steps[s].target);
        EXPECT_EQ(a.GetReward(), steps[s].reward);
        // With an argument this call sets the amount outright. One below the target is not enough;
        // meeting it exactly is.
        a.CurrentPlayingAmount(steps[s].target - 1);
        EXPECT_FALSE(a.CanReward());
        a.CurrentPlayingAmount(steps[s].target);
        ASSERT_TRUE(a.CanReward());
        // Pays the coins and moves to the next step, so the next pass sees the next table row. The
        // balance runs 100, 230, 398, 617.
        a.TakeReward();
        coins += steps[s].reward;
        EXPECT_EQ(PlayerPersistentData::gInstance()->Coin(), coins);
    }
    EXPECT_EQ(store().GetInt("achie_test_Step"), 4);
}

TEST_F(GameAchievementTest, CollectingKeepsTheAmountAndABadStoredAmountReadsZero) {
    MakePlayerData();
    GameAchievement a(0, 10, 100, "achie_runs");
    a.UpdateAchievement(30);
    a.UpdateAchievement(7);
    // Unlike the setter, UpdateAchievement adds: 30 + 7. The sum is stored as text under the
    // achievement's key prefix.
    EXPECT_EQ(store().GetString("achie_runs_CurrentAmount"), "37");
    a.TakeReward();  // step 0 -> 1: 37 still beats 24
    EXPECT_EQ(a.CurrentPlayingAmount(), 37);
    EXPECT_TRUE(a.CanReward());
    store().SetString("achie_runs_CurrentAmount", "lots");
    EXPECT_EQ(a.CurrentPlayingAmount(), 0);
    a.UpdateAchievement(5);
    // The unreadable text counted as 0, so the addition starts from there and replaces it with a
    // valid number.
    EXPECT_EQ(a.CurrentPlayingAmount(), 5);
}

TEST_F(GameAchievementTest, ThePoolHasNineAchievementsWithTextsInEveryLanguage) {
    UseShopContent();
    GameFlowData* flow = MakeFlowData();
    ASSERT_EQ(flow->achievementPool.size(), 9u);
    for (int32_t id = 0; id < 9; ++id) {
        SCOPED_TRACE(id);
        // An achievement's place in the pool equals its id.
        const GameAchievement& a = *flow->achievementPool[static_cast<size_t>(id)];
        EXPECT_EQ(a.achieID, id);
        EXPECT_GT(a.baseAmount, 0);
        EXPECT_GT(a.baseReward, 0);
        for (std::string_view language : GameFlowData::kLanguages) {
            ASSERT_TRUE(flow->SelectLangpack(language));
            EXPECT_NE(flow->selectedLangpack->Find(GameAchievement::TextKey(id)), nullptr)
                << language;
        }
    }
    // The loop left the last language selected, and descriptions come from the selected one.
    flow->SelectLangpack("English");
    EXPECT_EQ(flow->achievementPool[5]->DetailDescription(), "Do 10 flips");
    // Id 12 has no text of its own and gets this fixed one.
    EXPECT_EQ(GameAchievement(12, 1, 1, "x").Description(), "Test Description");
}

}  // namespace
}  // namespace crashlab::testing
