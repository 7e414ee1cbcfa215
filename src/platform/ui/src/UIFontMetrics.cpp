#include "UIFontMetrics.h"

#include "platform/render/TextPainter.h"

namespace crashlab {

namespace {
// Fonts are sized in whole pixels; measuring four times larger keeps that rounding from
// distorting sizes given in fractional units.
constexpr float kOversample = 4;
}  // namespace

float UIFontMetrics::Width(std::string_view utf8, float fontSize, bool bold) const {
    return TextPainter::Measure(utf8, fontSize * kOversample, bold).x / kOversample;
}

float UIFontMetrics::LineHeight(float fontSize, bool bold) const {
    return TextPainter::LineHeight(fontSize * kOversample, bold) / kOversample;
}

}  // namespace crashlab
