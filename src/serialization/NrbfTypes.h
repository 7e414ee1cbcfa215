#pragma once
// The enumerations of the MS-NRBF wire format, with their wire values, and their names for
// messages and JSON. Values outside these lists are rejected by the decoder.
#include <cstdint>
#include <optional>
#include <string_view>

namespace crashlab::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class member or array element is typed.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Wire value 4 is unused by the format and is not a member.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// The BinaryArrayType of a BinaryArray record.
enum class ArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// MessageFlags bits of BinaryMethodCall / BinaryMethodReturn.
namespace MessageFlag {
inline constexpr int32_t NoArgs = 0x1;
inline constexpr int32_t ArgsInline = 0x2;
inline constexpr int32_t ArgsIsArray = 0x4;
inline constexpr int32_t ArgsInArray = 0x8;
inline constexpr int32_t NoContext = 0x10;
inline constexpr int32_t ContextInline = 0x20;
inline constexpr int32_t ContextInArray = 0x40;
inline constexpr int32_t MethodSignatureInArray = 0x80;
inline constexpr int32_t PropertiesInArray = 0x100;
inline constexpr int32_t NoReturnValue = 0x200;
inline constexpr int32_t ReturnValueVoid = 0x400;
inline constexpr int32_t ReturnValueInline = 0x800;
inline constexpr int32_t ReturnValueInArray = 0x1000;
inline constexpr int32_t ExceptionInArray = 0x2000;
inline constexpr int32_t GenericMethod = 0x8000;
}  // namespace MessageFlag

// Names as the format documents them ("ClassWithMembersAndTypes", "Int32", ...).
std::string_view Name(RecordType type);
std::string_view Name(BinaryType type);
std::string_view Name(PrimitiveType type);
std::string_view Name(ArrayShape shape);

// The enumerator for a wire byte, or nullopt when the byte names none.
std::optional<RecordType> RecordTypeFromWire(uint8_t value);
std::optional<BinaryType> BinaryTypeFromWire(uint8_t value);
std::optional<PrimitiveType> PrimitiveTypeFromWire(uint8_t value);
std::optional<ArrayShape> ArrayShapeFromWire(uint8_t value);

// True for the shapes that carry lower bounds on the wire.
inline bool HasLowerBounds(ArrayShape shape) {
    return shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
           shape == ArrayShape::RectangularOffset;
}

}  // namespace crashlab::nrbf
