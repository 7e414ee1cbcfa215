/*
 * Lays out a label's marked-up text and answers how large it is and where its lines sit. Size
 * queries and drawing queries go through one cached layout, which is redone when the text, a style
 * field, the box or the text metrics change. ResolveSize picks the measuring box from the overflow
 * mode and Layout makes the same choice, so a resizing label can be measured and drawn from one
 * block. Line positions then follow from that block and the alignment, in local space with y
 * pointing up.
 */
#include "platform/ui/UILabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {

void UILabel::SetFontSize(float size) {
    if (size < kMinFontSize) {
        Log::Warning("UI: label '" + name() + "' asked for font size " + std::to_string(size) +
                     ", below the minimum " + std::to_string(kMinFontSize) + "; using the minimum");
        size = kMinFontSize;
    }
    fontSize_ = size;
}

std::vector<UITextRun> UILabel::runs() const {
    return ParseColorMarkup(text_, color, supportEncoding).Runs();
}

std::string UILabel::plainText() const {
    return ParseColorMarkup(text_, color, supportEncoding).plain;
}

// Returns a reference into the single cache slot, so a later call with other inputs overwrites the
// block an earlier caller still holds. An input that affects the result must appear both in the
// comparison and in the copies below, or a stale layout would be returned.
const UILabel::Cache& UILabel::LayoutFor(Vector2 box) const {
    Cache& c = cache_;
    if (c.valid && c.text == text_ && c.supportEncoding == supportEncoding && c.color == color &&
        c.fontSize == fontSize_ && c.bold == bold && c.wrap == wrap && c.overflow == overflow &&
        c.spacingY == spacingY && c.box == box &&
        c.metricsGeneration == UITextMeasure::Generation())
        return c;
    c.text = text_;
    c.supportEncoding = supportEncoding;
    c.color = color;
    c.fontSize = fontSize_;
    c.bold = bold;
    c.wrap = wrap;
    c.overflow = overflow;
    c.spacingY = spacingY;
    c.box = box;
    c.metricsGeneration = UITextMeasure::Generation();
    c.valid = true;

    UIRichText rich = ParseColorMarkup(text_, color, supportEncoding);
    const UITextMetrics& metrics = UITextMeasure::Metrics();
    UITextStyle style;
    style.bold = bold;
    style.spacingY = spacingY;
    // A maxWidth of 0 stands for no wrapping, so a wrapping box counts as at least 1 unit wide; a
    // box of width 0 would otherwise switch wrapping off.
    style.maxWidth = wrap && overflow != UIOverflow::ResizeFreely ? std::max(box.x, 1.0f) : 0;
    style.fontSize = std::max(fontSize_, kMinFontSize);
    c.block = LayoutText(rich, style, metrics);
    if (overflow == UIOverflow::Shrink) {
        auto fits = [&](const UITextBlock& b) {
            return b.height <= box.y + 1e-3f && b.width <= box.x + 1e-3f;
        };
        // Lays the text out again at each smaller size until it fits or the minimum is reached,
        // where it may still overflow. From 20.5 the sizes tried are 19.5, 18.5 and so on.
        while (!fits(c.block) && style.fontSize > kMinFontSize) {
            style.fontSize = std::max(kMinFontSize, style.fontSize - 1);
            c.block = LayoutText(rich, style, metrics);
        }
    } else if (overflow == UIOverflow::Clamp) {
        while (!c.block.lines.empty() &&
               c.block.lines.back().top + c.block.lineHeight > box.y + 1e-3f)
            c.block.lines.pop_back();
        c.block.height = c.block.lines.empty() ? 0 : c.block.lines.back().top + c.block.lineHeight;
        // The widest line may be among those dropped, so the width is taken again from the rest.
        c.block.width = 0;
        for (const UITextLine& l : c.block.lines) c.block.width = std::max(c.block.width, l.width);
    }
    c.usedFontSize = style.fontSize;
    return c;
}

Vector2 UILabel::ResolveSize(Vector2 fromAnchors) const {
    switch (overflow) {
        case UIOverflow::ResizeHeight:
            return {fromAnchors.x, LayoutFor({fromAnchors.x, 0}).block.height};
        case UIOverflow::ResizeFreely: {
            const UITextBlock& b = LayoutFor({0, 0}).block;
            return {b.width, b.height};
        }
        default:
            return fromAnchors;
    }
}

const UITextBlock& UILabel::Layout() const {
    Vector2 box = size();
    // The resizing modes measured for a box of their own; reuse that layout.
    if (overflow == UIOverflow::ResizeHeight) return LayoutFor({box.x, 0}).block;
    if (overflow == UIOverflow::ResizeFreely) return LayoutFor({0, 0}).block;
    return LayoutFor(box).block;
}

float UILabel::effectiveFontSize() const {
    // Called for its effect on the cache: usedFontSize is current only after a layout.
    Layout();
    return cache_.usedFontSize;
}

Vector2 UILabel::LineOrigin(const UITextLine& line) const {
    UIRect r = localRect();
    const UITextBlock& block = Layout();
    float ax = alignment == UITextAlign::Left ? 0 : alignment == UITextAlign::Center ? 0.5f : 1;
    float ay = verticalAlignment == UITextVAlign::Top      ? 0
               : verticalAlignment == UITextVAlign::Middle ? 0.5f
                                                           : 1;
    // For a rectangle from -50 to 50 and a block 40 high, Middle gives 50 - 60 * 0.5 = 20. A
    // line's top counts downward from there, so it is subtracted.
    float blockTop = r.yMax - (r.height() - block.height) * ay;
    return {r.xMin + (r.width() - line.width) * ax, blockTop - line.top};
}

Vector2 UILabel::EndOfText() const {
    const UITextBlock& block = Layout();
    if (block.lines.empty()) {
        UIRect r = localRect();
        float ax = alignment == UITextAlign::Left ? 0 : alignment == UITextAlign::Center ? 0.5f : 1;
        return {r.xMin + r.width() * ax, r.center().y};
    }
    const UITextLine& last = block.lines.back();
    Vector2 o = LineOrigin(last);
    return {o.x + last.width, o.y - block.lineHeight / 2};
}

}  // namespace crashlab
