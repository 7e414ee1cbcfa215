#pragma once
// Primitive values of the MS-NRBF format as C++ values. Each PrimitiveType has exactly one C++
// alternative, so a value knows its wire type without a separate tag:
//   Boolean bool, Byte uint8_t, Char Char, Decimal Decimal, Double double, Int16 int16_t,
//   Int32 int32_t, Int64 int64_t, SByte int8_t, Single float, TimeSpan TimeSpan,
//   DateTime DateTime, UInt16 uint16_t, UInt32 uint32_t, UInt64 uint64_t, String std::string.
// (String only occurs in the ValueWithCode fields of method call records; everywhere else strings
// are BinaryObjectString objects.)
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "serialization/NrbfTypes.h"

namespace crashlab::nrbf {

// One UTF-16-era character; on the wire it is the UTF-8 encoding of one Unicode scalar value.
struct Char {
    char32_t codePoint = 0;
    bool operator==(const Char&) const = default;
};

// Kept as its text ("-123.4500"): [-]digits[.digits], as the format writes it. The decoder checks
// that form; it does not convert to a number, so no precision is lost.
struct Decimal {
    std::string text;
    bool operator==(const Decimal&) const = default;
};

// A duration in 100 ns ticks.
struct TimeSpan {
    int64_t ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguousDst = 3 };

// A .NET DateTime as its 64 wire bits: ticks since 0001-01-01 in the low 62 bits, the kind in the
// top two. Readers of the date must use Ticks(), never the raw bits.
struct DateTime {
    static constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
    // 9999-12-31 23:59:59.9999999, the last instant .NET can represent.
    static constexpr int64_t kMaxTicks = 3155378975999999999;

    uint64_t raw = 0;

    int64_t Ticks() const { return static_cast<int64_t>(raw & kTicksMask); }
    DateTimeKind Kind() const { return static_cast<DateTimeKind>(raw >> 62); }
    static DateTime From(int64_t ticks, DateTimeKind kind) {
        return DateTime{(static_cast<uint64_t>(ticks) & kTicksMask) |
                        (static_cast<uint64_t>(kind) << 62)};
    }
    bool operator==(const DateTime&) const = default;
};

using Primitive =
    std::variant<bool, uint8_t, Char, Decimal, double, int16_t, int32_t, int64_t, int8_t, float,
                 TimeSpan, DateTime, uint16_t, uint32_t, uint64_t, std::string>;

// The elements of a primitive array, one vector type per PrimitiveType (String and Null have
// none: arrays of strings are object arrays).
using PrimitiveArray =
    std::variant<std::vector<bool>, std::vector<uint8_t>, std::vector<Char>, std::vector<Decimal>,
                 std::vector<double>, std::vector<int16_t>, std::vector<int32_t>,
                 std::vector<int64_t>, std::vector<int8_t>, std::vector<float>,
                 std::vector<TimeSpan>, std::vector<DateTime>, std::vector<uint16_t>,
                 std::vector<uint32_t>, std::vector<uint64_t>>;

PrimitiveType TypeOf(const Primitive& value);
PrimitiveType TypeOf(const PrimitiveArray& values);
size_t Size(const PrimitiveArray& values);

// The element at `index` as a single value (index must be below Size()).
Primitive ElementAt(const PrimitiveArray& values, size_t index);

// An empty array whose elements have `type`; nullopt for Null and String.
std::optional<PrimitiveArray> EmptyPrimitiveArray(PrimitiveType type);

// True for the text form the format allows: [-]digits[.digits].
bool IsWellFormed(const Decimal& value);

// True when the ticks lie within 0001-01-01 .. 9999-12-31 (any kind).
inline bool IsWellFormed(const DateTime& value) {
    return value.Ticks() <= DateTime::kMaxTicks;
}

// Bytes one value of `type` takes on the wire; nullopt for the variable-length Char, Decimal and
// String, and for Null.
std::optional<size_t> FixedWireSize(PrimitiveType type);

}  // namespace crashlab::nrbf
