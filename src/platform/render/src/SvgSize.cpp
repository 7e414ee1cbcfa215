#include "SvgSize.h"

#include <charconv>
#include <cmath>

namespace crashlab {
namespace {

constexpr float kDotsPerInch = 96;
// Larger pictures are left to the rasteriser, which refuses what it cannot make.
constexpr float kMaxSide = 16384;

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

std::string_view RootTag(std::string_view svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return {};
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return {};
    return svg.substr(open, close - open);
}

// The quoted value of `name` in the tag; nullopt when the tag has no such attribute, and an
// empty value when it is there but not in quotes.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !IsSpace(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::string_view{};
        const size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return std::string_view{};
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A number at the start of `text`, which is advanced past it.
std::optional<float> Number(std::string_view& text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

// A length in pixels; 0 for a percentage (which the root takes from the view box); nullopt when
// it cannot be read.
std::optional<float> Length(std::string_view text) {
    text = Trim(text);
    const auto value = Number(text);
    if (!value) return std::nullopt;
    if (text.empty() || text == "px") return *value;
    if (text == "%") return 0.0f;
    if (text == "pt") return *value / 72.0f * kDotsPerInch;
    if (text == "pc") return *value / 6.0f * kDotsPerInch;
    if (text == "mm") return *value / 25.4f * kDotsPerInch;
    if (text == "cm") return *value / 2.54f * kDotsPerInch;
    if (text == "in") return *value * kDotsPerInch;
    return std::nullopt;
}

// The view box's width and height; nullopt without a readable one.
std::optional<Vector2> ViewBoxSize(std::string_view tag) {
    const auto box = Attribute(tag, "viewBox");
    if (!box) return std::nullopt;
    std::string_view text = *box;
    float values[4] = {};
    for (float& v : values) {
        while (!text.empty() && (IsSpace(text.front()) || text.front() == ','))
            text.remove_prefix(1);
        const auto number = Number(text);
        if (!number) return std::nullopt;
        v = *number;
    }
    if (!Trim(text).empty()) return std::nullopt;
    return Vector2{values[2], values[3]};
}

}  // namespace

std::optional<Vector2> SvgPixelSize(std::string_view svg) {
    const std::string_view tag = RootTag(svg);
    if (tag.empty()) return std::nullopt;
    const auto view = ViewBoxSize(tag);
    const auto side = [&](std::string_view name, float fromView) -> std::optional<float> {
        float pixels = 0;
        if (const auto given = Attribute(tag, name)) {
            const auto length = Length(*given);
            if (!length || *length < 0) return std::nullopt;
            pixels = *length;
        }
        if (pixels == 0) {
            if (!view) return std::nullopt;
            pixels = fromView;
        }
        if (!(pixels > 0) || pixels > kMaxSide) return std::nullopt;
        return std::ceil(pixels);
    };
    const auto width = side("width", view ? view->x : 0);
    const auto height = side("height", view ? view->y : 0);
    if (!width || !height) return std::nullopt;
    return Vector2{*width, *height};
}

}  // namespace crashlab
