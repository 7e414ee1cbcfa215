// The keyboard run: holding Space charges the launch power with real time and releasing it
// launches; R starts again, P pauses and resumes; a doll that is not owned cannot be picked.
#include <gtest/gtest.h>

#include "gameplay/RunFixture.h"
#include "gameplay/RunKeys.h"
#include "platform/input/Input.h"
#include "ragdoll/Doll.h"

namespace crashlab::testing {
namespace {

class RunKeysTest : public RunTest {
  protected:
    RunKeys* keys = nullptr;

    void SetUp() override {
        RunTest::SetUp();
        StartScene();
        keys = gc->gameObject()->AddComponent<RunKeys>();
        Frame();
    }
    void Press(KeyCode key) {
        Input::Feed(InputEvent::KeyDown(key));
        Frame();
    }
    void Release(KeyCode key) {
        Input::Feed(InputEvent::KeyUp(key));
        Frame();
    }
};

TEST_F(RunKeysTest, HoldingSpaceChargesAndReleasingLaunches) {
    ASSERT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    Press(KeyCode::Space);
    Frames(35);  // about 0.6 s of the 1.2 s charge
    EXPECT_NEAR(keys->power, 0.5f, 0.05f);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    Release(KeyCode::Space);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);

    Press(KeyCode::P);
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    Release(KeyCode::P);
    Press(KeyCode::P);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    Release(KeyCode::P);
    Press(KeyCode::R);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
}

TEST_F(RunKeysTest, NDeclinesTheRevivalOffer) {
    gc->startSimulate(0);
    gc->currentDoll->FreezeDoll();
    for (int i = 0; i < 600 && !gc->isShowRevival; ++i) Frame();
    ASSERT_TRUE(gc->isShowRevival);
    Press(KeyCode::N);
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
}

TEST_F(RunKeysTest, OnlyFreeOrOwnedDollsCanBePicked) {
    Press(KeyCode::Alpha2);  // doll 1 has a price and is not owned
    EXPECT_EQ(gc->currentDoll->id, 0);
    Release(KeyCode::Alpha2);
    playerData->unlockItem("DOLL1");
    Press(KeyCode::Alpha2);
    EXPECT_EQ(gc->currentDoll->id, 1);
}

}  // namespace
}  // namespace crashlab::testing
