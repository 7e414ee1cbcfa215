#pragma once
// Colour tags inside label text: "[RRGGBB]" (six hex digits, either case) switches to that
// colour and "[-]" returns to the colour before it. Tags nest as a stack; a "[-]" with nothing
// left to pop keeps the base colour and is still consumed. Anything else in brackets, such as
// "[12345]", "[GGGGGG]" or "[b]", is ordinary text; "[[]" is a literal "[".
//
// Text from other players is shown with markup off, so a name like "[FF0000]Admin" appears
// exactly as typed and cannot recolour someone else's screen.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace crashlab {

struct UITextRun {
    std::string text;  // UTF-8, tags removed
    Color color;
    bool operator==(const UITextRun&) const = default;
};

struct UIRichText {
    std::string plain;  // the visible text: every run's text in order
    // Byte ranges of `plain` with one colour each, in order, covering it without gaps.
    struct Span {
        size_t begin, end;
        Color color;
    };
    std::vector<Span> spans;

    std::vector<UITextRun> Runs() const;
};

// Splits `text` into coloured runs starting from `baseColor`; adjacent text of one colour is one
// run. The alpha of every run is the base colour's. With markup off the whole text is one run.
UIRichText ParseColorMarkup(std::string_view text, Color baseColor, bool markup = true);

// Makes `text` show literally inside marked-up text: each "[" becomes "[[]", which the parser
// shows as one "[". For a remote name inside an authored, coloured sentence; a label that shows
// only remote text turns markup off instead.
std::string EscapeColorMarkup(std::string_view text);

}  // namespace crashlab
