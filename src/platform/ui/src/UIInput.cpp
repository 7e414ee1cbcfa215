/*
 * Single text field that edits a UTF-8 value and shows it through a label. Typed text and
 * Backspace both end in SetValue, which applies the character limit, refreshes the label and
 * reports changes. Focus decides whether keys and text are taken, and whether an empty field shows
 * its placeholder.
 */
#include "platform/ui/UIInput.h"

#include "platform/core/GameObject.h"
#include "platform/text/Unicode.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRoot.h"

namespace crashlab {

namespace {
// Rejects the control characters, including tab, line breaks and delete.
bool Printable(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}
}  // namespace

std::string UIInput::Capped(std::string_view text) const {
    std::string out;
    size_t count = 0;
    ForEachCodePoint(text, [&](const DecodedCodePoint& cp) {
        // The limit counts code points, not bytes, so a two-byte letter uses up one. Malformed
        // bytes are dropped and do not count.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) return false;
        if (!cp.valid) return true;
        out.append(text.substr(cp.offset, cp.length));
        ++count;
        return true;
    });
    return out;
}

void UIInput::SetValue(std::string value) {
    std::string capped = Capped(value);
    // Typing into a full field ends here: the capped text equals the old value, so onChange stays
    // silent.
    if (capped == value_) {
        UpdateLabel();
        return;
    }
    value_ = std::move(capped);
    UpdateLabel();
    onChange.Invoke(value_);
}

void UIInput::Focus() {
    // Under a UIRoot the root manages focus; without one the field switches its own state.
    if (UIRoot* root = UILayout::FindRoot(transform()))
        root->SetFocus(this);
    else
        OnFocusChanged(true);
}

void UIInput::Blur() {
    UIRoot* root = UILayout::FindRoot(transform());
    if (root && root->focus() == this)
        root->SetFocus(nullptr);
    else if (focused_)
        OnFocusChanged(false);
}

void UIInput::UpdateLabel() {
    UILabel* l = label.get();
    if (!l) return;
    // The label's own colour is saved once, before the first write below, since later it may hold
    // placeholderColor.
    if (!labelColorKnown_) {
        labelColor_ = l->color;
        labelColorKnown_ = true;
    }
    l->supportEncoding = false;
    bool showPlaceholder = value_.empty() && !focused_;
    l->SetText(showPlaceholder ? placeholder : value_);
    l->color = showPlaceholder ? placeholderColor : labelColor_;
}

void UIInput::OnPress(bool down, const UIPointerEvent&) {
    if (down && isActiveAndEnabled()) Focus();
}

void UIInput::OnFocusChanged(bool focused) {
    focused_ = focused;
    UpdateLabel();
}

void UIInput::OnTextInput(std::string_view utf8) {
    if (!focused_ || !isActiveAndEnabled()) return;
    std::string added;
    ForEachCodePoint(utf8, [&](const DecodedCodePoint& cp) {
        if (!cp.valid || !Printable(cp.codePoint)) return;
        if (acceptCharacter && !acceptCharacter(cp.codePoint)) return;
        added.append(utf8.substr(cp.offset, cp.length));
    });
    // Accepted characters are added in one go, so a batch of text raises onChange at most once.
    if (!added.empty()) SetValue(value_ + added);
}

void UIInput::OnKey(UIKey key) {
    if (!focused_) return;
    switch (key) {
        case UIKey::Backspace: {
            if (value_.empty()) return;
            // Step back over continuation bytes to the start of the last code point.
            size_t cut = value_.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(value_[cut]) & 0xC0) == 0x80) --cut;
            // For "n" followed by a two-byte letter, cut moves from 2 to 1 and "n" remains.
            SetValue(value_.substr(0, cut));
            break;
        }
        case UIKey::Enter: {
            // Copied before Blur, so listeners get the text as it was when Enter was pressed.
            // Blurring first lets a listener call Focus again and keep it.
            std::string submitted = value_;
            Blur();
            onSubmit.Invoke(submitted);
            break;
        }
        case UIKey::Escape:
            Blur();
            break;
    }
}

}  // namespace crashlab
