// Finished runs reach the seasonal missions through the run scene's mission service: a normal
// run advances today's missions, a run of an editor level does not.
#include <gtest/gtest.h>

#include "gameplay/MissionProgressService.h"
#include "gameplay/RunFixture.h"
#include "progression/HalloweenMissionController.h"
#include "ragdoll/Doll.h"

namespace crashlab::testing {
namespace {

using T = HalloweenMissionType;

class SeasonMissionRunTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        BuildScope scope;
        auto* missions = GameObject::Create("Missions")->AddComponent<HalloweenMissionController>();
        missions->localToday = [] { return CivilTime{2026, 10, 30}; };
        missions->season = {
            {0, T::DismountTime}, {0, T::TotalScore}, {0, T::DoFlip}, {1, T::DismountTime}};
    }
    void PlayRun(PlayMode mode) {
        StartScene(mode);
        gc->gameObject()->AddComponent<MissionProgressService>();
        Frame();
        gc->startSimulate(0);
        gc->currentDoll->FreezeDoll();
        gc->currentDoll->TotalFlipCount = 3.5f;
        gc->score.totalScore = 1400;
        gc->endGame();
    }
};

TEST_F(SeasonMissionRunTest, ANormalRunAdvancesTodaysMissions) {
    PlayRun(PlayMode::Normal);
    EXPECT_EQ(HalloweenMission(0, T::DismountTime).Progress(), 1);
    EXPECT_EQ(HalloweenMission(0, T::TotalScore).Progress(), 2800);  // reported twice per run
    EXPECT_EQ(HalloweenMission(0, T::DoFlip).Progress(), 3.5f);
    EXPECT_EQ(HalloweenMission(1, T::DismountTime).Progress(), 0);
}

TEST_F(SeasonMissionRunTest, AnEditorRunLeavesTheMissionsAlone) {
    PlayRun(PlayMode::Editor);
    EXPECT_EQ(HalloweenMission(0, T::DismountTime).Progress(), 0);
    EXPECT_EQ(HalloweenMission(0, T::TotalScore).Progress(), 0);
}

}  // namespace
}  // namespace crashlab::testing
