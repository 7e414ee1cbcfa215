/*
 * Turns text with colour tags into plain text plus spans that say which bytes have which colour,
 * and escapes text so that it shows literally. The parser keeps a stack of colours, and the top
 * one colours whatever is appended next.
 */
#include "platform/ui/UITextMarkup.h"

#include <optional>

namespace crashlab {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// "[RRGGBB]" at `at`, as a colour with the given alpha.
std::optional<Color> ColorTagAt(std::string_view text, size_t at, float alpha) {
    // The length test comes first, so the indexing after it stays inside the text.
    if (at + 8 > text.size() || text[at] != '[' || text[at + 7] != ']') return std::nullopt;
    int value[6];
    for (int i = 0; i < 6; ++i) {
        auto d = HexDigit(text[at + 1 + i]);
        if (!d) return std::nullopt;
        value[i] = *d;
    }
    // "[FF8000]" gives red 255 / 255 = 1, green 128 / 255, about 0.5, and blue 0.
    return Color{(value[0] * 16 + value[1]) / 255.0f, (value[2] * 16 + value[3]) / 255.0f,
                 (value[4] * 16 + value[5]) / 255.0f, alpha};
}

}  // namespace

std::vector<UITextRun> UIRichText::Runs() const {
    std::vector<UITextRun> runs;
    for (const Span& s : spans) runs.push_back({plain.substr(s.begin, s.end - s.begin), s.color});
    return runs;
}

UIRichText ParseColorMarkup(std::string_view text, Color baseColor, bool markup) {
    UIRichText out;
    std::vector<Color> stack{baseColor};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Color& c = stack.back();
        // A new span starts only when the colour changes, so neighbouring pieces of one colour
        // share a span and the spans cover the plain text without gaps.
        if (out.spans.empty() || !(out.spans.back().color == c))
            out.spans.push_back({out.plain.size(), out.plain.size(), c});
        out.plain.append(piece);
        out.spans.back().end = out.plain.size();
    };
    if (!markup) {
        append(text);
        return out;
    }
    size_t literalStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        if (auto c = ColorTagAt(text, i, baseColor.a)) {
            append(text.substr(literalStart, i - literalStart));
            stack.push_back(*c);
            i += 8;
        } else if (text.compare(i, 3, "[-]") == 0) {
            append(text.substr(literalStart, i - literalStart));
            // The base colour stays at the bottom, so a surplus "[-]" is swallowed without effect.
            if (stack.size() > 1) stack.pop_back();
            i += 3;
        } else if (text.compare(i, 3, "[[]") == 0) {
            append(text.substr(literalStart, i - literalStart));
            // "[[]FF0000]" therefore shows as "[FF0000]" instead of changing the colour.
            append("[");
            i += 3;
        } else {
            // A bracket that starts no known tag stays in the pending literal text, as
            // literalStart does not move.
            ++i;
            continue;
        }
        literalStart = i;
    }
    append(text.substr(literalStart));
    return out;
}

// Only the opening bracket needs escaping, since tags start with it: "a[b" becomes "a[[]b", which
// ParseColorMarkup turns back into "a[b".
std::string EscapeColorMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[')
            out += "[[]";
        else
            out += c;
    }
    return out;
}

}  // namespace crashlab
