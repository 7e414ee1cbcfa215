// Pages and popups with their show and hide groups, tweens played together and backwards, the
// exits that animate an object out before it goes, the counting label, the message box closing
// the way it came, and the connection-error panel that undoes only its own stop of time.
#include <gtest/gtest.h>

#include "gameplay/RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITest.h"
#include "services/ConnectInternetManager.h"
#include "services/RemoteSettings.h"
#include "ui/ActiveTween.h"
#include "ui/App.h"
#include "ui/GameUI.h"
#include "ui/MessageBox.h"
#include "ui/PopupUI.h"
#include "ui/UIConnectionError.h"

namespace crashlab::testing {
namespace {

// Tests the interface pieces by building small object trees, calling their public methods and
// stepping the clock by known amounts. MakePage and Fade give pages tweens of fixed length, so a
// check can fall just before or just after an animation ends. The connection tests raise the
// manager's events by hand and watch the global time scale, first across a scene change and then,
// in a second fixture, over a running game. Settings go to a scratch file that is released after
// each test.
class InterfaceTest : public EngineTest {
  protected:
    ScratchDir dir;
    void SetUp() override { SettingsStore::UseSharedFile(dir / "settings.db"); }
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }

    // A fade on `go` in `group`, from 0 to 1 over `seconds`.
    static TweenAlpha* Fade(GameObject* go, int group, float seconds, float from = 0,
                            float to = 1) {
        auto* t = go->AddComponent<TweenAlpha>();
        t->from = from;
        t->to = to;
        t->duration = seconds;
        t->tweenGroup = group;
        // Left disabled so that the fade waits for its group to be played instead of running as
        // soon as the object exists.
        t->SetEnabled(false);
        return t;
    }
    template <class Page>
    Page* MakePage(StartAction start = StartAction::Hide) {
        // The page's group and start action are filled in while the scope is still open, so they
        // are in place before the first frame the test runs.
        BuildScope scope;
        GameObject* go = GameObject::Create("Page");
        GameObject* content = GameObject::Create("Content", &go->transform());
        content->AddComponent<UISprite>();
        GameObject* inner = GameObject::Create("Inner", &content->transform());
        inner->AddComponent<UISprite>();
        Fade(inner, GameUI::kShowGroup, 0.3f);
        Fade(inner, GameUI::kHideGroup, 0.5f, 1, 0)->delay = 0.1f;  // 0.6 s in all
        auto* page = go->AddComponent<Page>();
        page->_group = content;
        page->_startAction = start;
        return page;
    }
};

TEST_F(InterfaceTest, APageShowsOnceAndHidesAfterItsLongestHideTweenIgnoringRepeats) {
    auto* page = MakePage<GameUI>();
    Frame();
    EXPECT_FALSE(page->IsShow());
    EXPECT_FALSE(page->_group->activeSelf());
    page->SShow();
    EXPECT_TRUE(page->IsShow());
    EXPECT_TRUE(page->_group->activeSelf());
    EXPECT_TRUE(page->showAnimation.isAnimating());
    page->SShow();  // shown already: nothing restarts
    // The show fade lasts 0.3 s, so 0.35 s takes it past its end.
    Frame(0.35);
    Frame();
    EXPECT_FALSE(page->showAnimation.isAnimating());
    page->HHide();
    EXPECT_FALSE(page->IsShow());
    // Stops inside the 0.6 s hide, so the next show has a running hide to interrupt.
    Frame(0.4);
    page->SShow();  // a hidden page shows again, its hide cut short
    EXPECT_TRUE(page->IsShow());
    page->HHide();
    page->HHide();  // the hide runs: ignored
    // The interrupted hide would have ended 0.2 s into this one, so a group still active here also
    // proves that the old hide no longer acts.
    Frame(0.55);
    EXPECT_TRUE(page->_group->activeSelf());  // 0.6 s not yet over
    Frame(0.1);
    EXPECT_FALSE(page->_group->activeSelf());
}

TEST_F(InterfaceTest, APopupStartsAsItsStartActionSaysAndItsBackgroundHidesItOncePerGuard) {
    auto* shown = MakePage<PopupUI>(StartAction::Show);
    auto* hidden = MakePage<PopupUI>(StartAction::Hide);
    Frame();
    EXPECT_TRUE(shown->IsShow());
    EXPECT_TRUE(shown->_group->activeSelf());
    EXPECT_FALSE(hidden->IsShow());
    shown->ClickMask();
    EXPECT_FALSE(shown->IsShow());
    // Outlasts the 0.6 s hide, and also leaves the mask's 0.1 s guard long expired for the next
    // click.
    Frame(0.7);
    EXPECT_FALSE(shown->_group->activeSelf());
    shown->SShow();
    shown->ClickMask();
    EXPECT_FALSE(shown->IsShow());
    shown->SShow();  // over the running hide: the show stops it
    EXPECT_TRUE(shown->IsShow());
    Frame(0.05);
    shown->ClickMask();  // within 0.1 s of the last accepted touch: the guard refuses
    EXPECT_TRUE(shown->IsShow());
    // Brings the time since the last accepted touch to 0.15 s, past the guard, so the same click
    // now works.
    Frame(0.1);
    shown->ClickMask();
    EXPECT_FALSE(shown->IsShow());
}

TEST_F(InterfaceTest, ActiveTweenPlaysEveryTweenOverItsTimeAndTheLastListenerOnly) {
    GameObject* go = GameObject::Create("Card");
    go->AddComponent<UISprite>();
    // The 2 s duration differs from both the default and the 0.3 s set below, so the checks can
    // tell which one was applied.
    auto* fade = Fade(go, 0, 2.0f, 0.2f, 1);
    auto* grow = go->AddComponent<TweenScale>();
    grow->from = {0.5f, 0.5f, 1};
    auto* active = go->AddComponent<ActiveTween>();  // plays forward on enable
    active->time = 0.3f;
    // Enabling already played the tweens with the default time; the new time is not applied until
    // the next play.
    EXPECT_FLOAT_EQ(fade->duration, ActiveTween::kDefaultSeconds);
    int first = 0, second = 0;
    active->PlayReverse([&] { ++first; });
    active->PlayReverse([&] { ++second; });  // replaces the first listener
    EXPECT_FLOAT_EQ(fade->duration, 0.3f);
    EXPECT_FLOAT_EQ(grow->duration, 0.3f);
    Frames(25);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Played in reverse, both tweens finish on their from values, 0.2 for the fade and 0.5 for the
    // scale.
    EXPECT_NEAR(go->GetComponent<UISprite>()->alpha, 0.2f, 1e-4);
    EXPECT_NEAR(go->transform().localScale().x, 0.5f, 1e-4);
}

TEST_F(InterfaceTest, ExitsWaitForTheLongestActiveTweenThenHideOrDestroy) {
    auto make = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<UISprite>();
        go->AddComponent<TweenAlpha>();
        // The root's tween is the short one and the child's the long one, so an exit that looked
        // only at the root would finish after 0.2 s.
        go->AddComponent<ActiveTween>()->time = 0.2f;
        GameObject* child = GameObject::Create("Child", &go->transform());
        child->AddComponent<UISprite>();
        child->AddComponent<TweenScale>();
        child->AddComponent<ActiveTween>()->time = 0.7f;
        return go;
    };
    GameObject* hide = make("Hide");
    GameObject* gone = make("Gone");
    Frame();
    App::TweenAndHide(hide);
    App::TweenAndDestroy(gone);
    // Past the root's 0.2 s but short of the child's 0.7 s, so both objects must still be there;
    // the next 0.1 s carries them over.
    Frame(0.65);
    EXPECT_TRUE(hide->activeSelf());
    EXPECT_TRUE(UITest::Find("Gone"));
    Frame(0.1);
    Frame();
    EXPECT_FALSE(hide->activeSelf());
    EXPECT_FALSE(UITest::Find("Gone"));
}

