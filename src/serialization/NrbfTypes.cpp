#include "serialization/NrbfTypes.h"

namespace crashlab::nrbf {

std::string_view Name(RecordType type) {
    switch (type) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "BinaryMethodCall";
        case RecordType::MethodReturn:
            return "BinaryMethodReturn";
    }
    return "?";
}

std::string_view Name(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "?";
}

std::string_view Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "?";
}

std::string_view Name(ArrayShape shape) {
    switch (shape) {
        case ArrayShape::Single:
            return "Single";
        case ArrayShape::Jagged:
            return "Jagged";
        case ArrayShape::Rectangular:
            return "Rectangular";
        case ArrayShape::SingleOffset:
            return "SingleOffset";
        case ArrayShape::JaggedOffset:
            return "JaggedOffset";
        case ArrayShape::RectangularOffset:
            return "RectangularOffset";
    }
    return "?";
}

std::optional<RecordType> RecordTypeFromWire(uint8_t value) {
    if (value <= 17 || value == 21 || value == 22) return static_cast<RecordType>(value);
    return std::nullopt;
}

std::optional<BinaryType> BinaryTypeFromWire(uint8_t value) {
    if (value <= 7) return static_cast<BinaryType>(value);
    return std::nullopt;
}

std::optional<PrimitiveType> PrimitiveTypeFromWire(uint8_t value) {
    if (value >= 1 && value <= 18 && value != 4) return static_cast<PrimitiveType>(value);
    return std::nullopt;
}

std::optional<ArrayShape> ArrayShapeFromWire(uint8_t value) {
    if (value <= 5) return static_cast<ArrayShape>(value);
    return std::nullopt;
}

}  // namespace crashlab::nrbf
