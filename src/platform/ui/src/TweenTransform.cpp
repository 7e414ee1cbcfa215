/*
 * Animates a transform's local position, scale and Euler angles. Each Begin prepares the tween on
 * the object, takes the current value as the start, sets the target and only then plays. OnUpdate
 * writes the blend for the factor it is given.
 */
#include "platform/ui/TweenTransform.h"

#include "platform/core/GameObject.h"

namespace crashlab {

namespace {
// Eased factors may overshoot, so no clamping here.
Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void TweenPosition::OnUpdate(float t, bool) {
    transform().SetLocalPosition(LerpUnclamped(from, to, t));
}

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vector3 position) {
    auto* t = Prepare<TweenPosition>(go, duration);
    t->SetStartToCurrentValue();
    t->to = position;
    t->PlayPrepared();
    return t;
}

void TweenScale::OnUpdate(float t, bool) {
    transform().SetLocalScale(LerpUnclamped(from, to, t));
}

TweenScale* TweenScale::Begin(GameObject* go, float duration, Vector3 scale) {
    auto* t = Prepare<TweenScale>(go, duration);
    t->SetStartToCurrentValue();
    t->to = scale;
    t->PlayPrepared();
    return t;
}

void TweenRotation::OnUpdate(float t, bool) {
    // Angles blend as plain numbers, not along the shortest turn: from 350 to 10 the halfway value
    // is 180.
    transform().SetLocalEulerAngles(LerpUnclamped(from, to, t));
}

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, Vector3 eulerAngles) {
    auto* t = Prepare<TweenRotation>(go, duration);
    t->SetStartToCurrentValue();
    t->to = eulerAngles;
    t->PlayPrepared();
    return t;
}

}  // namespace crashlab
