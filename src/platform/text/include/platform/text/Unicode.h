#pragma once
// Code-point level text helpers on UTF-8, backed by ICU, for code ported from a UTF-16 design.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace crashlab {

// .NET Char.IsLetterOrDigit, taken per code point: general category Lu, Ll, Lt, Lm, Lo or Nd.
// Combining marks (Mn, Mc), letter numbers (Nl) and other numbers (No, e.g. superscripts) are not
// included. Unicode tables are ICU's, which may be a version apart from a given .NET runtime's.
bool IsLetterOrDigit(char32_t codePoint);

// One step of a UTF-8 walk. An ill-formed sequence yields valid = false, codePoint U+FFFD and the
// bytes ICU's U8_NEXT treats as one error (the longest prefix of a sequence that could be valid,
// at least one byte).
struct DecodedCodePoint {
    char32_t codePoint;
    bool valid;
    std::size_t offset;  // byte offset in the text
    std::size_t length;  // bytes consumed, at least 1
};

// Decodes the code point at `offset` and moves offset past it; offset must be below text.size().
DecodedCodePoint DecodeNextUtf8(std::string_view text, std::size_t& offset);

// Calls fn(const DecodedCodePoint&) for each code point or error in order. fn may return bool:
// false stops the walk. Returns true when no ill-formed sequence was met.
template <typename Fn>
bool ForEachCodePoint(std::string_view utf8, Fn&& fn) {
    bool allValid = true;
    std::size_t offset = 0;
    while (offset < utf8.size()) {
        DecodedCodePoint step = DecodeNextUtf8(utf8, offset);
        allValid = allValid && step.valid;
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, const DecodedCodePoint&>, bool>) {
            if (!fn(step)) break;
        } else {
            fn(step);
        }
    }
    return allValid;
}

// The code points of well-formed UTF-8; nullopt if any sequence is ill-formed.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8);

// Appends the UTF-8 form of a Unicode scalar value. A surrogate or a value past U+10FFFF appends
// U+FFFD instead and returns false.
bool AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace crashlab
