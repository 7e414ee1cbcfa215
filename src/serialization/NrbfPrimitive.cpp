#include "serialization/NrbfPrimitive.h"

#include <array>
#include <string_view>

namespace crashlab::nrbf {
namespace {

// Variant alternative order of Primitive (and, without String, of PrimitiveArray).
constexpr std::array<PrimitiveType, 16> kTypeByIndex = {
    PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::Char,     PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,  PrimitiveType::Int32,    PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single, PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32, PrimitiveType::UInt64,   PrimitiveType::String};

static_assert(std::variant_size_v<Primitive> == kTypeByIndex.size());
static_assert(std::variant_size_v<PrimitiveArray> == kTypeByIndex.size() - 1);

template <size_t I>
PrimitiveArray EmptyAt() {
    return PrimitiveArray(std::in_place_index<I>);
}

}  // namespace

PrimitiveType TypeOf(const Primitive& value) {
    return kTypeByIndex[value.index()];
}

PrimitiveType TypeOf(const PrimitiveArray& values) {
    return kTypeByIndex[values.index()];
}

size_t Size(const PrimitiveArray& values) {
    return std::visit([](const auto& v) { return v.size(); }, values);
}

Primitive ElementAt(const PrimitiveArray& values, size_t index) {
    return std::visit(
        [index](const auto& v) -> Primitive {
            using Element = typename std::decay_t<decltype(v)>::value_type;
            return Primitive(std::in_place_type<Element>, v[index]);
        },
        values);
}

std::optional<PrimitiveArray> EmptyPrimitiveArray(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return EmptyAt<0>();
        case PrimitiveType::Byte:
            return EmptyAt<1>();
        case PrimitiveType::Char:
            return EmptyAt<2>();
        case PrimitiveType::Decimal:
            return EmptyAt<3>();
        case PrimitiveType::Double:
            return EmptyAt<4>();
        case PrimitiveType::Int16:
            return EmptyAt<5>();
        case PrimitiveType::Int32:
            return EmptyAt<6>();
        case PrimitiveType::Int64:
            return EmptyAt<7>();
        case PrimitiveType::SByte:
            return EmptyAt<8>();
        case PrimitiveType::Single:
            return EmptyAt<9>();
        case PrimitiveType::TimeSpan:
            return EmptyAt<10>();
        case PrimitiveType::DateTime:
            return EmptyAt<11>();
        case PrimitiveType::UInt16:
            return EmptyAt<12>();
        case PrimitiveType::UInt32:
            return EmptyAt<13>();
        case PrimitiveType::UInt64:
            return EmptyAt<14>();
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return std::nullopt;
    }
    return std::nullopt;
}

bool IsWellFormed(const Decimal& value) {
    std::string_view text = value.text;
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const auto digits = [](std::string_view part) {
        if (part.empty()) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        return true;
    };
    const size_t point = text.find('.');
    if (point == std::string_view::npos) return digits(text);
    return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

std::optional<size_t> FixedWireSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace crashlab::nrbf
