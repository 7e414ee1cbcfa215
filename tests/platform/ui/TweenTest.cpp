#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/TweenEase.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIWidget.h"

namespace crashlab::testing {
namespace {

// Frames of 1/8 s: binary fractions, so game and real time add up exactly.
constexpr double kFrame = 0.125;

class Tweens : public EngineTest {
  protected:
    GameObject* go = nullptr;

    void SetUp() override { go = GameObject::Create("Banner"); }

    // A position tween from x 0 to x 100 over one second, stopped.
    TweenPosition* Slide(bool realTime) {
        auto* t = go->AddComponent<TweenPosition>();
        t->SetEnabled(false);
        t->from = {0, 0, 0};
        t->to = {100, 0, 0};
        t->duration = 1;
        t->ignoreTimeScale = realTime;
        return t;
    }
    float X() const { return go->transform().localPosition().x; }
};

struct TimingCase {
    const char* name;
    float timeScale;
    bool realTime;
    float xAfterHalfSecond;  // after four real frames of 1/8 s
    float xAfterOneSecond;
};

class TweenTiming : public Tweens, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TweenTiming, GameTimeFollowsTheScaleRealTimeDoesNot) {
    const TimingCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    TweenPosition* t = Slide(c.realTime);
    int finished = 0;
    t->onFinished += [&] { ++finished; };
    t->PlayForward();
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(X(), c.xAfterHalfSecond);
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(X(), c.xAfterOneSecond);
    EXPECT_EQ(finished, c.xAfterOneSecond == 100 ? 1 : 0);
    EXPECT_EQ(t->enabled(), c.xAfterOneSecond != 100);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenTiming,
    ::testing::Values(TimingCase{"game_time_at_scale_1", 1, false, 50, 100},
                      TimingCase{"game_time_at_half_speed", 0.5f, false, 25, 50},
                      TimingCase{"game_time_frozen_at_scale_0", 0, false, 0, 0},
                      TimingCase{"real_time_at_half_speed", 0.5f, true, 50, 100},
                      TimingCase{"real_time_at_scale_0", 0, true, 50, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, FrozenGameTimeTweenResumesWhenTimeRuns) {
    Time::SetTimeScale(0);
    TweenPosition* t = Slide(false);
    t->PlayForward();
    Frames(8, kFrame);
    EXPECT_FLOAT_EQ(X(), 0);
    Time::SetTimeScale(1);
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(X(), 50);
}

TEST_F(Tweens, DelayIsWaitedAndTheRestOfItsFrameCounts) {
    TweenPosition* t = Slide(true);
    t->delay = 0.25f;
    t->PlayForward();
    EXPECT_FLOAT_EQ(X(), 0);  // the start shows at once
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(X(), 0);
    Frame(kFrame);
    EXPECT_FLOAT_EQ(X(), 12.5f);
    // A frame that ends inside the delay carries its remainder into the tween.
    t->ResetToBeginning();
    Frame(0.375);
    EXPECT_FLOAT_EQ(X(), 12.5f);
}

TEST_F(Tweens, ReverseResetAndFinish) {
    TweenPosition* t = Slide(true);
    t->PlayForward();
    Frames(6, kFrame);
    EXPECT_FLOAT_EQ(X(), 75);
    t->PlayReverse();  // turns around where it is
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_FALSE(t->forward());

    t->ResetToBeginning();  // the beginning of a reverse play is the end value
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 1);

    int finished = 0;
    t->onFinished += [&] { ++finished; };
    t->Finish();  // jumps to the end of the reverse play
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->enabled());
    t->Finish();  // already stopped: no second callback
    EXPECT_EQ(finished, 1);

