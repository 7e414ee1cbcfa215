#include "ui/HoldButton.h"

namespace crashlab {

void HoldButton::OnPress(bool down, const UIPointerEvent&) {
    if (down == held_) return;
    held_ = down;
    if (down && onDown) onDown();
    if (!down && onUp) onUp();
}

// A button hidden while held lets go without launching: the state that hid it has moved on.
void HoldButton::OnDisable() {
    held_ = false;
}

}  // namespace crashlab
