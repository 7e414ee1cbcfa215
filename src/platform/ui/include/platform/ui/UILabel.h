#pragma once
// A widget that shows text: UTF-8, a font size in UI units (never below 18, so every text stays
// readable at the reference resolution), bold, alignment, wrapping to the widget's width and a
// choice of what happens to text that does not fit. Colour tags "[RRGGBB]" ... "[-]" colour parts
// of it unless `supportEncoding` is off, which is how text from other players is shown.
#include <string>

#include "platform/ui/UITextLayout.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

class ComponentRegistry;

enum class UITextAlign { Left, Center, Right };
enum class UITextVAlign { Top, Middle, Bottom };

enum class UIOverflow {
    Overflow,      // lines run past the rectangle
    Clamp,         // lines that do not fit in the height are dropped
    Shrink,        // the font shrinks (to 18 at most) until the text fits
    ResizeHeight,  // the height grows or shrinks to the wrapped text
    ResizeFreely,  // no wrapping; the rectangle takes the size of the text
};

class UILabel : public UIWidget {
  public:
    static constexpr float kMinFontSize = 18;

    bool bold = false;
    UITextAlign alignment = UITextAlign::Center;
    UITextVAlign verticalAlignment = UITextVAlign::Middle;
    bool wrap = true;
    UIOverflow overflow = UIOverflow::Overflow;
    float spacingY = 0;
    // Colour tags are read; off for text that came from other players (tags show literally).
    bool supportEncoding = true;

    // The text exactly as set, tags included.
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    // Sizes below the minimum are raised to it, with a warning naming the label.
    void SetFontSize(float size);

    // The text as shown: tags removed (when read), split into coloured runs.
    std::vector<UITextRun> runs() const;
    std::string plainText() const;

    // The lines as laid out in the current rectangle, and where they go.
    const UITextBlock& Layout() const;
    // The size used after shrinking.
    float effectiveFontSize() const;
    // Top-left corner of a line of Layout(), in this widget's own space.
    Vector2 LineOrigin(const UITextLine& line) const;
    // Just after the last character, at the middle of the last line: where a caret goes.
    Vector2 EndOfText() const;

    Vector2 ResolveSize(Vector2 fromAnchors) const override;

  private:
    friend void RegisterUIComponents(ComponentRegistry& registry);
    struct Cache {
        std::string text;
        bool supportEncoding = true;
        Color color;
        float fontSize = 0;
        bool bold = false;
        bool wrap = true;
        UIOverflow overflow = UIOverflow::Overflow;
        float spacingY = 0;
        Vector2 box{-1, -1};
        unsigned metricsGeneration = 0;
        bool valid = false;
        float usedFontSize = 0;
        UITextBlock block;
    };
    const Cache& LayoutFor(Vector2 box) const;

    std::string text_;
    float fontSize_ = 24;
    mutable Cache cache_;
};

}  // namespace crashlab
