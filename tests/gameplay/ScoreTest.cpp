// The run's score: points count only while simulating, every accepted increment is announced with
// the new total, reset always announces, and the total stays the sum of the subtotals.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/EngineFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/Score.h"

namespace crashlab::testing {
namespace {

using Change = std::pair<int64_t, int64_t>;  // (increment, total)

// The score under test is a plain member, while the game state that decides whether points count
// comes from a controller component that SetUp creates. The two are never joined by hand: a test
// changes the controller's state and the score's next call goes by it. Each announcement lands in
// changes, which tests clear before a step whose announcements they want to see alone.
class ScoreTest : public EngineTest {
  protected:
    GameController* controller = nullptr;
    Score score;
    std::vector<Change> changes;

    void SetUp() override {
        controller = GameObject::Create("GameController")->AddComponent<GameController>();
        // The handler captures this, which is sound because score is a member of the same fixture.
        // It appends in order, so tests can compare the exact sequence.
        score.OnScoreChange += [this](int64_t amount, int64_t total) {
            changes.push_back({amount, total});
        };
    }

    void Simulate() { controller->SetStateForTests(GAMESTATE::SIMULATING); }

    // The order is total, damage, air, flip, bone break, vehicle, dismember. The literal arrays in
    // the tests depend on it.
    std::array<int64_t, 7> Values() const {
        return {score.totalScore,     score.damageScore,  score.airScore,      score.flipScore,
                score.boneBreakScore, score.vehicleScore, score.dismemberScore};
    }
    int64_t SumOfSubtotals() const {
        return score.damageScore + score.airScore + score.flipScore + score.boneBreakScore +
               score.vehicleScore + score.dismemberScore;
    }
};

constexpr std::array kAllTypes = {SCORE_TYPE::DAMAGE,  SCORE_TYPE::AIR,
                                  SCORE_TYPE::FLIP,    SCORE_TYPE::BONEBREAK,
                                  SCORE_TYPE::VEHICLE, SCORE_TYPE::DISMEMBER};

TEST_F(ScoreTest, EveryStateButSimulatingDropsPointsSilently) {
    Simulate();
    score.addScore(40, SCORE_TYPE::AIR);  // something to keep
    const auto before = Values();
    // The 40 points above announced themselves, so that entry goes before the silent part begins.
    changes.clear();

    for (GAMESTATE state : {GAMESTATE::JUST_LOADED, GAMESTATE::PREGAME_READY,
                            GAMESTATE::PREGAME_PROPS, GAMESTATE::POSTGAME, GAMESTATE::PAUSE}) {
        controller->SetStateForTests(state);
        // Five states times six types makes 30 calls, none of which may alter a value or reach the
        // listener.
        for (SCORE_TYPE type : kAllTypes) score.addScore(100, type);
        EXPECT_EQ(Values(), before) << "state " << static_cast<int>(state);
    }
    EXPECT_TRUE(changes.empty());

    // The controller pointer refers into the destroyed object, so no later step of this test may
    // use it.
    Destroy(controller->gameObject());
    score.addScore(100, SCORE_TYPE::DAMAGE);
    EXPECT_EQ(Values(), before) << "no controller: nothing is in play";
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScoreTest, AnIncrementOfZeroWhileSimulatingIsStillAnnounced) {
    Simulate();
    score.addScore(25, SCORE_TYPE::FLIP);
    score.addScore(0, SCORE_TYPE::FLIP);
    // The total stays 25 after the second call, yet the pair {0, 25} still arrives: listeners hear
    // of the call, not only of a change.
    EXPECT_EQ(changes, (std::vector<Change>{{25, 25}, {0, 25}}));
    EXPECT_EQ(score.flipScore, 25);
}

TEST_F(ScoreTest, ResetClearsEveryValueAndAnnouncesEvenWhenAlreadyZero) {
    score.reset();
    EXPECT_EQ(changes, (std::vector<Change>{{0, 0}}));

    Simulate();
    // This leaves 7 in each subtotal and 42 in the total, so a field that reset forgot would show
    // up as non-zero.
    for (SCORE_TYPE type : kAllTypes) score.addScore(7, type);
    controller->SetStateForTests(GAMESTATE::POSTGAME);  // reset does not depend on the state
    changes.clear();
    score.reset();
    EXPECT_EQ(Values(), (std::array<int64_t, 7>{}));
    EXPECT_EQ(changes, (std::vector<Change>{{0, 0}}));
}

TEST_F(ScoreTest, EachTypeFeedsItsOwnSubtotalAndTheTotalIsTheirSum) {
    struct Call {
        int64_t amount;
        SCORE_TYPE type;
    };
    const std::vector<Call> calls = {
        {120, SCORE_TYPE::DAMAGE},         {50, SCORE_TYPE::AIR},
        {500, SCORE_TYPE::FLIP},           {1000, SCORE_TYPE::BONEBREAK},
        {300, SCORE_TYPE::VEHICLE},        {2000, SCORE_TYPE::DISMEMBER},
        {80, SCORE_TYPE::DAMAGE},          {-30, SCORE_TYPE::AIR},
        {5'000'000'000, SCORE_TYPE::FLIP},
    };
    Simulate();
    std::vector<Change> expected;
    int64_t total = 0;
    for (const Call& call : calls) {
        score.addScore(call.amount, call.type);
        total += call.amount;
        expected.push_back({call.amount, total});
        // The check runs after each call, so the failing entry is known at once.
        EXPECT_EQ(score.totalScore, SumOfSubtotals());
    }
    // Damage is 120 + 80 = 200, air is 50 - 30 = 20 and flips are 500 + 5,000,000,000. The total
    // comes to 5,000,004,020.
    EXPECT_EQ(Values(), (std::array<int64_t, 7>{total, 200, 20, 5'000'000'500, 1000, 300, 2000}))
        << "totals beyond 32 bits are kept whole";
    EXPECT_EQ(changes, expected);
}

TEST_F(ScoreTest, ATypeOutsideTheEnumerationCountsOnlyTowardsTheTotal) {
    Simulate();
    score.addScore(10, SCORE_TYPE::DAMAGE);
    score.addScore(90, static_cast<SCORE_TYPE>(6));
    score.addScore(5, static_cast<SCORE_TYPE>(-1));
    // 10 + 90 + 5 gives 105 in total while only the 10 has a subtotal, so here the total is not
    // the sum of the subtotals.
    EXPECT_EQ(Values(), (std::array<int64_t, 7>{105, 10, 0, 0, 0, 0, 0}));
    EXPECT_EQ(changes, (std::vector<Change>{{10, 10}, {90, 100}, {5, 105}}));
}

}  // namespace
}  // namespace crashlab::testing
