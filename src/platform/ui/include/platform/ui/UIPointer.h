#pragma once
// What UI components receive from a UIRoot: pointer presses, clicks, hovers, drags, wheel steps
// and, for the focused one, typed text and editing keys.
//
// A component takes part by also deriving from UIPointerHandler (Behaviours may derive from both).
// The root hit-tests the topmost widget under the pointer, then hands the event to the nearest
// object at or above it that carries a handler: a label inside a button presses the button.
// A drag goes to the nearest object, from the pressed one upwards, whose handler accepts it in
// OnBeginDrag, so a drag that starts on a button inside a scroll view scrolls the list and the
// button's press is cancelled without a click.
#include <string_view>

#include "platform/core/Math.h"

namespace crashlab {

class UIRoot;

struct UIPointerEvent {
    UIRoot* root = nullptr;
    int pointerId = 0;
    Vector2 screenPosition{};  // pixels, y down
    Vector2 position{};        // UI units of the root, y up, origin at the screen centre
    Vector2 delta{};           // UI units moved since the previous event of this pointer
    Vector2 pressPosition{};   // UI units where the press began
    Vector2 wheel{};           // wheel steps, y > 0 away from the user
};

enum class UIKey { Backspace, Enter, Escape };

class UIPointerHandler {
  public:
    virtual ~UIPointerHandler() = default;

    virtual void OnPointerEnter(const UIPointerEvent&) {}
    virtual void OnPointerExit(const UIPointerEvent&) {}
    // down = true when pressed; false when released or when a drag elsewhere took the pointer.
    virtual void OnPress(bool /*down*/, const UIPointerEvent&) {}
    // Released over the pressed object without a drag having started.
    virtual void OnClick(const UIPointerEvent&) {}
    // Return true to take the drag; the default leaves it to the objects above.
    virtual bool OnBeginDrag(const UIPointerEvent&) { return false; }
    virtual void OnDrag(const UIPointerEvent&) {}
    virtual void OnEndDrag(const UIPointerEvent&) {}
    // Return true when the wheel was used; otherwise it goes on to the objects above.
    virtual bool OnScroll(const UIPointerEvent&) { return false; }
};

// The focused receiver of typed text (an input field).
class UITextReceiver {
  public:
    virtual ~UITextReceiver() = default;
    virtual void OnFocusChanged(bool focused) = 0;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(UIKey key) = 0;
};

}  // namespace crashlab
