// The online bonus timer on a test clock: ready 300 s after the start and after each gift, the
// time left, and a new amount drawn for each gift.
#include <gtest/gtest.h>

#include <set>

#include "progression/OnlineBonusController.h"
#include "progression/ProgressionFixture.h"

namespace crashlab::testing {
namespace {

class OnlineBonusTest : public ProgressionTest {
  protected:
    float now = 12.5f;
    RandomStream stream{21};
    OnlineBonusController* Make() {
        BuildScope scope;
        auto* bonus = GameObject::Create("Bonus")->AddComponent<OnlineBonusController>();
        bonus->now = [this] { return now; };
        bonus->random = &stream;
        return bonus;
    }
};

TEST_F(OnlineBonusTest, TheGiftIsReadyExactlyThreeHundredSecondsAfterTheStart) {
    OnlineBonusController* bonus = Make();
    EXPECT_EQ(bonus->lastTimeGetReward, 12.5f);
    const std::pair<float, float> cases[] = {
        {12.5f, 300}, {72.5f, 240}, {312.0f, 0.5f}, {312.5f, 0}, {900, 0}};
    for (const auto& [at, left] : cases) {
        now = at;
        EXPECT_FLOAT_EQ(bonus->GetTimeLeft(), left) << at;
        EXPECT_EQ(bonus->canGetReward(), left == 0) << at;
    }
    now = 10;  // a clock behind the start leaves the full wait, never more
    EXPECT_FLOAT_EQ(bonus->GetTimeLeft(), 300);
}

TEST_F(OnlineBonusTest, EachGiftRestartsTheWaitAndDrawsANewAmountInRange) {
    OnlineBonusController* bonus = Make();
    std::set<int32_t> amounts{bonus->nextReward};
    for (int i = 1; i <= 5; ++i) {
        now = 400.0f * static_cast<float>(i);
        ASSERT_TRUE(bonus->canGetReward());
        bonus->CreateNewReward();
        EXPECT_FALSE(bonus->canGetReward());
        EXPECT_FLOAT_EQ(bonus->GetTimeLeft(), 300);
        EXPECT_GE(bonus->nextReward, 1000);
        EXPECT_LT(bonus->nextReward, 5000);
        amounts.insert(bonus->nextReward);
    }
    EXPECT_GT(amounts.size(), 4u);
}

}  // namespace
}  // namespace crashlab::testing
