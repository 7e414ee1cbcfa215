/*
 * Moves a factor between 0 and 1 over time, eases it and hands the result to OnUpdate. Update
 * measures the time since the last mark on the game or the real clock, uses up the delay, then
 * steps the factor in direction_ as the style asks. Play keeps the current factor, so a reversed
 * tween turns round where it stands, while ResetToBeginning restarts factor, delay and clock. In
 * Update only a Once tween ends by itself.
 */
#include "platform/ui/UITweener.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace crashlab {

namespace {
// Frame-level clocks in double precision: differences of these are exact frame times.
double GameNow() {
    Engine* e = Engine::Current();
    return e ? e->time().frameTime : 0;
}
double RealNow() {
    Engine* e = Engine::Current();
    return e ? e->time().unscaledTime : 0;
}
// Summed steps can stop a hair short of 1; within this margin the tween counts as ended.
constexpr double kEndTolerance = 1e-9;
}  // namespace

void UITweener::MarkTime() {
    lastGameTime_ = GameNow();
    lastRealTime_ = RealNow();
}

void UITweener::SetTweenFactor(float factor) {
    factor_ = std::clamp(static_cast<double>(factor), 0.0, 1.0);
    Sample(static_cast<float>(factor_), false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float eased = customCurve ? customCurve(factor) : ApplyEase(ease, factor);
    OnUpdate(eased, isFinished);
}

void UITweener::Play(bool forwardDirection) {
    direction_ = forwardDirection ? 1 : -1;
    if (!enabled()) SetEnabled(true);  // OnEnable starts the delay and the clock
    Sample(static_cast<float>(factor_), false);
}

void UITweener::ResetToBeginning() {
    factor_ = direction_ < 0 ? 1 : 0;
    delayLeft_ = delay;
    MarkTime();
    Sample(static_cast<float>(factor_), false);
}

void UITweener::JumpToEnd() {
    factor_ = direction_ > 0 ? 1 : 0;
    Sample(static_cast<float>(factor_), true);
}

void UITweener::Finish() {
    bool wasPlaying = enabled();
    JumpToEnd();
    if (!wasPlaying) return;
    SetEnabled(false);
    RaiseFinished();
}

void UITweener::PlayPrepared() {
    if (duration > 0) {
        Play(true);
        return;
    }
    factor_ = 1;
    Sample(1, true);
    SetEnabled(false);
}

void UITweener::RaiseFinished() {
    std::vector<std::function<void()>> once;
    // Swapped out first, so a callback that adds to once_ waits for the next finish and leaves the
    // list being walked alone.
    once.swap(once_);
    onFinished.Invoke();
    for (auto& fn : once) fn();
}

void UITweener::OnEnable() {
    delayLeft_ = delay;
    MarkTime();
}

void UITweener::Update() {
    double gameNow = GameNow(), realNow = RealNow();
    double dt = ignoreTimeScale ? realNow - lastRealTime_ : gameNow - lastGameTime_;
    lastGameTime_ = gameNow;
    lastRealTime_ = realNow;
    if (dt <= 0) return;
    if (delayLeft_ > 0) {
        // With 0.1 left and a frame of 0.25, delayLeft_ becomes -0.15 and the tween gets 0.15.
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        dt = -delayLeft_;  // the part of this frame after the delay ended
        delayLeft_ = 0;
    }
    double step = duration > 0 ? dt / duration : 2;  // no duration: straight to the end

    switch (style) {
        case TweenStyle::Once: {
            factor_ += direction_ * step;
            bool atEnd = direction_ > 0 ? factor_ >= 1 - kEndTolerance : factor_ <= kEndTolerance;
            if (atEnd) {
                factor_ = direction_ > 0 ? 1 : 0;
                Sample(static_cast<float>(factor_), true);
                // Disabled before the callbacks, so one that calls Play again is not switched off
                // afterwards.
                SetEnabled(false);
                RaiseFinished();
                return;
            }
            break;
        }
        case TweenStyle::Loop:
            factor_ += direction_ * step;
            // Wraps both ways: 1.2 becomes 0.2, and -0.2 going backward becomes 0.8.
            factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong: {
            // Unfolded, a ping-pong is a saw of period 2: [0,1] going forward, (1,2) coming back.
            double u = (direction_ > 0 ? factor_ : 2 - factor_) + step;
            // Factor 0.9 going forward with step 0.3 gives u = 1.2, so the factor becomes 0.8
            // going backward.
            u = std::fmod(u, 2.0);
            if (u > 1) {
                factor_ = 2 - u;
                direction_ = -1;
            } else {
                factor_ = u;
                direction_ = 1;
            }
            break;
        }
    }
    Sample(static_cast<float>(factor_), false);
}

}  // namespace crashlab