TEST_F(InterfaceTest, TweenLabelCountsEachNumberInItsFormatAndEndsOnTheTargets) {
    auto* label = GameObject::Create("Coins")->AddComponent<UILabel>();
    PhaseToTween phase;
    phase.phase = "{0} coins, {1}%";
    phase.tweenNumbers = {{0, 250, "0"}, {10, 30, "F1"}};
    phase.duration = 0.2f;  // ten steps of 0.02 s
    App::TweenLabel(label, phase);
    // The starting numbers are written by the call itself, before a frame has passed.
    EXPECT_EQ(label->text(), "0 coins, 10.0%");
    std::vector<std::string> seen{label->text()};
    // Twenty frames are twice the ten steps expected, so a label that never reaches its targets
    // fails the checks below instead of looping forever.
    for (int i = 0; i < 20 && seen.back() != "250 coins, 30.0%"; ++i) {
        Frame(0.02);
        seen.push_back(label->text());
    }
    // One step is a tenth of the way: 0 + 250 / 10 gives 25, and 10 + 20 / 10 gives 12, shown with
    // one decimal.
    EXPECT_EQ(seen[1], "25 coins, 12.0%");
    EXPECT_EQ(seen.back(), "250 coins, 30.0%");
    EXPECT_GE(seen.size(), 10u);
}

TEST_F(InterfaceTest, AClosingMessageBoxPlaysItsEntranceBackwards) {
    auto* manager = GameObject::Create("Boxes")->AddComponent<MessageBoxManager>();
    MessageBox* box =
        manager->ShowMessage(MessageBoxConfig().SetText("Saved").SetOkButtonNormal(true));
    Frames(30);
    auto* shade = box->GetComponent<UISprite>();
    EXPECT_NEAR(shade->alpha, 1, 1e-4);
    box->ClickOk();
    Frame(0.2);
    EXPECT_NEAR(shade->alpha, 0.5f, 0.05f);  // half way out
    EXPECT_LT(box->transform().localScale().x, 1.0f);
    // Makes 0.45 s since the click; half way at 0.2 s puts the end at about 0.4 s, so the box
    // should be gone after one more frame.
    Frame(0.25);
    Frame();
    EXPECT_FALSE(UITest::Find("MessageBox1"));
}

