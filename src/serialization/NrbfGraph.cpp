#include "serialization/NrbfGraph.h"

#include <utility>

namespace crashlab::nrbf {

std::optional<size_t> ClassMetadata::FindMember(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return i;
    return std::nullopt;
}

RecordType ClassMetadata::FullRecordType() const {
    if (IsSystem())
        return HasMemberTypes() ? RecordType::SystemClassWithMembersAndTypes
                                : RecordType::SystemClassWithMembers;
    return HasMemberTypes() ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers;
}

size_t ArrayValue::Count() const {
    return HasPrimitiveItems() ? Size(primitives) : items.size();
}

ArrayValue ArrayValue::SinglePrimitive(PrimitiveArray values) {
    ArrayValue array;
    array.record = RecordType::ArraySinglePrimitive;
    array.elementType = MemberType::OfPrimitive(TypeOf(values));
    array.lengths = {static_cast<int32_t>(Size(values))};
    array.primitives = std::move(values);
    return array;
}

ArrayValue ArrayValue::SingleString(std::vector<Value> items) {
    ArrayValue array;
    array.record = RecordType::ArraySingleString;
    array.elementType = MemberType::OfString();
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return array;
}

ArrayValue ArrayValue::SingleObject(std::vector<Value> items) {
    ArrayValue array;
    array.record = RecordType::ArraySingleObject;
    array.elementType = MemberType::OfObject();
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return array;
}

ArrayValue ArrayValue::BinarySingle(MemberType elementType, std::vector<Value> items) {
    ArrayValue array;
    array.record = RecordType::BinaryArray;
    array.elementType = std::move(elementType);
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return array;
}

bool Graph::Add(Object object) {
    if (object.id == 0 || index_.count(object.id)) return false;
    index_.emplace(object.id, objects_.size());
    objects_.push_back(std::move(object));
    return true;
}

const Object* Graph::Find(int32_t id) const {
    auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second];
}

ObjectBody* Graph::MutableBody(int32_t id) {
    auto found = index_.find(id);
    return found == index_.end() ? nullptr : &objects_[found->second].body;
}

const Object* Graph::Root() const {
    return Find(header.rootId);
}

const Library* Graph::FindLibrary(int32_t id) const {
    for (const Library& library : libraries)
        if (library.id == id) return &library;
    return nullptr;
}

const ClassMetadata* Graph::ClassOf(const Object& object) const {
    const ClassValue* value = object.AsClass();
    if (!value || value->classIndex >= classes.size()) return nullptr;
    return &classes[value->classIndex];
}

const Value* Graph::Member(const Object& object, std::string_view name) const {
    const ClassMetadata* metadata = ClassOf(object);
    if (!metadata) return nullptr;
    std::optional<size_t> index = metadata->FindMember(name);
    const ClassValue* value = object.AsClass();
    if (!index || *index >= value->members.size()) return nullptr;
    return &value->members[*index];
}

const Object* Graph::Target(const Value& value) const {
    const Ref* ref = AsRef(value);
    return ref ? Find(ref->id) : nullptr;
}

bool Graph::operator==(const Graph& other) const {
    return header == other.header && libraries == other.libraries && classes == other.classes &&
           message == other.message && objects_ == other.objects_;
}

}  // namespace crashlab::nrbf
