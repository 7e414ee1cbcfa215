#include "platform/ui/UITweenGroup.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UIWidget.h"

namespace crashlab::testing {
namespace {

constexpr double kFrame = 0.125;

// A popup whose panel slides in (0.5 s) while its backdrop fades in (0.25 s after 0.5 s delay),
// both in show group 1; a badge tween in group 2 must stay out of it.
class TweenGroups : public EngineTest {
  protected:
    GameObject* popup = nullptr;
    TweenPosition* slide = nullptr;
    TweenAlpha* fade = nullptr;
    TweenScale* badge = nullptr;

    void SetUp() override {
        popup = GameObject::Create("Popup");
        GameObject* panel = GameObject::Create("Panel", &popup->transform());
        slide = panel->AddComponent<TweenPosition>();
        slide->from = {0, -400, 0};
        slide->to = {0, 0, 0};
        slide->duration = 0.5f;
        slide->tweenGroup = 1;
        GameObject* backdrop = GameObject::Create("Backdrop", &popup->transform());
        backdrop->AddComponent<UIWidget>();
        fade = backdrop->AddComponent<TweenAlpha>();
        fade->from = 0;
        fade->to = 1;
        fade->duration = 0.25f;
        fade->delay = 0.5f;
        fade->tweenGroup = 1;
        badge = panel->AddComponent<TweenScale>();
        badge->tweenGroup = 2;
        for (UITweener* t : {static_cast<UITweener*>(slide), static_cast<UITweener*>(fade),
                             static_cast<UITweener*>(badge)})
            t->SetEnabled(false);
    }
    float PanelY() { return slide->transform().localPosition().y; }
};

TEST_F(TweenGroups, PlayGathersTheGroupAndEndsAfterTheLongestInRealTime) {
    Time::SetTimeScale(0);  // a paused game: the show still runs
    UITweenGroup show(popup, 1);
    EXPECT_EQ(show.Tweens().size(), 2u);
    EXPECT_FLOAT_EQ(show.Length(), 0.75f);
    int ends = 0, done = 0;
    show.onFinished += [&] { ++ends; };
    show.Play(true, [&] { ++done; });
    EXPECT_TRUE(show.isAnimating());
    EXPECT_FLOAT_EQ(PanelY(), -400);  // started from the beginning at once
    EXPECT_FALSE(badge->enabled());

    Frames(5, kFrame);  // 0.625 s
    EXPECT_TRUE(show.isAnimating());
    EXPECT_FLOAT_EQ(PanelY(), 0);
    EXPECT_EQ(ends, 0);
    Frame(kFrame);  // 0.75 s
    EXPECT_FALSE(show.isAnimating());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(done, 1);
    Frames(8, kFrame);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenGroups, ReversePlayIsAHideThatCanDeactivateItsTarget) {
    UITweenGroup hide(popup, 1);
    hide.deactivateTargetAtEnd = true;
    hide.Play(false);
    EXPECT_FLOAT_EQ(PanelY(), 0);  // a reverse play begins at the end values
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(PanelY(), -200);
    EXPECT_TRUE(popup->activeSelf());
    Frames(4, kFrame);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_FALSE(hide.isAnimating());
}

TEST_F(TweenGroups, DisableAtEndStopsLoopingTweens) {
    slide->style = TweenStyle::Loop;
    UITweenGroup group(popup, 1);
    group.disableAtEnd = true;
    group.Play();
    Frames(6, kFrame);
    EXPECT_FALSE(slide->enabled());
    EXPECT_FALSE(fade->enabled());
}

TEST_F(TweenGroups, StopCancelsThePendingEndAndReplayStartsAgain) {
    UITweenGroup show(popup, 1);
    int ends = 0;
    show.onFinished += [&] { ++ends; };
    show.Play();
    Frames(2, kFrame);
    show.Stop();
    EXPECT_FALSE(show.isAnimating());
    EXPECT_FLOAT_EQ(PanelY(), 0);  // jumped to the end
    EXPECT_FALSE(slide->enabled());
    Frames(8, kFrame);
    EXPECT_EQ(ends, 0);

    // Playing again while a play is pending: only the new play's end counts.
    show.Play();
    Frames(4, kFrame);
    show.Play();
    Frames(5, kFrame);  // 0.625 s into the second play, 1.125 s after the first
    EXPECT_EQ(ends, 0);
    Frame(kFrame);
    EXPECT_EQ(ends, 1);
}

TEST_F(TweenGroups, ResetRewindsWithoutPlaying) {
    UITweenGroup show(popup, 1);
    slide->SetTweenFactor(0.5f);
    show.Reset();
    EXPECT_FLOAT_EQ(PanelY(), -400);
    EXPECT_FLOAT_EQ(fade->GetComponent<UIWidget>()->alpha, 0);
    EXPECT_FALSE(slide->enabled());
    EXPECT_FALSE(show.isAnimating());
}

TEST_F(TweenGroups, ADestroyedGroupLeavesNoPendingEnd) {
    int ends = 0;
    {
        UITweenGroup show(popup, 1);
        show.onFinished += [&] { ++ends; };
        show.Play();
    }
    Frames(8, kFrame);
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace crashlab::testing
