#pragma once
// Lays marked-up text out in lines: breaks where Unicode allows a line break (ICU's line break
// rules, so spaces, hyphens and CJK all behave), wraps to a width, splits a word wider than the
// line between characters (grapheme clusters, never inside one), and keeps every coloured run
// with its position on its line.
#include <string>
#include <vector>

#include "platform/ui/UITextMarkup.h"
#include "platform/ui/UITextMetrics.h"

namespace crashlab {

struct UIPlacedRun {
    std::string text;
    Color color;
    float x = 0;  // from the start of the line
    float width = 0;
};

struct UITextLine {
    std::vector<UIPlacedRun> runs;
    float width = 0;
    float top = 0;     // distance from the top of the block down to the top of this line
    size_t begin = 0;  // byte range of the plain text, without the trailing spaces and break
    size_t end = 0;
};

struct UITextBlock {
    std::vector<UITextLine> lines;
    float width = 0;   // the widest line
    float height = 0;  // lines × line height plus the spacing between them
    float lineHeight = 0;
};

struct UITextStyle {
    float fontSize = 24;
    bool bold = false;
    float maxWidth = 0;  // 0 or less: no wrapping, lines break only at newlines
    float spacingY = 0;  // extra space between lines
};

UITextBlock LayoutText(const UIRichText& text, const UITextStyle& style,
                       const UITextMetrics& metrics);

}  // namespace crashlab
