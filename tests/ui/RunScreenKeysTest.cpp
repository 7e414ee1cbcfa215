// The in-run screen's number keys: an owned doll is picked, and a key that picks no doll says why
// in the key hints for a while.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UITest.h"
#include "progression/InstantiateObject.h"
#include "ragdoll/Doll.h"
#include "ui/IngameScreenBuilder.h"

namespace crashlab::testing {
namespace {

// Feeds number keys to the loaded gameplay scene and reads the answer from the controller's
// current doll and from the key hint label at this path. The scene and the in-run screens must be
// registered before the load, and three frames later the controller has to be waiting for a run to
// start. Tap gives the press and the release a frame each, so that the two are handled apart.
constexpr const char* kHints = "IngameUI/Simulating/KeysPanel/KeyHints";

class RunScreenKeysTest : public RunTest {
  protected:
    GameController* controller = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        RegisterGameplayScene();
        RegisterIngameScreens();
        SceneManager::LoadScene(std::string(kGameplaySceneName));
        Frames(3);
        controller = GameController::Instance();
        ASSERT_TRUE(controller);
        ASSERT_EQ(controller->State(), GAMESTATE::PREGAME_READY);
    }
    void Tap(KeyCode key) {
        Input::Feed(InputEvent::KeyDown(key));
        Frame();
        Input::Feed(InputEvent::KeyUp(key));
        Frame();
    }
};

TEST_F(RunScreenKeysTest, NumberKeysPickOwnedDollsAndSayWhyNotForOthers) {
    // Key N asks for doll N - 1. The test therefore needs doll 1 to exist for key 2 and doll 8 to
    // be missing for key 9.
    ASSERT_TRUE(flow->GetDollPrefab(1) && !flow->GetDollPrefab(8));
    const std::string notOwned =
        flow->GetDollPrefab(1)->itemName + " is not yours yet: buy it in the shop";
    Tap(KeyCode::Alpha2);
    EXPECT_EQ(controller->currentDoll->id, 0);
    EXPECT_EQ(UITest::LabelText(kHints), notOwned);
    // The notice must last more than 2 s of real time; the wait gives up after 5.
    EXPECT_GT(RealSecondsUntil([&] { return UITest::LabelText(kHints) != notOwned; }, 5), 2.0);

    Tap(KeyCode::Alpha9);
    EXPECT_EQ(UITest::LabelText(kHints), "No doll on key 9");

    playerData->unlockItem("DOLL1");
    Tap(KeyCode::Alpha2);
    EXPECT_EQ(controller->currentDoll->id, 1);
    EXPECT_NE(UITest::LabelText(kHints).find("1-9"), std::string::npos)
        << "a picked doll clears the notice";
}

}  // namespace
}  // namespace crashlab::testing
