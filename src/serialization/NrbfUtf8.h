#pragma once
// The little UTF-8 handling the wire format needs: strings and Char values are UTF-8, and a
// strict reader refuses malformed sequences (overlong forms, surrogates, values past U+10FFFF)
// instead of passing them on to code that prints or compares them. This library may depend on
// nothing but the standard library and nlohmann-json, so it cannot borrow ICU for this.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace crashlab::nrbf {

// Length in bytes (1 to 4) of the sequence a lead byte starts, or 0 for a byte that cannot start
// one.
size_t Utf8SequenceLength(uint8_t lead);

// Decodes exactly one scalar value from `bytes` (whose size must equal the sequence length).
// False for malformed input.
bool DecodeUtf8Scalar(std::string_view bytes, char32_t& codePoint);

bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of a scalar value; false (nothing appended) for surrogates and values
// past U+10FFFF.
bool AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace crashlab::nrbf
