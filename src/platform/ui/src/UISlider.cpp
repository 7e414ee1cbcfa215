/*
 * Turns presses and drags along a track into a value from 0 to 1. Pointer positions pass through
 * ValueAt into SetValue, which snaps the value, redraws the bar and thumb, and then raises
 * onChange if the value differs.
 */
#include "platform/ui/UISlider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILayout.h"

namespace crashlab {

float UISlider::Snapped(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    // The step count includes both ends: 5 steps make 4 intervals, so 0.3 becomes round(1.2) / 4 =
    // 0.25. Below 2 the value is continuous, which also avoids dividing by zero.
    if (numberOfSteps >= 2) {
        float stops = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * stops) / stops;
    }
    return v;
}

void UISlider::SetValue(float v) {
    v = Snapped(v);
    bool changed = v != value_;
    value_ = v;
    // Redraws even for an unchanged value, so a new direction or a resized track takes effect.
    UpdateVisuals();
    if (changed) onChange.Invoke(value_);
}

// May return less than 0 or more than 1 when the pointer leaves the track; Snapped clamps it
// later.
float UISlider::ValueAt(Vector2 rootPoint) const {
    UIFrame f = UILayout::Resolve(transform());
    Vector2 local = f.toRoot.Inverse().Apply(rootPoint);
    if (direction == UISliderDirection::LeftToRight)
        return f.rect.width() > 0 ? (local.x - f.rect.xMin) / f.rect.width() : 0;
    return f.rect.height() > 0 ? (local.y - f.rect.yMin) / f.rect.height() : 0;
}

void UISlider::UpdateVisuals() {
    if (UIFilledSprite* bar = foreground.get()) {
        bar->fillDirection = direction == UISliderDirection::LeftToRight
                                 ? UIFillDirection::Horizontal
                                 : UIFillDirection::Vertical;
        bar->SetFillAmount(value_);
    }
    GameObject* knob = thumb.get();
    if (!knob) return;
    UIRect track = UILayout::Resolve(transform()).rect;
    Vector2 at = direction == UISliderDirection::LeftToRight
                     ? Vector2{track.xMin + track.width() * value_, track.center().y}
                     : Vector2{track.center().x, track.yMin + track.height() * value_};
    // A direct child already shares the slider's space, so only the child offset has to come off.
    if (knob->transform().parent() == &transform()) {
        UILayout::PlaceCenter(knob->transform(), at - UILayout::ChildOffsetOf(*gameObject()));
    } else {
        // A thumb elsewhere in the tree: place it through root space.
        UIFrame own = UILayout::Resolve(transform());
        Transform* parent = knob->transform().parent();
        if (!parent) return;
        Vector2 inParent = UILayout::Resolve(*parent).toRoot.Inverse().Apply(own.toRoot.Apply(at)) -
                           UILayout::ChildOffsetOf(*parent->gameObject());
        UILayout::PlaceCenter(knob->transform(), inParent);
    }
}

void UISlider::OnPress(bool down, const UIPointerEvent& e) {
    if (down && isActiveAndEnabled()) SetValue(ValueAt(e.position));
}

bool UISlider::OnBeginDrag(const UIPointerEvent&) {
    dragging_ = true;
    return true;
}

void UISlider::OnDrag(const UIPointerEvent& e) {
    if (dragging_) SetValue(ValueAt(e.position));
}

void UISlider::OnEndDrag(const UIPointerEvent& e) {
    if (!dragging_) return;
    // Set before dragging_ clears, so onChange handlers run while the drag still counts as active.
    SetValue(ValueAt(e.position));
    dragging_ = false;
}

}  // namespace crashlab
