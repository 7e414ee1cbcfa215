#pragma once
// The neutral record graph of one MS-NRBF stream: what Decode returns, what Encode writes and
// what ToJson shows. It keeps everything a mapper for known classes needs and nothing .NET-typed:
//
//   - Objects are the records that carry an ObjectId (class records, BinaryObjectString, arrays),
//     in the order their records start in the stream. Look them up by id with Find().
//   - Every value slot (class member, array element) is a Value: Null, a Primitive, or a Ref to
//     an object id. A Ref names the object whether the stream wrote it inline at that slot
//     (`nested`) or as a MemberReference to a record elsewhere, before or after.
//   - Class metadata (class name, library, member names and member types) is stored once in
//     `classes`; every class object points at its entry, however many ClassWithId records reused
//     it. Member values line up with ClassMetadata::memberNames.
//   - Null runs (ObjectNullMultiple, ObjectNullMultiple256) are expanded into single Nulls, so
//     element i of an array is items[i].
//
// Nothing here is ever looked up or instantiated by its type name; names are plain strings.
//
// A graph made with a size hint keeps its objects and their value slots in one block of its own
// (the decoder makes such graphs; builders take slot lists from it with NewValues), so thousands
// of small objects cost a few allocations instead of one each. Slot lists built elsewhere use
// the ordinary heap and can be handed to a graph just the same; copies of objects or graphs
// always use the ordinary heap. A body moved out of a graph (through MutableBody) must not
// outlive that graph.
//
// Walking a decoded document:
//   const Object* root = graph.Root();
//   const ClassMetadata* type = graph.ClassOf(*root);         // type->name, type->memberNames
//   const Value* size = graph.Member(*root, "_size");         // AsPrimitive<int32_t>(*size)
//   const Object* items = graph.Target(*graph.Member(*root, "_items"));
//   for (const Value& item : items->AsArray()->items) ...     // IsNull(item), graph.Target(item)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "serialization/NrbfBlock.h"
#include "serialization/NrbfIdIndex.h"
#include "serialization/NrbfPrimitive.h"
#include "serialization/NrbfTypes.h"

namespace crashlab::nrbf {

// A null slot (ObjectNull, or one slot of a null run).
struct Null {
    bool operator==(const Null&) const = default;
};

// A slot that holds an object.
struct Ref {
    int32_t id = 0;
    // True when the object's record was written inline at this slot; false for a MemberReference.
    // An object is nested at most once; an object that is never nested is a top-level record.
    bool nested = false;
    bool operator==(const Ref&) const = default;
};

using Value = std::variant<Null, Primitive, Ref>;
// The value slots of one object.
using Values = std::pmr::vector<Value>;

inline bool IsNull(const Value& value) {
    return std::holds_alternative<Null>(value);
}
inline const Ref* AsRef(const Value& value) {
    return std::get_if<Ref>(&value);
}
inline const Primitive* AsPrimitive(const Value& value) {
    return std::get_if<Primitive>(&value);
}

// The primitive of C++ type T held by `value` (for example AsPrimitive<int32_t>), else null.
template <class T>
const T* AsPrimitive(const Value& value) {
    const Primitive* primitive = std::get_if<Primitive>(&value);
    return primitive ? std::get_if<T>(primitive) : nullptr;
}

// The declared type of a class member or of array elements (BinaryType plus its additional
// information).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    // Primitive and PrimitiveArray only; Null otherwise.
    PrimitiveType primitiveType = PrimitiveType::Null;
    // SystemClass and Class only: the full type name.
    std::string className;
    // Class only: the BinaryLibrary id of the class's library.
    int32_t libraryId = 0;

    static MemberType OfPrimitive(PrimitiveType type) {
        return {BinaryType::Primitive, type, {}, 0};
    }
    static MemberType OfString() { return {BinaryType::String, PrimitiveType::Null, {}, 0}; }
    static MemberType OfObject() { return {BinaryType::Object, PrimitiveType::Null, {}, 0}; }
    static MemberType OfSystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), 0};
    }
    static MemberType OfClass(std::string name, int32_t library) {
        return {BinaryType::Class, PrimitiveType::Null, std::move(name), library};
    }
    static MemberType OfObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Null, {}, 0};
    }
    static MemberType OfStringArray() {
        return {BinaryType::StringArray, PrimitiveType::Null, {}, 0};
    }
    static MemberType OfPrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, 0};
    }

    bool operator==(const MemberType&) const = default;
};

struct ClassMetadata {
    // Full type name, e.g. "System.Collections.Generic.List`1[[...]]".
    std::string name;
    // The BinaryLibrary id; nullopt for a system class (SystemClassWith... records).
    std::optional<int32_t> libraryId;
    std::vector<std::string> memberNames;
    // One per member; nullopt when the stream wrote ClassWithMembers / SystemClassWithMembers.
    std::optional<std::vector<MemberType>> memberTypes;
    // The ObjectId of the record that carried this metadata, the id ClassWithId records name.
    // Decode fills it; Encode ignores it and lets the first object it writes carry the metadata.
    int32_t metadataId = 0;

    bool IsSystem() const { return !libraryId.has_value(); }
    bool HasMemberTypes() const { return memberTypes.has_value(); }
    std::optional<size_t> FindMember(std::string_view member) const;
    // The record that carries this metadata in full.
    RecordType FullRecordType() const;

    bool operator==(const ClassMetadata&) const = default;
};

