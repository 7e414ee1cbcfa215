/*
 * Breaks styled text into lines that fit a width and places coloured runs on them. Boundaries asks
 * ICU where a line may break, Breaker packs those segments into lines as byte ranges, and
 * LayoutText measures the ranges and cuts the colour spans to them. Offsets are UTF-8 bytes into
 * the plain text throughout.
 */
#include "platform/ui/UITextLayout.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>
#include <string_view>

#include "platform/core/Log.h"

namespace crashlab {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

// Opening a break iterator loads ICU's rules; one of each kind is kept for the program.
UBreakIterator* SharedIterator(UBreakIteratorType type) {
    static BreakIterator line, character;
    BreakIterator& slot = type == UBRK_LINE ? line : character;
    // A failed open leaves the slot empty, so the next call tries again.
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(ubrk_open(type, "", nullptr, 0, &status));
        if (U_FAILURE(status)) {
            Log::Error(std::string("UI text: no ICU break iterator: ") + u_errorName(status));
            slot.reset();
        }
    }
    return slot.get();
}

// Marks the end of a segment: `at` is the offset just past it, with any spaces or newline
// included.
struct Boundary {
    size_t at;
    bool hard;  // a mandatory break (newline)
};

// Break opportunities in UTF-8 text, as byte offsets after 0, ending with text.size().
std::vector<Boundary> Boundaries(std::string_view text, UBreakIteratorType type) {
    std::vector<Boundary> out;
    UBreakIterator* it = SharedIterator(type);
    UErrorCode status = U_ZERO_ERROR;
    UText* ut =
        it ? utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status)
           : nullptr;
    if (it && U_SUCCESS(status)) ubrk_setUText(it, ut, &status);
    if (!it || U_FAILURE(status)) {
        // Without ICU, break after newlines only.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') out.push_back({i + 1, true});
        if (out.empty() || out.back().at != text.size()) out.push_back({text.size(), false});
        if (ut) utext_close(ut);
        return out;
    }
    // Over a UTF-8 UText, ICU reports positions in bytes, so they can index the string directly.
    for (int32_t b = ubrk_next(it); b != UBRK_DONE; b = ubrk_next(it)) {
        bool hard = type == UBRK_LINE && ubrk_getRuleStatus(it) >= UBRK_LINE_HARD;
        out.push_back({static_cast<size_t>(b), hard});
    }
    // Detach the iterator from the text before the text goes away.
    ubrk_setText(it, nullptr, 0, &status);
    utext_close(ut);
    // Callers rely on the last boundary being the end of the text; empty text gives a single
    // boundary at 0.
    if (out.empty() || out.back().at != text.size()) out.push_back({text.size(), false});
    return out;
}

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t TrimEnd(std::string_view text, size_t begin, size_t end) {
    while (end > begin && IsTrailingSpace(text[end - 1])) --end;
    return end;
}

// Keeps references to the text, style and metrics, so they must outlive it. Lines() moves its
// result out and is meant for one call per object.
class Breaker {
  public:
    Breaker(const UIRichText& text, const UITextStyle& style, const UITextMetrics& metrics)
        : plain_(text.plain), style_(style), metrics_(metrics) {}

