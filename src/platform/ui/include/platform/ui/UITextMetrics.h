#pragma once
// How wide text is, for label layout. Layout asks through this interface so that it needs no
// window and no font: tests and headless runs use the fixed metrics below; the UI draw pass binds
// metrics from the font renderer, so wrapping matches what is drawn.
#include <memory>
#include <string_view>

namespace crashlab {

class UITextMetrics {
  public:
    virtual ~UITextMetrics() = default;
    // Advance width of one line of UTF-8 text in UI units, for a font size in UI units.
    virtual float Width(std::string_view utf8, float fontSize, bool bold) const = 0;
    // Distance from the top of one line to the top of the next.
    virtual float LineHeight(float fontSize, bool bold) const = 0;
};

// Every code point 0.5 em wide (0.6 em bold), lines 1.25 em apart: exact, predictable numbers.
class UIFixedTextMetrics final : public UITextMetrics {
  public:
    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;
};

namespace UITextMeasure {
// The metrics labels measure with; UIFixedTextMetrics until others are bound.
const UITextMetrics& Metrics();
// Binds metrics (nullptr restores the fixed ones). Labels lay themselves out again.
void SetMetrics(std::shared_ptr<const UITextMetrics> metrics);
// Changes whenever other metrics are bound, so cached layouts know they are stale.
unsigned Generation();
// True while the fixed metrics are in use (nothing else bound, or binding reset).
bool UsingFixedMetrics();
}  // namespace UITextMeasure

}  // namespace crashlab
