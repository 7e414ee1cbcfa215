// The end of a run with distinct non-zero totals, so that any two statistics or mission amounts
// swapped show; and the fixes around the revival offer, the pause and the best score.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gameplay/RunFixture.h"
#include "gameplay/RunServices.h"
#include "platform/core/Time.h"
#include "progression/StatsManager.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollPart.h"

namespace crashlab::testing {
namespace {

// Ends runs by hand through the fixture's gc and checks what they leave behind: the statistics,
// the mission calls, the game state and the time scale. Begin builds the scene, launches with zero
// and freezes the doll, after which a test fills in totals or brings up the revival offer before
// it calls endGame. Missions is registered in RunServices and keeps the mission calls in the order
// they come, so a test can compare the whole sequence.
class Missions : public MissionProgress {
  public:
    std::vector<std::pair<HalloweenMissionType, float>> seen;
    void AddMissionProgress(HalloweenMissionType type, float amount) override {
        seen.emplace_back(type, amount);
    }
};

class RunBookkeepingTest : public RunTest {
  protected:
    // The frame between StartScene and the launch has to stay, and so does the order: currentDoll
    // is used straight after startSimulate.
    void Begin() {
        StartScene();
        Frame();
        gc->startSimulate(0);
        gc->currentDoll->FreezeDoll();
    }
};

TEST_F(RunBookkeepingTest, EveryStatisticAndMissionGetsItsOwnAmount) {
    Missions missions;
    // Declared after missions, so it is destroyed first and the registration does not outlive the
    // object it points to.
    const auto registration = RunServices::missionProgress.Register(&missions);
    Begin();
    Doll& d = *gc->currentDoll;
    // Two broken parts here against totalBoneBreaks of 8 below: the BreakBone mission gets the
    // length of this list, the bone statistics get the total.
    d.listBreakPart = {"a", "b"};
    d.listTearedPart = {"c", "d", "e"};
    // No frame runs between these assignments and endGame. The fractions show how each side
    // converts: the statistics cut 66.6 to 66 and 77.7 to 77, where rounding would give 67 and 78,
    // while the missions get 5.5 and 4.4 uncut.
    d.TotalAirTime = 4.4f;
    d.TotalFlipCount = 5.5f;
    d.TotalDistance = 66.6f;
    d.maxVelocity = 77.7f;
    d.totalBoneBreaks = 8;
    d.totalHeadBreaks = 9;
    d.totalSpineBreak = 10;
    d.totalArmBreak = 11;
    d.totalLegBreak = 12;
    d.totalDismemberments = 13;
    gc->score.totalScore = 1400;
    gc->endGame();
    using S = StatsManager;
    EXPECT_EQ(S::STAT_totalDismount(), 1);
    EXPECT_EQ(S::STAT_bestScore(), 1400);
    EXPECT_EQ(S::STAT_maxBoneBreak(), 8);
    EXPECT_EQ(S::STAT_totalBoneBreaks(), 8);
    EXPECT_EQ(S::STAT_totalheadBreaks(), 9);
    EXPECT_EQ(S::STAT_totalspineBreaks(), 10);
    EXPECT_EQ(S::STAT_totalarmsBreaks(), 11);
    EXPECT_EQ(S::STAT_totallegsBreaks(), 12);
    EXPECT_EQ(S::STAT_totalDismemberments(), 13);
    EXPECT_EQ(S::STAT_maxDistance(), 66);
    EXPECT_EQ(S::STAT_totalDistance(), 66);
    EXPECT_EQ(S::STAT_maxFlips(), 5);
    EXPECT_EQ(S::STAT_totalFlip(), 5);
    EXPECT_EQ(S::STAT_maxAirTime(), 4);
    EXPECT_EQ(S::STAT_totalAirTime(), 4);
    EXPECT_EQ(S::STAT_maxSpeed(), 77);
    using M = HalloweenMissionType;
    // Order and repeats count in this comparison. TotalScore is reported both first and last, and
    // BreakVehiclePart is reported even though its amount is 0.
    EXPECT_EQ(missions.seen, (std::vector<std::pair<M, float>>{{M::TotalScore, 1400},
                                                               {M::BreakBone, 2},
                                                               {M::DismountTime, 1},
                                                               {M::DoFlip, 5.5f},
                                                               {M::OnAir, 4.4f},
                                                               {M::BreakVehiclePart, 0},
                                                               {M::TotalScore, 1400}}));
}

TEST_F(RunBookkeepingTest, ABestScoreAbove32BitsSaturatesInsteadOfWrapping) {
    Begin();
    // The low 32 bits of this score are just 5, so a plain narrowing would store 5 as the best
    // score.
    gc->score.totalScore = (int64_t{1} << 32) + 5;
    gc->endGame();
    EXPECT_EQ(StatsManager::STAT_bestScore(), INT32_MAX);
}

TEST_F(RunBookkeepingTest, EndingFromThePauseHandsOnRunningTime) {
    Begin();
    gc->pauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    gc->endGame();
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The second half needs a run that can be paused again, this time left through the menu
    // instead of through endGame.
    gc->resetSimulate();
    gc->startSimulate(0);
    gc->pauseGame();
    gc->ClickToMenu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(RunBookkeepingTest, ATrialDuringTheOfferStopsItAndASecondRewardDoesNotReviveAgain) {
    Begin();
    ASSERT_GE(RealSecondsUntil([&] { return static_cast<bool>(gc->countRevival); }), 0);
    gc->trialUnlockItem({UnlockableByPlayShopItemType::DOLL, 1});
    EXPECT_FALSE(gc->countRevival);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Six real seconds give a countdown that was still alive time to act.
    RunReal(6);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);  // the old offer did not end the new run

    // The trial leaves the scene waiting for a launch, so the second run is started and its doll
    // frozen here, as Begin did for the first.
    gc->startSimulate(0);
    gc->currentDoll->FreezeDoll();
    ASSERT_GE(RealSecondsUntil([&] { return static_cast<bool>(gc->countRevival); }), 0);
    gc->Revival();
    gc->Revival();  // the advert's callback twice
    RunReal(0.1);
    // The offer is over; a second countdown will end the run, not offer again.
    EXPECT_FALSE(gc->countRevival);
}

// A revival whose run ended before its push: the frozen doll shows no bone pictures and no slow
// motion starts.
TEST_F(RunBookkeepingTest, ARevivalArrivingAfterTheEndLeavesTheFrozenDollAlone) {
    Begin();
    ASSERT_GE(RealSecondsUntil([&] { return static_cast<bool>(gc->countRevival); }), 0);
    gc->Revival();
    // endGame has to fall after the revival is accepted but before its push, so this wait must
    // stay shorter than that delay.
    RunReal(0.3);
    gc->endGame();
    ASSERT_EQ(gc->State(), GAMESTATE::POSTGAME);
    // Lets the push come due after the end, so that the checks below would see its effects.
    RunReal(2);
    for (DollPart* part : gc->currentDoll->gameObject()->GetComponentsInChildren<DollPart>())
        if (part->boneSpite)
            EXPECT_FALSE(part->boneSpite->activeSelf()) << part->gameObject()->name;
    EXPECT_EQ(Time::timeScale(), 1.0f);  // no bone-break slow motion
}

}  // namespace
}  // namespace crashlab::testing
