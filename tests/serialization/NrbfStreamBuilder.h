#pragma once
// Writes MS-NRBF bytes field by field, so tests can state exactly the record layout they feed
// the decoder (including layouts the encoder never produces, and broken ones).
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "serialization/NrbfTypes.h"

namespace crashlab::testing {

class NrbfStreamBuilder {
  public:
    using RecordType = nrbf::RecordType;
    using BinaryType = nrbf::BinaryType;
    using PrimitiveType = nrbf::PrimitiveType;

    NrbfStreamBuilder& U8(uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    NrbfStreamBuilder& I32(int32_t value) { return Little(static_cast<uint32_t>(value), 4); }
    NrbfStreamBuilder& I64(int64_t value) { return Little(static_cast<uint64_t>(value), 8); }
    NrbfStreamBuilder& F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return Little(bits, 4);
    }
    NrbfStreamBuilder& Raw(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // LengthPrefixedString with a minimal 7-bit length.
    NrbfStreamBuilder& Str(std::string_view text) {
        uint32_t length = static_cast<uint32_t>(text.size());
        do {
            uint8_t part = length & 0x7F;
            length >>= 7;
            U8(length ? (part | 0x80) : part);
        } while (length);
        return Raw(text);
    }
    NrbfStreamBuilder& Rec(RecordType type) { return U8(static_cast<uint8_t>(type)); }
    NrbfStreamBuilder& Bin(BinaryType type) { return U8(static_cast<uint8_t>(type)); }
    NrbfStreamBuilder& Prim(PrimitiveType type) { return U8(static_cast<uint8_t>(type)); }

    // SerializedStreamHeader, version 1.0.
    NrbfStreamBuilder& Header(int32_t rootId, int32_t headerId = -1) {
        return Rec(RecordType::SerializedStreamHeader).I32(rootId).I32(headerId).I32(1).I32(0);
    }
    NrbfStreamBuilder& Library(int32_t id, std::string_view name) {
        return Rec(RecordType::BinaryLibrary).I32(id).Str(name);
    }
    NrbfStreamBuilder& String(int32_t id, std::string_view text) {
        return Rec(RecordType::BinaryObjectString).I32(id).Str(text);
    }
    NrbfStreamBuilder& Reference(int32_t id) { return Rec(RecordType::MemberReference).I32(id); }
    NrbfStreamBuilder& Null() { return Rec(RecordType::ObjectNull); }
    NrbfStreamBuilder& End() { return Rec(RecordType::MessageEnd); }

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    NrbfStreamBuilder& Little(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }

    std::vector<uint8_t> bytes_;
};

}  // namespace crashlab::testing
