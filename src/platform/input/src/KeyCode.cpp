/*
 * Translates between key codes and their text names, using one constant table for both directions.
 * KeyName searches it by code and KeyCodeFromName by name, ignoring case, so a name from the first
 * always leads back to its key through the second. Both scan from the top and report a miss with
 * an empty result, not an error.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <utility>

namespace crashlab {

namespace {

using Entry = std::pair<KeyCode, std::string_view>;

// The spelling here is what KeyName returns. A code without a row has no name and cannot be
// reached by name, so a new key needs a row. Codes and names must stay unique, because both
// lookups stop at the first match and would never reach a second one. The array takes its length
// from the list.
constexpr auto kNames = std::to_array<Entry>({
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Space, "Space"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::PrintScreen, "PrintScreen"},
    {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::End, "End"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::NumLock, "NumLock"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::LeftMeta, "LeftMeta"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::RightMeta, "RightMeta"},
});

// Folds only the letters A to Z, whatever the locale; other bytes must match exactly. 'Q' lies 16
// after 'A', so it becomes the letter 16 after 'a', which is 'q'.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Also keeps b[i] within range in the loop, which counts by the length of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// The view refers to a string literal in the table, so it stays valid for the whole run. A key
// without a row gives an empty view.
std::string_view KeyName(KeyCode key) {
    for (const auto& [code, name] : kNames)
        if (code == key) return name;
    return {};
}

// The whole name has to match, with no trimming or short forms: "alpha1" finds Alpha1, while "1"
// and "" find nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const auto& [code, known] : kNames)
        if (SameIgnoringCase(known, name)) return code;
    return std::nullopt;
}

}  // namespace crashlab