    t->PlayForward();
    Frames(8, kFrame);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(finished, 2);
    Frames(8, kFrame);
    EXPECT_EQ(finished, 2);  // stays stopped, no repeat callbacks
}

TEST_F(Tweens, FinishedCallbacksCanReplayTheTween) {
    // The waypoint arrow: each finish restarts the tween from the beginning.
    TweenPosition* t = Slide(false);
    t->duration = 0.5f;
    int laps = 0;
    t->onFinished += [&] {
        ++laps;
        t->ResetToBeginning();
        t->PlayForward();
    };
    int once = 0;
    t->OnFinishedOnce([&] { ++once; });
    t->PlayForward();
    Frames(4, kFrame);
    EXPECT_EQ(laps, 1);
    EXPECT_TRUE(t->enabled());
    EXPECT_FLOAT_EQ(X(), 0);
    Frames(4, kFrame);
    EXPECT_EQ(laps, 2);
    EXPECT_EQ(once, 1);
}

TEST_F(Tweens, LoopsWrapAndPingPongsBounce) {
    TweenPosition* t = Slide(true);
    t->style = TweenStyle::Loop;
    t->PlayForward();
    Frames(10, kFrame);
    EXPECT_FLOAT_EQ(X(), 25);
    EXPECT_TRUE(t->enabled());

    t->style = TweenStyle::PingPong;
    t->ResetToBeginning();
    Frames(10, kFrame);  // 1.25 s: there and a quarter back
    EXPECT_FLOAT_EQ(X(), 75);
    EXPECT_FALSE(t->forward());
    Frames(8, kFrame);  // 2.25 s
    EXPECT_FLOAT_EQ(X(), 25);
    EXPECT_TRUE(t->forward());
}

TEST_F(Tweens, AStartInsideAFrameMovesFromTheNextFrame) {
    // Another behaviour starts the tween during its Update, before or after the tween's own
    // Update runs; either way N frames later it has moved exactly N frames.
    struct Starter : Behaviour {
        UITweener* tween = nullptr;
        void Update() override {
            if (tween) tween->PlayForward();
            tween = nullptr;
        }
    };
    auto* before = GameObject::Create("Before")->AddComponent<Starter>();
    TweenPosition* t = Slide(true);
    auto* after = GameObject::Create("After")->AddComponent<Starter>();
    // Run the tween once so it has started and takes part in every Update pass.
    t->PlayForward();
    Frame(kFrame);
    for (Starter* starter : {before, after}) {
        t->Finish();
        t->ResetToBeginning();
        starter->tween = t;
        Frame(kFrame);
        EXPECT_FLOAT_EQ(X(), 0);
        Frames(2, kFrame);
        EXPECT_FLOAT_EQ(X(), 25);
    }
}

TEST_F(Tweens, WidgetTweensDriveTheirProperties) {
    auto* w = go->AddComponent<UIFilledSprite>();
    w->color = Color(1, 0, 0, 1);
    w->alpha = 1;
    w->fillAmount = 0;
    TweenColor::Begin(go, 1, Color(0, 0, 1, 1));
    TweenAlpha::Begin(go, 1, 0);
    TweenFill::Begin(go, 0.5f, 1);
    TweenWidth::Begin(go, 1, 300);
    TweenScale::Begin(go, 1, {2, 2, 1});
    TweenRotation::Begin(go, 1, {0, 0, -360});
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(w->color.r, 0.75f);
    EXPECT_FLOAT_EQ(w->color.b, 0.25f);
    EXPECT_FLOAT_EQ(w->alpha, 0.75f);
    EXPECT_FLOAT_EQ(w->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(w->width, 150);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.25f);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 270, 1e-3f);
    Frames(6, kFrame);
    EXPECT_EQ(w->color, Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(w->alpha, 0);
    EXPECT_FLOAT_EQ(w->fillAmount, 1);
    EXPECT_FLOAT_EQ(w->width, 300);

    // No duration: the end applies at once.
    TweenAlpha* instant = TweenAlpha::Begin(go, 0, 0.5f);
    EXPECT_FLOAT_EQ(w->alpha, 0.5f);
    EXPECT_FALSE(instant->enabled());
}

TEST_F(Tweens, EasedTweensLandExactlyOnTheirEnds) {
    for (TweenEase e :
         {TweenEase::Linear, TweenEase::EaseIn, TweenEase::EaseOut, TweenEase::EaseInOut,
          TweenEase::BackIn, TweenEase::BackOut, TweenEase::BounceIn, TweenEase::BounceOut}) {
        EXPECT_FLOAT_EQ(ApplyEase(e, 0), 0);
        EXPECT_FLOAT_EQ(ApplyEase(e, 1), 1);
    }
    EXPECT_LT(ApplyEase(TweenEase::EaseIn, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(TweenEase::EaseOut, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ApplyEase(TweenEase::EaseInOut, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(TweenEase::BackOut, 0.8f), 1);  // overshoots before settling

    TweenPosition* t = Slide(true);
    t->ease = TweenEase::BackOut;
    t->PlayForward();
    Frames(6, kFrame);
    EXPECT_GT(X(), 100);
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(X(), 100);

    t->customCurve = [](float f) { return f * f; };
    t->ResetToBeginning();
    t->PlayForward();
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(X(), 25);
}

}  // namespace
}  // namespace crashlab::testing
