/*
 * Classifies code points and converts between UTF-8 and code points with ICU. Decoding advances
 * the caller's offset one step at a time and flags ill-formed input, which makes whole-string
 * decoding fail. Encoding instead substitutes U+FFFD and returns false.
 */
#include "platform/text/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace crashlab {

bool IsLetterOrDigit(char32_t codePoint) {
    if (codePoint > 0x10FFFF) return false;
    // Combining marks and letter-like numbers such as Roman numeral U+2167 fall to the default.
    switch (u_charType(static_cast<UChar32>(codePoint))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
            return true;
        default:
            return false;
    }
}

DecodedCodePoint DecodeNextUtf8(std::string_view text, std::size_t& offset) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU's macros take signed indices; string sizes beyond int64 do not occur.
    auto index = static_cast<std::int64_t>(offset);
    const auto length = static_cast<std::int64_t>(text.size());
    UChar32 c = 0;
    // Reads a byte before checking the length, so offset must be below text.size(). Ill-formed
    // input makes c negative but still advances index.
    U8_NEXT(bytes, index, length, c);
    DecodedCodePoint step{};
    step.offset = offset;
    step.length = static_cast<std::size_t>(index) - offset;
    step.valid = c >= 0;
    step.codePoint = c >= 0 ? static_cast<char32_t>(c) : U'\uFFFD';
    offset = static_cast<std::size_t>(index);
    return step;
}

std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is enough.
    out.reserve(utf8.size());
    bool valid = ForEachCodePoint(utf8, [&](const DecodedCodePoint& step) {
        if (!step.valid) return false;
        out.push_back(step.codePoint);
        return true;
    });
    if (!valid) return std::nullopt;
    return out;
}

bool AppendUtf8(std::string& out, char32_t codePoint) {
    bool valid = codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
    auto c = static_cast<UChar32>(valid ? codePoint : 0xFFFD);
    std::uint8_t buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    // Does no checking, hence the substitution above: 0xD800 becomes U+FFFD, appended as three
    // bytes.
    U8_APPEND_UNSAFE(buffer, length, c);
    out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    return valid;
}

}  // namespace crashlab
