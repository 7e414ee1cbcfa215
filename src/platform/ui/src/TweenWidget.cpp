/*
 * Animates a widget's colour, alpha, fill, width and height. Each Begin prepares the tween, reads
 * the start from the widget, sets the target and plays, and OnUpdate writes the blended value
 * back. The component is looked up on every access, so an object without one is left alone and
 * from and to keep their values. Eased factors can pass 1, so each tween limits its result as its
 * property needs.
 */
#include "platform/ui/TweenWidget.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

namespace {
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
Color LerpUnclamped(Color a, Color b, float t) {
    // Channels blend one by one and are not limited here, so an overshooting factor carries them
    // past the target colour.
    return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
            LerpUnclamped(a.a, b.a, t)};
}
}  // namespace

// ---- colour ----------------------------------------------------------------------------------
void TweenColor::SetStartToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) from = w->color;
}
void TweenColor::SetEndToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) to = w->color;
}
void TweenColor::OnUpdate(float t, bool) {
    if (auto* w = GetComponent<UIWidget>()) w->color = LerpUnclamped(from, to, t);
}
TweenColor* TweenColor::Begin(GameObject* go, float duration, Color color) {
    auto* t = Prepare<TweenColor>(go, duration);
    // The start is read before playing begins, so the tween sets off from the colour the widget
    // has now, even halfway through another change.
    t->SetStartToCurrentValue();
    t->to = color;
    t->PlayPrepared();
    return t;
}

// ---- alpha -----------------------------------------------------------------------------------
void TweenAlpha::SetStartToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) from = w->alpha;
}
void TweenAlpha::SetEndToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) to = w->alpha;
}
void TweenAlpha::OnUpdate(float t, bool) {
    // Overshoot is cut off: from 0 to 1, a factor of 1.1 gives 1.1, which is stored as 1.
    if (auto* w = GetComponent<UIWidget>())
        w->alpha = std::clamp(LerpUnclamped(from, to, t), 0.0f, 1.0f);
}
TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
    auto* t = Prepare<TweenAlpha>(go, duration);
    t->SetStartToCurrentValue();
    t->to = alpha;
    t->PlayPrepared();
    return t;
}

// ---- fill ------------------------------------------------------------------------------------
void TweenFill::SetStartToCurrentValue() {
    if (auto* f = GetComponent<UIFilledSprite>()) from = f->fillAmount;
}
void TweenFill::SetEndToCurrentValue() {
    if (auto* f = GetComponent<UIFilledSprite>()) to = f->fillAmount;
}
void TweenFill::OnUpdate(float t, bool) {
    // SetFillAmount clamps to 0..1, so overshoot needs no limit here.
    if (auto* f = GetComponent<UIFilledSprite>()) f->SetFillAmount(LerpUnclamped(from, to, t));
}
TweenFill* TweenFill::Begin(GameObject* go, float duration, float fillAmount) {
    auto* t = Prepare<TweenFill>(go, duration);
    t->SetStartToCurrentValue();
    t->to = fillAmount;
    t->PlayPrepared();
    return t;
}

// ---- width and height ------------------------------------------------------------------------
void TweenWidth::SetStartToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) from = w->width;
}
void TweenWidth::SetEndToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) to = w->width;
}
void TweenWidth::OnUpdate(float t, bool) {
    // Only the lower end is limited. Shrinking from 100 to 0 at a factor of 1.1 would give -10 and
    // is held at 0, while growing from 0 to 100 may pass through 110.
    if (auto* w = GetComponent<UIWidget>()) w->width = std::max(0.0f, LerpUnclamped(from, to, t));
}
TweenWidth* TweenWidth::Begin(GameObject* go, float duration, float width) {
    auto* t = Prepare<TweenWidth>(go, duration);
    t->SetStartToCurrentValue();
    t->to = width;
    t->PlayPrepared();
    return t;
}

void TweenHeight::SetStartToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) from = w->height;
}
void TweenHeight::SetEndToCurrentValue() {
    if (auto* w = GetComponent<UIWidget>()) to = w->height;
}
void TweenHeight::OnUpdate(float t, bool) {
    // Same limit as for width: never negative, but free to overshoot upwards.
    if (auto* w = GetComponent<UIWidget>()) w->height = std::max(0.0f, LerpUnclamped(from, to, t));
}
TweenHeight* TweenHeight::Begin(GameObject* go, float duration, float height) {
    auto* t = Prepare<TweenHeight>(go, duration);
    t->SetStartToCurrentValue();
    t->to = height;
    t->PlayPrepared();
    return t;
}

}  // namespace crashlab
