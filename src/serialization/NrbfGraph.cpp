#include "serialization/NrbfGraph.h"

#include <algorithm>
#include <new>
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

ArrayValue ArrayValue::SingleString(Values items) {
    ArrayValue array;
    array.record = RecordType::ArraySingleString;
    array.elementType = MemberType::OfString();
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return array;
}

ArrayValue ArrayValue::SingleObject(Values items) {
    ArrayValue array;
    array.record = RecordType::ArraySingleObject;
    array.elementType = MemberType::OfObject();
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return array;
}

ArrayValue ArrayValue::BinarySingle(MemberType elementType, Values items) {
    ArrayValue array;
    array.record = RecordType::BinaryArray;
    array.elementType = std::move(elementType);
    array.lengths = {static_cast<int32_t>(items.size())};
    array.items = std::move(items);
    return array;
}

Graph::Graph(size_t objects, size_t slots)
    : block_(std::make_unique<GraphBlock>(objects * sizeof(Object) + slots * sizeof(Value))),
      objects_(block_.get()) {
    objects_.reserve(objects);
}

// Copies take their objects and slots from the ordinary heap (a polymorphic allocator does not
// travel with a copy), so a copy never shares the other graph's block.
Graph::Graph(const Graph& other)
    : header(other.header),
      libraries(other.libraries),
      classes(other.classes),
      message(other.message),
      decodedLength(other.decodedLength),
      objects_(other.objects_),
      index_(other.index_) {}

Graph& Graph::operator=(const Graph& other) {
    if (this != &other) *this = Graph(other);
    return *this;
}

// Objects and block go together: the old ones are destroyed (objects first), the new ones taken
// over as they are, whichever allocator each uses.
Graph& Graph::operator=(Graph&& other) noexcept {
    if (this != &other) {
        this->~Graph();
        ::new (this) Graph(std::move(other));
    }
    return *this;
}

Values Graph::NewValues(size_t capacity) {
    Values values(block_ ? block_.get() : std::pmr::get_default_resource());
    values.reserve(capacity);
    return values;
}

bool Graph::Add(Object object) {
    if (object.id == 0 || !index_.Insert(object.id, objects_.size())) return false;
    objects_.push_back(std::move(object));
    return true;
}

void Graph::Reserve(size_t count) {
    objects_.reserve(count);
    index_.Reserve(count);
}

const Object* Graph::Find(int32_t id) const {
    const size_t* found = index_.Find(id);
    return found ? &objects_[*found] : nullptr;
}

ObjectBody* Graph::MutableBody(int32_t id) {
    const size_t* found = index_.Find(id);
    return found ? &objects_[*found].body : nullptr;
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