TEST_F(InterfaceTest, AnOfflineResultDuringTheStartStopsNothingUntilTheFirstSceneAfterIt) {
    SceneManager::RegisterScene("startup", 0, [](Scene&) {});
    SceneManager::RegisterScene("menu", 3, [](Scene&) {});
    SceneManager::LoadScene(0);
    Frame();
    ConnectInternetManager* net = nullptr;
    {
        BuildScope scope;
        net = GameObject::Create("Net")->AddComponent<ConnectInternetManager>();
        // Puts the manager's own first check far beyond the test, so the only events are those
        // raised here.
        net->firstCheckDelay = 1e6f;
    }
    auto* panel = GameObject::Create("ConnectionError")->AddComponent<UIConnectionError>();
    Frame();
    net->onDisconnectInternet.Invoke();
    Frame();
    EXPECT_EQ(Time::timeScale(), 1);  // the start counts in game time: it must go on
    EXPECT_FALSE(panel->pnlConnectionError->activeSelf());
    // No second disconnect is raised: the panel has to remember the earlier result and act on it
    // once the menu scene is loaded.
    SceneManager::LoadScene("menu");
    Frames(2);
    EXPECT_TRUE(panel->pnlConnectionError->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    net->onConnectInternet.Invoke();
    // Read without a frame in between, so time must be restored within the event itself.
    EXPECT_EQ(Time::timeScale(), 1);
}

// The connection-error panel over a real run: whatever time was doing before the connection went
// comes back, and only what the panel stopped starts again.
class ConnectionErrorTest : public RunTest {
  protected:
    ConnectInternetManager* net = nullptr;
    UIConnectionError* panel = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        StartScene();
        {
            BuildScope scope;
            net = GameObject::Create("Net")->AddComponent<ConnectInternetManager>();
            net->firstCheckDelay = 1e6f;  // the test raises the events itself
        }
        panel = GameObject::Create("ConnectionError")->AddComponent<UIConnectionError>();
        Frame();
        gc->startSimulate(0);
        gc->counting = true;
        Frame();
    }
    // The frame after the event gives the panel a chance to react before the test looks at it.
    void Offline() {
        net->onDisconnectInternet.Invoke();
        Frame();
    }
    void Online() {
        net->onConnectInternet.Invoke();
        Frame();
    }
};

TEST_F(ConnectionErrorTest, DisconnectWhilePausedThenReconnectLeavesTheGamePaused) {
    gc->pauseGame();
    ASSERT_EQ(Time::timeScale(), 0);
    Offline();
    EXPECT_TRUE(panel->pnlConnectionError->activeSelf());
    Online();
    EXPECT_FALSE(panel->pnlConnectionError->activeSelf());
    // State and scale are both checked, since a panel that simply set the scale to 1 on
    // reconnecting would let a paused game run.
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(ConnectionErrorTest, ThePanelRestoresTheScaleAndStepItFoundAndNothingItDidNotStop) {
    struct Case {
        const char* what;
        float scale, step;
        bool pauseMeanwhile;
        float after;
    };
    // The first two cases must return to the scale they had, 1 and 0.35. In the third the scale
    // was already 0, so it stays 0. In the last the panel found 1, but the game was paused while
    // offline, so 0 must remain.
    for (Case c : {Case{"running", 1, 1.0f / 60, false, 1},
                   Case{"slow motion", 0.35f, 0.35f / 60, false, 0.35f},
                   Case{"revival freeze", 0, 1.0f / 60, false, 0},
                   Case{"paused while offline", 1, 1.0f / 60, true, 0}}) {
        SCOPED_TRACE(c.what);
        // Scale and step are set afresh for each case, so no case depends on what the one before
        // left behind.
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.step);
        Offline();
        EXPECT_EQ(Time::timeScale(), 0);
        // The panel counts as holding time even when the scale was already 0 before the connection
        // went.
        EXPECT_TRUE(panel->holdsTime());
        if (c.pauseMeanwhile) gc->pauseGame();
        Online();
        EXPECT_FLOAT_EQ(Time::timeScale(), c.after);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.step);
        EXPECT_FALSE(panel->holdsTime());
        // Undoes the pause made by this case, so the game is not left paused when the loop moves
        // on.
        if (c.pauseMeanwhile) gc->resumeGame();
    }
}

TEST_F(ConnectionErrorTest, WithoutTheConnectionRequirementNothingStopsAndTryAgainChecks) {
    // Turns the requirement off through the key under which the remote setting is stored.
    SettingsStore::Shared().SetInt(RemoteSettings::Find("internetRequire")->stored, 0);
    // A scale other than 1 shows that the panel leaves time alone, where a reset to 1 would
    // otherwise go unnoticed.
    Time::SetTimeScale(0.8f);
    Offline();
    EXPECT_FALSE(panel->pnlConnectionError->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.8f);
    // Checked before the button is pressed, so that the change to true afterwards can be put down
    // to the press.
    EXPECT_FALSE(net->isFirst);
    panel->OnClickButtonTryAgain();
    EXPECT_TRUE(net->isFirst);  // the manager ran a check
}

}  // namespace
}  // namespace crashlab::testing
