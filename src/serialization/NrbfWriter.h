#pragma once
// The bytes of an MS-NRBF stream, appended one field at a time: little-endian integers and
// floats, record type bytes, length-prefixed strings. Encode writes a whole graph through it;
// a writer of one fixed layout can use it directly and skip building a graph.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "serialization/NrbfTypes.h"

namespace crashlab::nrbf {

class Writer {
  public:
    size_t size() const { return out_.size(); }
    void Reserve(size_t bytes) { out_.reserve(bytes); }
    std::vector<uint8_t> Take() { return std::move(out_); }

    template <class T>
    void Little(T value) {
        static_assert(std::is_integral_v<T>);
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        uint8_t bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        out_.insert(out_.end(), bytes, bytes + sizeof(T));
    }
    void Byte(uint8_t value) { out_.push_back(value); }
    void Int32(int32_t value) { Little(value); }
    void Single(float value) { Little(std::bit_cast<uint32_t>(value)); }
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void Raw(const uint8_t* bytes, size_t count) { out_.insert(out_.end(), bytes, bytes + count); }

    // A LengthPrefixedString. False (and nothing written) for text that is not valid UTF-8 or
    // is longer than 2^31 - 1 bytes.
    bool String(std::string_view text);

  private:
    std::vector<uint8_t> out_;
};

}  // namespace crashlab::nrbf
