/*
 * Turns a tween's linear progress into an eased factor. ApplyEase clamps progress to 0..1, returns
 * both ends unchanged and picks a curve for the rest. The back curves leave 0..1 on the way, so
 * callers must cope with factors outside it.
 */
#include "platform/ui/TweenEase.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace crashlab {

namespace {
constexpr float kBack = 1.70158f;  // about a 10 % overshoot

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, that meet at 1. At t = 2/2.75, for
// example, the third gives 7.5625 * (0.25/2.75)^2 + 0.9375 = 1.
float BounceOutCurve(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float ApplyEase(TweenEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact whatever the curve, so finished tweens land on their targets.
    if (t == 0 || t == 1) return t;
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::EaseIn:
            return 1 - std::cos(t * Mathf::PI / 2);
        case TweenEase::EaseOut:
            return std::sin(t * Mathf::PI / 2);
        case TweenEase::EaseInOut:
            return (1 - std::cos(t * Mathf::PI)) / 2;
        case TweenEase::BackIn:
            return t * t * ((kBack + 1) * t - kBack);
        case TweenEase::BackOut: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case TweenEase::BounceIn:
            return 1 - BounceOutCurve(1 - t);
        case TweenEase::BounceOut:
            return BounceOutCurve(t);
    }
    return t;
}

}  // namespace crashlab
