#include "serialization/NrbfJson.h"

#include <cmath>
#include <span>
#include <string>
#include <unordered_set>

#include "serialization/NrbfUtf8.h"

namespace crashlab::nrbf {
namespace {

using nlohmann::json;

template <class Float>
json FloatToJson(Float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(value);
}

std::string_view KindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified:
            return "Unspecified";
        case DateTimeKind::Utc:
            return "Utc";
        case DateTimeKind::Local:
            return "Local";
        case DateTimeKind::LocalAmbiguousDst:
            return "LocalAmbiguousDst";
    }
    return "?";
}

json ScalarToJson(bool value) {
    return value;
}
json ScalarToJson(uint8_t value) {
    return value;
}
json ScalarToJson(int8_t value) {
    return value;
}
json ScalarToJson(int16_t value) {
    return value;
}
json ScalarToJson(uint16_t value) {
    return value;
}
json ScalarToJson(int32_t value) {
    return value;
}
json ScalarToJson(uint32_t value) {
    return value;
}
json ScalarToJson(int64_t value) {
    return value;
}
json ScalarToJson(uint64_t value) {
    return value;
}
json ScalarToJson(float value) {
    return FloatToJson(value);
}
json ScalarToJson(double value) {
    return FloatToJson(value);
}
json ScalarToJson(const Decimal& value) {
    return value.text;
}
json ScalarToJson(const std::string& value) {
    return value;
}
json ScalarToJson(TimeSpan value) {
    return value.ticks;
}
json ScalarToJson(DateTime value) {
    return {{"ticks", value.Ticks()}, {"kind", KindName(value.Kind())}};
}
json ScalarToJson(Char value) {
    std::string text;
    if (!AppendUtf8(text, value.codePoint)) return static_cast<uint32_t>(value.codePoint);
    return text;
}

json ValueToJson(const Value& value) {
    if (IsNull(value)) return nullptr;
    if (const Ref* ref = AsRef(value)) {
        json out = {{"ref", ref->id}};
        if (ref->nested) out["nested"] = true;
        return out;
    }
    const Primitive& primitive = *AsPrimitive(value);
    return {{std::string(Name(TypeOf(primitive))), PrimitiveToJson(primitive)}};
}

json MemberTypeToJson(const MemberType& type) {
    json out = {{"binaryType", Name(type.binaryType)}};
    if (type.binaryType == BinaryType::Primitive || type.binaryType == BinaryType::PrimitiveArray)
        out["primitiveType"] = Name(type.primitiveType);
    if (type.binaryType == BinaryType::SystemClass || type.binaryType == BinaryType::Class)
        out["className"] = type.className;
    if (type.binaryType == BinaryType::Class) out["library"] = type.libraryId;
    return out;
}

json ClassToJson(const ClassMetadata& metadata) {
    json members = json::array();
    for (size_t i = 0; i < metadata.memberNames.size(); ++i) {
        json member = {{"name", metadata.memberNames[i]}};
        if (metadata.memberTypes && i < metadata.memberTypes->size())
            member["type"] = MemberTypeToJson((*metadata.memberTypes)[i]);
        members.push_back(std::move(member));
    }
    return {{"name", metadata.name},
            {"library", metadata.libraryId ? json(*metadata.libraryId) : json(nullptr)},
            {"metadataId", metadata.metadataId},
            {"members", std::move(members)}};
}

json ValuesToJson(std::span<const Value> values) {
    json out = json::array();
    for (const Value& value : values) out.push_back(ValueToJson(value));
    return out;
}

json ObjectToJson(const Graph& graph, const Object& object,
                  std::unordered_set<size_t>& classesSeen) {
    json out = {{"id", object.id}, {"offset", object.offset}};
    if (const StringValue* text = object.AsString()) {
        out["record"] = Name(RecordType::BinaryObjectString);
        out["string"] = text->text;
        return out;
    }
    if (const ClassValue* value = object.AsClass()) {
        const ClassMetadata* metadata = graph.ClassOf(object);
        // The first object of a class carries its metadata; the others reuse it by id.
        const bool carrier = classesSeen.insert(value->classIndex).second;
        out["record"] =
            carrier && metadata ? Name(metadata->FullRecordType()) : Name(RecordType::ClassWithId);
        out["class"] = value->classIndex;
        out["className"] = metadata ? metadata->name : std::string();
        json members = json::array();
        for (size_t i = 0; i < value->members.size(); ++i) {
            const bool named = metadata && i < metadata->memberNames.size();
            members.push_back({{"name", named ? metadata->memberNames[i] : std::string()},
                               {"value", ValueToJson(value->members[i])}});
        }
        out["members"] = std::move(members);
        return out;
    }
    const ArrayValue& array = *object.AsArray();
    out["record"] = Name(array.record);
    out["shape"] = Name(array.shape);
    out["lengths"] = array.lengths;
    out["lowerBounds"] = array.lowerBounds;
    out["elementType"] = MemberTypeToJson(array.elementType);
    if (array.HasPrimitiveItems()) {
        out["items"] = std::visit(
            [](const auto& elements) {
                json items = json::array();
                using Element = typename std::decay_t<decltype(elements)>::value_type;
                for (const auto& element : elements)
                    items.push_back(ScalarToJson(static_cast<Element>(element)));
                return items;
            },
            array.primitives);
    } else {
        out["items"] = ValuesToJson(array.items);
    }
    return out;
}

json MessageToJson(const MethodMessage& message) {
    json out = {
        {"record", Name(message.isReturn ? RecordType::MethodReturn : RecordType::MethodCall)},
        {"flags", message.flags},
        {"position", message.position}};
    if (!message.isReturn) {
        out["methodName"] = message.methodName;
        out["typeName"] = message.typeName;
    }
    if (message.returnValue) out["returnValue"] = ValueToJson(*message.returnValue);
    if (message.callContext) out["callContext"] = *message.callContext;
    if (message.args) out["args"] = ValuesToJson(*message.args);
    return out;
}

}  // namespace

json PrimitiveToJson(const Primitive& value) {
    return std::visit([](const auto& v) { return ScalarToJson(v); }, value);
}

json ToJson(const Graph& graph) {
    json libraries = json::array();
    for (const Library& library : graph.libraries)
        libraries.push_back({{"id", library.id}, {"name", library.name}});
    json classes = json::array();
    for (const ClassMetadata& metadata : graph.classes) classes.push_back(ClassToJson(metadata));
    json objects = json::array();
    std::unordered_set<size_t> classesSeen;
    for (const Object& object : graph.Objects())
        objects.push_back(ObjectToJson(graph, object, classesSeen));
    json out = {{"header",
                 {{"rootId", graph.header.rootId},
                  {"headerId", graph.header.headerId},
                  {"majorVersion", graph.header.majorVersion},
                  {"minorVersion", graph.header.minorVersion}}},
                {"decodedLength", graph.decodedLength},
                {"libraries", std::move(libraries)},
                {"classes", std::move(classes)},
                {"objects", std::move(objects)}};
    if (graph.message) out["message"] = MessageToJson(*graph.message);
    return out;
}

}  // namespace crashlab::nrbf
