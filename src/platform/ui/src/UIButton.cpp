/*
 * Keeps a button's enabled, pressed and hovered state, derives its scale and tint from that, and
 * runs the click callbacks. Both SetIsEnabled(false) and OnDisable drop the press, so a button
 * does not come back looking held down.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/GameObject.h"

namespace crashlab {

void UIButton::SetIsEnabled(bool value) {
    isEnabled_ = value;
    if (!value) pressed_ = false;
}

bool UIButton::Click() {
    if (!isEnabled_ || !isActiveAndEnabled()) return false;
    // A listener may destroy the button (a closing popup); the handler still runs.
    std::function<void()> handler = handler_;
    onClick.Invoke();
    if (handler) handler();
    return true;
}

void UIButton::OnPress(bool down, const UIPointerEvent&) {
    pressed_ = down && isEnabled_;
}

float UIButton::VisualScale() const {
    return pressed_ ? pressedScale : 1.0f;
}

Color UIButton::SubtreeTint() const {
    // The order ranks the states: disabled hides pressed, and pressed hides hovered.
    if (!isEnabled_) return disabledTint;
    if (pressed_) return pressedTint;
    if (hovered_) return hoverTint;
    return Color::white();
}

void UIButton::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

}  // namespace crashlab