    // Fills lines greedily: lineStart to lineEnd is what has been accepted, and segStart is where
    // the segment being tried begins. With one unit per character and a width of 5, "aa bb cc"
    // breaks at 3, 6 and 8; the third segment does not fit, so "aa bb" is emitted and "cc" starts
    // the next line.
    std::vector<std::pair<size_t, size_t>> Lines() {
        std::vector<Boundary> breaks = Boundaries(plain_, UBRK_LINE);
        size_t lineStart = 0, lineEnd = 0, segStart = 0;
        bool lastWasHard = false;
        for (const Boundary& b : breaks) {
            size_t segEnd = b.at;
            if (lineEnd > lineStart && !Fits(lineStart, segEnd)) {
                Emit(lineStart, lineEnd);
                lineStart = segStart;
            }
            // A single word wider than the line is split between characters.
            while (!Fits(lineStart, segEnd)) {
                // The cut lies at least one character ahead, so this loop ends even when a single
                // character is too wide.
                size_t cut = LongestFittingPrefix(lineStart, segEnd);
                Emit(lineStart, cut);
                lineStart = cut;
            }
            lineEnd = segEnd;
            segStart = segEnd;
            lastWasHard = b.hard;
            if (b.hard) {
                Emit(lineStart, segEnd);
                lineStart = lineEnd = segEnd;
            }
        }
        // Text ending in a newline gets an empty last line, so "a\n" makes two lines, while empty
        // text makes none.
        if (lineStart < plain_.size() || lastWasHard) Emit(lineStart, plain_.size());
        return std::move(lines_);
    }

  private:
    float Measure(size_t begin, size_t end) const {
        return metrics_.Width(std::string_view(plain_).substr(begin, end - begin), style_.fontSize,
                              style_.bold);
    }
    bool Fits(size_t begin, size_t end) const {
        // With no width limit, lines end only at hard breaks.
        if (style_.maxWidth <= 0) return true;
        // Trailing spaces may hang past the edge, so they never push a word to the next line.
        size_t trimmed = TrimEnd(plain_, begin, end);
        return Measure(begin, trimmed) <= style_.maxWidth + 1e-3f;
    }
    // The longest run of whole characters from `begin` that fits, at least one character.
    size_t LongestFittingPrefix(size_t begin, size_t end) const {
        std::string_view piece = std::string_view(plain_).substr(begin, end - begin);
        size_t best = 0;
        for (const Boundary& c : Boundaries(piece, UBRK_CHARACTER)) {
            // The first character is taken without a test, to guarantee progress. Boundaries here
            // count from the start of the piece, hence the added begin.
            if (best != 0 && !Fits(begin, begin + c.at)) break;
            best = c.at;
        }
        return begin + best;
    }
    void Emit(size_t begin, size_t end) { lines_.push_back({begin, TrimEnd(plain_, begin, end)}); }

    const std::string& plain_;
    const UITextStyle& style_;
    const UITextMetrics& metrics_;
    std::vector<std::pair<size_t, size_t>> lines_;
};

}  // namespace

UITextBlock LayoutText(const UIRichText& text, const UITextStyle& style,
                       const UITextMetrics& metrics) {
    UITextBlock block;
    block.lineHeight = metrics.LineHeight(style.fontSize, style.bold);
    std::string_view plain = text.plain;
    auto width = [&](size_t begin, size_t end) {
        return metrics.Width(plain.substr(begin, end - begin), style.fontSize, style.bold);
    };
    float top = 0;
    // Lines() returns by value, so the pairs outlive the temporary Breaker during the loop.
    for (auto [begin, end] : Breaker(text, style, metrics).Lines()) {
        UITextLine line;
        line.begin = begin;
        line.end = end;
        line.top = top;
        line.width = width(begin, end);
        for (const UIRichText::Span& s : text.spans) {
            // Clips the span to the line: a span of 3 to 7 on a line of 5 to 10 gives a run of 5
            // to 7. Its x is the measured width of the text before it on that line.
            size_t b = std::max(s.begin, begin), e = std::min(s.end, end);
            if (b >= e) continue;
            line.runs.push_back(
                {std::string(plain.substr(b, e - b)), s.color, width(begin, b), width(b, e)});
        }
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
        top += block.lineHeight + style.spacingY;
    }
    // Spacing goes between lines only: 3 lines of 20 with spacing 4 make 68. The empty case is
    // apart because size() - 1 would wrap round.
    block.height = block.lines.empty() ? 0
                                       : block.lines.size() * block.lineHeight +
                                             (block.lines.size() - 1) * style.spacingY;
    return block;
}

}  // namespace crashlab
