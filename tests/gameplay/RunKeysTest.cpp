// The keyboard run: holding Space charges the launch power with real time and releasing it
// launches; R starts again, P pauses and resumes; a doll that is not owned cannot be picked, and
// its key says why.
#include <gtest/gtest.h>

#include "gameplay/DollKeys.h"
#include "gameplay/RunFixture.h"
#include "gameplay/RunKeys.h"
#include "platform/input/Input.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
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

TEST_F(RunKeysTest, AKeyThatPicksNoDollSaysWhyForAWhile) {
    // Doll 1 has a price and is not owned; there is no doll 8.
    const GameFlowData* flow = GameFlowData::Instance();
    ASSERT_TRUE(flow && flow->GetDollPrefab(1) && !flow->GetDollPrefab(8));
    const std::string dollName = flow->GetDollPrefab(1)->itemName;
    const std::pair<KeyCode, std::string> cases[] = {
        {KeyCode::Alpha2, dollName + " is not yours yet: buy it in the shop"},
        {KeyCode::Alpha9, "No doll on key 9"},
    };
    keys->hintLabel = GameObject::Create("Keys")->AddComponent<UILabel>();
    for (const auto& [key, expected] : cases) {
        const std::string said = expected;
        SCOPED_TRACE(said);
        Press(key);
        Release(key);
        EXPECT_EQ(gc->currentDoll->id, 0);
        EXPECT_EQ(keys->hintLabel->text(), said);
        RealSecondsUntil([&] { return keys->hintLabel->text() != said; }, 5);
        EXPECT_NE(keys->hintLabel->text().find("Hold Space"), std::string::npos)
            << "the key hints come back";
    }
    // Every text pack says it in its own words.
    for (const char* language : {"German", "Italian", "Russian", "Spanish"}) {
        ASSERT_TRUE(GameFlowData::Instance()->SelectLangpack(language));
        EXPECT_NE(DollKeyNotice(2).find(dollName), std::string::npos) << language;
        EXPECT_EQ(DollKeyNotice(2).find(" is not yours yet"), std::string::npos) << language;
        EXPECT_NE(DollKeyNotice(9).find('9'), std::string::npos) << language;
        EXPECT_EQ(DollKeyNotice(9).find("No doll on key"), std::string::npos) << language;
    }
}

}  // namespace
}  // namespace crashlab::testing
