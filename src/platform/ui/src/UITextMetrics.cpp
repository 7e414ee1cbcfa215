/*
 * Estimates text size from code point counts and font size alone, and holds the one shared metrics
 * object that stands in for this estimate once set. Every SetMetrics call raises the generation,
 * so a caller that keeps measurements can compare generations to notice a swap.
 */
#include "platform/ui/UITextMetrics.h"

#include "platform/text/Unicode.h"

namespace crashlab {

float UIFixedTextMetrics::Width(std::string_view utf8, float fontSize, bool bold) const {
    size_t codePoints = 0;
    ForEachCodePoint(utf8, [&](const DecodedCodePoint&) { ++codePoints; });
    return static_cast<float>(codePoints) * fontSize * (bold ? 0.6f : 0.5f);
}

float UIFixedTextMetrics::LineHeight(float fontSize, bool /*bold*/) const {
    return fontSize * 1.25f;
}

namespace {
struct Binding {
    std::shared_ptr<const UITextMetrics> metrics = std::make_shared<UIFixedTextMetrics>();
    unsigned generation = 0;
    bool fixed = true;
};
Binding& Bound() {
    static Binding binding;
    return binding;
}
}  // namespace

const UITextMetrics& UITextMeasure::Metrics() {
    return *Bound().metrics;
}

void UITextMeasure::SetMetrics(std::shared_ptr<const UITextMetrics> metrics) {
    Binding& b = Bound();
    // Tested before the next line, where the move leaves the parameter empty.
    b.fixed = metrics == nullptr;
    b.metrics = metrics ? std::move(metrics) : std::make_shared<UIFixedTextMetrics>();
    ++b.generation;
}

unsigned UITextMeasure::Generation() {
    return Bound().generation;
}

bool UITextMeasure::UsingFixedMetrics() {
    return Bound().fixed;
}

}  // namespace crashlab
