// The set-up picker's level row: levels are bought in the menu, so the row steps only through
// the levels the player owns and the one being played, and leaving a level on trial ends the
// trial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/GameplayScene.h"
#include "gameplay/RunFixture.h"
#include "ui/SetupPicker.h"

namespace crashlab::testing {
namespace {

class SetupPickerLevelsTest : public RunTest {
  protected:
    std::vector<Level*> levels;
    SetupPicker* picker = nullptr;

    void SetUp() override {
        RunTest::SetUp();
        // Five catalogue levels of their own with distinct ids; the second one is being played.
        flow->levelList.clear();
        for (int i = 0; i < 5; ++i) {
            Level* level = MakeDormantLevel();
            level->levelID = 10 + i;
            level->levelName = "Level" + std::to_string(i);
            flow->levelList.push_back(level);
            levels.push_back(level);
        }
        flow->levelPrefab = levels[1];
        StartScene();
        Frame();
        picker = GameObject::Create("Picker")->AddComponent<SetupPicker>();
        picker->gc = gc;
    }
    void Own(int i) { playerData->unlockItem("LEVEL" + std::to_string(levels[i]->levelID)); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const CatalogueLevel* level : PickableLevels()) names.push_back(level->levelName);
        return names;
    }
};

TEST_F(SetupPickerLevelsTest, OffersOnlyOwnedLevelsAndTheOneBeingPlayed) {
    EXPECT_EQ(Names(), std::vector<std::string>{"Level1"});
    Own(3);
    Own(4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Level1", "Level3", "Level4"}));
}

TEST_F(SetupPickerLevelsTest, SteppingSkipsLevelsNotOwnedAndEndsTheTrial) {
    ASSERT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    flow->isFreeTrialLevel = true;
    // Nothing owned: the row stays on the level on trial.
    picker->Step(SetupPicker::Row::Level, +1);
    EXPECT_EQ(flow->levelPrefab.get(), levels[1]);
    EXPECT_TRUE(flow->isFreeTrialLevel);

    Own(4);
    picker->Step(SetupPicker::Row::Level, +1);
    EXPECT_EQ(flow->levelPrefab.get(), levels[4]) << "levels 2 and 3 are not owned";
    EXPECT_FALSE(flow->isFreeTrialLevel);
    // From an owned level the level left behind (not owned, no longer played) is not offered.
    picker->Step(SetupPicker::Row::Level, -1);
    EXPECT_EQ(flow->levelPrefab.get(), levels[4]);
}

}  // namespace
}  // namespace crashlab::testing