struct ClassValue {
    size_t classIndex = 0;  // into Graph::classes
    Values members;         // one per ClassMetadata::memberNames entry
    bool operator==(const ClassValue&) const = default;
};

struct StringValue {
    std::string text;  // valid UTF-8
    bool operator==(const StringValue&) const = default;
};

struct ArrayValue {
    // ArraySinglePrimitive, ArraySingleObject, ArraySingleString or BinaryArray.
    RecordType record = RecordType::BinaryArray;
    ArrayShape shape = ArrayShape::Single;  // Single for the three ArraySingle records
    std::vector<int32_t> lengths;           // one per dimension
    std::vector<int32_t> lowerBounds;       // one per dimension for the *Offset shapes, else empty
    // Primitive for ArraySinglePrimitive, Object for ArraySingleObject, String for
    // ArraySingleString; any type for BinaryArray.
    MemberType elementType;
    // Elements in row-major order: `primitives` when elementType is Primitive (the elements are
    // raw values on the wire), `items` otherwise.
    Values items;
    PrimitiveArray primitives;

    bool HasPrimitiveItems() const { return elementType.binaryType == BinaryType::Primitive; }
    size_t Count() const;

    // The usual single-dimension records.
    static ArrayValue SinglePrimitive(PrimitiveArray values);
    static ArrayValue SingleString(Values items);
    static ArrayValue SingleObject(Values items);
    // A BinaryArray of shape Single, e.g. List`1._items typed Class "Item[]".
    static ArrayValue BinarySingle(MemberType elementType, Values items);

    bool operator==(const ArrayValue&) const = default;
};

using ObjectBody = std::variant<ClassValue, StringValue, ArrayValue>;

struct Object {
    int32_t id = 0;
    ObjectBody body;
    // Where the object's record starts in the decoded stream; 0 for objects built in code. Not
    // part of equality.
    size_t offset = 0;

    const ClassValue* AsClass() const { return std::get_if<ClassValue>(&body); }
    const StringValue* AsString() const { return std::get_if<StringValue>(&body); }
    const ArrayValue* AsArray() const { return std::get_if<ArrayValue>(&body); }

    bool operator==(const Object& other) const { return id == other.id && body == other.body; }
};

struct Library {
    int32_t id = 0;
    std::string name;  // e.g. "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
    bool operator==(const Library&) const = default;
};

struct Header {
    int32_t rootId = 1;
    int32_t headerId = -1;
    int32_t majorVersion = 1;
    int32_t minorVersion = 0;
    bool operator==(const Header&) const = default;
};

// A BinaryMethodCall or BinaryMethodReturn record. Its call array, when the flags ask for one,
// is an ordinary ArraySingleObject object (the header's root names it).
struct MethodMessage {
    bool isReturn = false;
    int32_t flags = 0;                       // MessageFlag bits
    std::string methodName;                  // call only
    std::string typeName;                    // call only
    std::optional<Value> returnValue;        // return with ReturnValueInline: Null or Primitive
    std::optional<std::string> callContext;  // ContextInline
    std::optional<std::vector<Value>> args;  // ArgsInline: each Null or Primitive
    // How many top-level object records precede the method record.
    size_t position = 0;

    bool operator==(const MethodMessage&) const = default;
};

class Graph {
  public:
    Graph() = default;
    // A graph with a block of its own, sized at first for about `objects` objects and `slots`
    // value slots; it grows as needed.
    Graph(size_t objects, size_t slots);
    Graph(const Graph& other);
    Graph(Graph&& other) noexcept = default;
    Graph& operator=(const Graph& other);
    Graph& operator=(Graph&& other) noexcept;
    ~Graph() = default;

    Header header;
    // In the order of their records; every id a class or Class-typed member names is here.
    std::vector<Library> libraries;
    std::vector<ClassMetadata> classes;
    std::optional<MethodMessage> message;
    // Bytes of the decoded stream up to and including MessageEnd (bytes after it are ignored, as
    // .NET ignores them). 0 for graphs built in code. Not part of equality.
    size_t decodedLength = 0;

    std::span<const Object> Objects() const { return objects_; }
    // Appends an object. False (and nothing added) when its id is 0 or already taken.
    bool Add(Object object);
    // Room for `count` objects in all, for builders that know how many they add.
    void Reserve(size_t count);
    // An empty slot list with room for `capacity` values, from the graph's block if it has one.
    Values NewValues(size_t capacity);
    const Object* Find(int32_t id) const;
    // For edits in place; the id and position of an object cannot change.
    ObjectBody* MutableBody(int32_t id);

    // The object header.rootId names, or null.
    const Object* Root() const;
    const Library* FindLibrary(int32_t id) const;
    // The metadata of a class object, or null for other objects.
    const ClassMetadata* ClassOf(const Object& object) const;
    // The value of a class object's member by name, or null when it has no such member.
    const Value* Member(const Object& object, std::string_view name) const;
    // The object a Ref value names, or null (for Null, primitives and dangling ids).
    const Object* Target(const Value& value) const;

    // Same header, libraries, classes, objects (in order) and method record. Offsets and
    // decodedLength do not count; floats compare as C++ compares them, so NaN never matches.
    bool operator==(const Graph& other) const;

  private:
    // The decoder fills objects and index in place instead of adding them one by one.
    friend struct GraphAccess;

    // Declared before the objects, so that the objects go first when a graph is destroyed.
    std::unique_ptr<GraphBlock> block_;
    std::pmr::vector<Object> objects_;
    IdIndex index_;
};

}  // namespace crashlab::nrbf
