#pragma once
// A one-line text field on an object with a widget, showing its value through a label. A press
// on it takes the keyboard focus; typed UTF-8 text is appended (control characters and invalid
// sequences are dropped, the length is capped in code points), Backspace removes the last code
// point, Enter submits and drops the focus, Escape drops it. While empty and unfocused the label
// shows the placeholder. The label never reads colour tags from the value: it is the player's
// own text.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UIPointer.h"

namespace crashlab {

class UILabel;

class UIInput : public Behaviour, public UIPointerHandler, public UITextReceiver {
  public:
    Ref<UILabel> label;       // where the value shows
    std::string placeholder;  // shown while empty and unfocused
    Color placeholderColor{0.55f, 0.55f, 0.6f, 1};
    int characterLimit = 0;  // code points; 0 = no limit
    // Asked for each typed code point; false drops it. Empty = everything printable.
    std::function<bool(char32_t)> acceptCharacter;

    Event<const std::string&> onChange;  // after every change of the value
    Event<const std::string&> onSubmit;  // Enter

    const std::string& value() const { return value_; }
    // Sets the value (capped to the limit); raises onChange when it differs.
    void SetValue(std::string value);
    bool isFocused() const { return focused_; }
    void Focus();
    void Blur();

    // Shows the value or the placeholder on the label.
    void UpdateLabel();

    // UIPointerHandler
    void OnPress(bool down, const UIPointerEvent& e) override;
    // UITextReceiver
    void OnFocusChanged(bool focused) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(UIKey key) override;

    void Start() override { UpdateLabel(); }
    void OnDisable() override { Blur(); }

  private:
    std::string Capped(std::string_view text) const;

    std::string value_;
    bool focused_ = false;
    bool labelColorKnown_ = false;
    Color labelColor_{};
};

}  // namespace crashlab
