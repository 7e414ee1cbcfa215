/*
 * Tests the loading screen that leads into the next scene, the message boxes, the busy overlay and
 * the click guards. Time moves only through explicit frames, so delays are checked just before and
 * just after their limits. The loader reports each finished step to a callback that copies what
 * the tests need into the fixture, because the loader is destroyed with its scene. Settings live
 * in a scratch file for the length of a test, and the two registered scenes are nearly empty.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITest.h"
#include "ui/ClickGuard.h"
#include "ui/LoadingManager.h"
#include "ui/LoadingUI.h"
#include "ui/MessageBox.h"

namespace crashlab {
namespace {

class StartupTest : public testing::EngineTest {
  protected:
    testing::ScratchDir dir;
    std::vector<int> steps;
    std::vector<std::string> adverts;
    void SetUp() override {
        SettingsStore::UseSharedFile(dir / "settings.db");
        SceneManager::RegisterScene("start", 0, [](Scene&) {});
        SceneManager::RegisterScene("next", 1, [](Scene&) { GameObject::Create("NextScene"); });
    }
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }

    // Builds a loader with its widgets and a fixed p0 in place of a drawn one, so the progress is
    // repeatable. An interstitial is reported as ready at all times; whether it is shown then
    // depends on the settings alone.
    LoadingManager* Make(float p0) {
        BuildScope scope;
        GameObject* go = GameObject::Create("LoadingManager");
        auto* m = go->AddComponent<LoadingManager>();
        m->loadingImg = GameObject::Create("Bar", &go->transform())->AddComponent<UISprite>();
        m->textProcess = GameObject::Create("Text", &go->transform())->AddComponent<UILabel>();
        m->txtLoading = GameObject::Create("Loading", &go->transform())->AddComponent<UILabel>();
        m->drawP0 = [p0] { return p0; };
        // Copies the bar, the text and the frame count at the steps where they matter; by the time
        // a test looks at them, the loader may be gone.
        m->onStepDone = [this, m](int step) {
            steps.push_back(step);
            if (step == 10) barAtEnd = m->barWidth();
            if (step == 4) realFrames = m->realProgressFrames();
            if (step == 3) {
                barAtStep3 = m->barWidth();
                textAtStep3 = m->textProcess->text();
            }
        };
        m->adverts.interstitialReady = [] { return true; };
        m->adverts.showInterstitial = [this](const std::string& p) { adverts.push_back(p); };
        return m;
    }
    // The loader goes with its scene once the next one takes over, so its end is read from
    // its last step.
    bool Done() const { return std::count(steps.begin(), steps.end(), 10) > 0; }
    // The frame limit keeps a loader that never ends from hanging the test, so callers must still
    // check Done.
    void RunUntilDone(int frames = 2000) {
        for (int i = 0; i < frames && !Done(); ++i) Frame(1.0 / 60);
    }
    float barAtStep3 = -1, barAtEnd = -1;
    int realFrames = -1;
    std::string textAtStep3;
};

TEST_F(StartupTest, FakeProgressReachesP0AndALoadAlreadyAt09SkipsTheRealProgress) {
    LoadingManager* m = Make(0.3f);
    m->LoadScene();
    EXPECT_EQ(m->txtLoading->text(), "LOADING   ");
    RunUntilDone();
    ASSERT_TRUE(Done());
    // 260 is 30 percent of a width of about 867, and the 858 expected at the end is about 99
    // percent of it.
    EXPECT_EQ(barAtStep3, 260);
    EXPECT_EQ(textAtStep3, "30%");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 4), 1);
    EXPECT_EQ(realFrames, 0);  // the scene had reached 0.9 during the first second
    EXPECT_EQ(barAtEnd, 858);  // the last step ends just short of full
    Frames(3);
    EXPECT_TRUE(UITest::Find("NextScene"));  // the loaded scene has taken over
}

TEST_F(StartupTest, AdvertsOffGoStraightOnAndAdvertsOnShowTheSplashInterstitial) {
    struct Case {
        int amountOpen;
        int allow;
        bool shown;
    };
    // The advert needs both a later opening and the permission: opening 1 with permission shows
    // none, opening 5 without it shows none, and opening 2 with it shows one.
    for (const Case c : {Case{1, 1, false}, Case{5, 0, false}, Case{2, 1, true}}) {
        SCOPED_TRACE(c.amountOpen * 10 + c.allow);
        SettingsStore::Shared().SetInt("Amount_Open", c.amountOpen);
        SettingsStore::Shared().SetInt("CanShowAOA", c.allow);
        // Without this, the final step left by the previous case would make Done true before the
        // new loader had run.
        steps.clear();
        adverts.clear();
        LoadingManager* m = Make(0.2f);
        m->LoadScene();
        RunUntilDone();
        ASSERT_TRUE(Done());
        EXPECT_EQ(adverts,
                  c.shown ? std::vector<std::string>{"inter_splash"} : std::vector<std::string>{});
        EXPECT_EQ(std::count(steps.begin(), steps.end(), 8), c.shown ? 1 : 0);
        Frames(3);  // the next scene takes over, and the loader goes with the old one
    }
}

TEST_F(StartupTest, AServiceThatNeverComesUpIsLeftBehindAfterItsLimit) {
    LoadingManager* m = Make(0.2f);
    // The service is never ready and has a limit of 3 s. The loader must still be waiting at 2.5
    // s, then warn and carry on within the 5 s that follow.
    m->waits = {{"the cloud services", [] { return false; }, 3}};
    LogCapture log;
    m->LoadScene();
    Frames(150);  // 2.5 s
    EXPECT_FALSE(Done());
    RunUntilDone(300);
    EXPECT_TRUE(Done());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the cloud services did not come up within 3 s"));
}

TEST_F(StartupTest, MessageBoxWithInputAndAPricedOkWhenTheCoinsAreTooFew) {
    auto* manager = GameObject::Create("Boxes")->AddComponent<MessageBoxManager>();
    int coins = 300;
    std::vector<std::string> seen;
    MessageBox* box = manager->ShowMessage(
        MessageBoxConfig()
            .SetText("Name your level")
            .SetInputField(true)
            .SetDefaultInputText("My level")
            .SetOkButtonWithCoin(true)
            .SetOkButtonWithCoinText("Upload")
            .SetOkButtonWithCoinValue("10000")
            .SetCancelButton(true)
            .SetHideWhenClickOk(false)
            .SetOkAction([&](const std::string& name) {
                // The box only displays the price. Whether the coins are enough is decided here,
                // in the caller's action.
                seen.push_back(coins >= 10000 ? "bought " + name : "too few for " + name);
            })
            .SetOnHideEndAction([&](bool, const std::string&) { seen.push_back("hidden"); }));
    EXPECT_EQ(box->lblText->text(), "Name your level");
    EXPECT_EQ(box->lblPrice->text(), "10000");
    EXPECT_EQ(box->lblCoinOk->text(), "Upload");
    EXPECT_TRUE(box->btnCoinOk->activeSelf());
    EXPECT_FALSE(box->btnOk->activeSelf());
    EXPECT_TRUE(box->inputObject->activeSelf());
    // A box with an input field has a body of 160, against 220 for the plain message in the next
    // test.
    EXPECT_EQ(box->body->height, 160);
    EXPECT_EQ(box->inputText(), "My level");
    box->input->SetValue("Ramp");
    box->ClickOk();
    EXPECT_EQ(seen, std::vector<std::string>{"too few for Ramp"});
    EXPECT_TRUE(box->interactable());  // stays open: the player may cancel
    // The first cancel closes the box. The second one and the late OK must do nothing, or another
    // entry would appear in the list once the animation has ended.
    box->ClickCancel();
    box->ClickCancel();
    box->ClickOk();
    Frame(0.5);
    Frame(0.1);
    EXPECT_EQ(seen, std::vector<std::string>{"too few for Ramp"});  // cancel never runs the end
}

TEST_F(StartupTest, OkClosesOnceAndRunsTheEndActionAfterTheAnimation) {
    GameObject* object = GameObject::Create("Boxes");
    auto* manager = object->AddComponent<MessageBoxManager>();
    std::vector<std::string> seen;
    MessageBox* box =
        manager->ShowMessage(MessageBoxConfig()
                                 .SetText("Saved")
                                 .SetOkButtonNormal(true)
                                 .SetOkAction([&](const std::string&) { seen.push_back("ok"); })
                                 .SetOnHideEndAction([&](bool ok, const std::string&) {
                                     seen.push_back(ok ? "end ok" : "end");
                                 }));
    EXPECT_EQ(box->body->height, 220);
    // The second press comes while the box is closing and must not run the action again.
    box->ClickOk();
    box->ClickOk();
    EXPECT_EQ(seen, std::vector<std::string>{"ok"});
    // At 0.2 s the closing animation is still running, so the end action has to wait; it has run
    // by 0.52 s.
    Frame(0.2);
    EXPECT_EQ(seen.size(), 1u);
    Frame(0.3);
    Frame(0.02);
    EXPECT_EQ(seen, (std::vector<std::string>{"ok", "end ok"}));
    EXPECT_FALSE(UITest::Find("MessageBox1"));
}

TEST_F(StartupTest, BusyOverlayCancelShowsAfterTenSecondsAndHidingEarlierStopsIt) {
    auto* busy = GameObject::Create("Busy")->AddComponent<LoadingUI>();
    int cancelled = 0;
    busy->ShowLoading("Uploading", [&] { ++cancelled; });
    Frame(9.5);
    EXPECT_FALSE(busy->btnCancel->activeSelf());
    Frame(0.6);
    Frame(0.01);
    EXPECT_TRUE(busy->btnCancel->activeSelf());
    busy->ClickCancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(busy->group->activeSelf());
    busy->ShowLoading("Again", nullptr);
    // Five seconds here and six after the third call make eleven. A timer that outlived Hide would
    // have shown the button, while the new one has reached only six.
    Frame(5);
    busy->Hide();
    busy->ShowLoading("Third", nullptr);
    Frame(6);
    EXPECT_FALSE(busy->btnCancel->activeSelf());  // the timer started again
}

TEST_F(StartupTest, ClickGuardAcceptsAKeyOncePerDelayAndTheTwoGuardsAreSeparate) {
    int key = 0;
    Frame(0.01);
    // The guard goes by the key's address. 0.05 s after this accepted click App still refuses, but
    // App2 has not seen the key and accepts it; at 0.15 s the delay of 0.1 is over.
    EXPECT_TRUE(App::CanClick(&key, 0.1f));
    Frame(0.05);
    EXPECT_FALSE(App::CanClick(&key, 0.1f));
    EXPECT_TRUE(App2::CanClick(&key, 0.1f));
    Frame(0.1);
    EXPECT_TRUE(App::CanClick(&key, 0.1f));
}

}  // namespace
}  // namespace crashlab
