#include "editor/LevelFile.h"

#include <optional>
#include <string>

#include "serialization/NrbfEncoder.h"

namespace crashlab::LevelFile {

using namespace nrbf;

namespace {

const std::string kListClass =
    "System.Collections.Generic.List`1[[EditorObjectParameter, " + std::string(kLibraryName) + "]]";

constexpr int32_t kLibraryId = 2;

// ---- reading -------------------------------------------------------------------------------

// Walks one known class object member by member, collecting the first problem it meets.
class ClassReader {
  public:
    ClassReader(const Graph& g, const Object& o, std::optional<Error>& err)
        : graph_(g), object_(o), error_(err) {}

    // The object must be an instance of `className` from the game library (or a system class).
    bool Expect(std::string_view className, bool system,
                std::initializer_list<std::string_view> members) {
        const ClassMetadata* meta = graph_.ClassOf(object_);
        if (!meta)
            return Fail("expected an instance of " + std::string(className) +
                        ", found another kind of record");
        if (meta->name != className)
            return Fail("unknown class '" + meta->name + "' where " + std::string(className) +
                        " was expected");
        if (system != meta->IsSystem())
            return Fail("class " + meta->name + " has the wrong library");
        if (!system) {
            const Library* lib = graph_.FindLibrary(*meta->libraryId);
            if (!lib || lib->name != kLibraryName)
                return Fail("class " + meta->name + " comes from library '" +
                            (lib ? lib->name : "?") + "', not '" + std::string(kLibraryName) + "'");
        }
        if (meta->memberNames.size() != members.size())
            return Fail("class " + meta->name + " has " + std::to_string(meta->memberNames.size()) +
                        " members, expected " + std::to_string(members.size()));
        for (std::string_view m : members)
            if (!meta->FindMember(m))
                return Fail("class " + meta->name + " has no member '" + std::string(m) + "'");
        meta_ = meta;
        return true;
    }

    // The declared type must match when the stream carries member types.
    bool Declared(std::string_view member, BinaryType binary,
                  PrimitiveType primitive = PrimitiveType::Null, std::string_view className = {}) {
        if (!meta_->HasMemberTypes()) return true;
        const MemberType& t = (*meta_->memberTypes)[*meta_->FindMember(member)];
        bool ok = t.binaryType == binary;
        if (ok && (binary == BinaryType::Primitive || binary == BinaryType::PrimitiveArray))
            ok = t.primitiveType == primitive;
        if (ok && (binary == BinaryType::Class || binary == BinaryType::SystemClass))
            ok = t.className == className;
        if (ok && binary == BinaryType::Class) {
            const Library* lib = graph_.FindLibrary(t.libraryId);
            ok = lib && lib->name == kLibraryName;
        }
        return ok || Fail(MemberName(member) + " is declared with the wrong type");
    }

    const Value& Get(std::string_view member) const { return *graph_.Member(object_, member); }

    template <class T>
    bool Primitive(std::string_view member, PrimitiveType type, T& out) {
        if (!Declared(member, BinaryType::Primitive, type)) return false;
        const T* v = AsPrimitive<T>(Get(member));
        if (!v) return Fail(MemberName(member) + " holds a value of the wrong type");
        out = *v;
        return true;
    }

    bool String(std::string_view member, std::string& out) {
        if (!Declared(member, BinaryType::String)) return false;
        const Value& v = Get(member);
        if (IsNull(v)) {
            out.clear();
            return true;
        }
        const Object* target = graph_.Target(v);
        if (!target || !target->AsString())
            return Fail(MemberName(member) + " does not hold a string");
        out = target->AsString()->text;
        return true;
    }

    bool Vector2(std::string_view member, CustomVector2& out);
    bool Vector3(std::string_view member, CustomVector3& out);

    bool Fail(std::string message) {
        if (!error_) error_ = Error{object_.offset, std::move(message)};
        return false;
    }
    std::string MemberName(std::string_view member) const {
        return (meta_ ? meta_->name : std::string("?")) + "." + std::string(member);
    }
    const Graph& graph() const { return graph_; }

  private:
    const Graph& graph_;
    const Object& object_;
    std::optional<Error>& error_;
    const ClassMetadata* meta_ = nullptr;
};

const Object* ClassTarget(ClassReader& r, std::string_view member) {
    const Object* target = r.graph().Target(r.Get(member));
    if (!target || !target->AsClass()) {
        r.Fail(r.MemberName(member) + " does not hold an object");
        return nullptr;
    }
    return target;
}

bool ClassReader::Vector2(std::string_view member, CustomVector2& out) {
    if (!Declared(member, BinaryType::Class, PrimitiveType::Null, "CustomVector2")) return false;
    const Object* target = ClassTarget(*this, member);
    if (!target) return false;
    ClassReader v(graph_, *target, error_);
    return v.Expect("CustomVector2", false, {"X", "Y"}) &&
           v.Primitive("X", PrimitiveType::Single, out.X) &&
           v.Primitive("Y", PrimitiveType::Single, out.Y);
}

bool ClassReader::Vector3(std::string_view member, CustomVector3& out) {
    if (!Declared(member, BinaryType::Class, PrimitiveType::Null, "CustomVector3")) return false;
    const Object* target = ClassTarget(*this, member);
    if (!target) return false;
    ClassReader v(graph_, *target, error_);
    return v.Expect("CustomVector3", false, {"X", "Y", "Z"}) &&
           v.Primitive("X", PrimitiveType::Single, out.X) &&
           v.Primitive("Y", PrimitiveType::Single, out.Y) &&
           v.Primitive("Z", PrimitiveType::Single, out.Z);
}

bool ReadProp(const Graph& g, const Object& o, std::optional<Error>& err,
              EditorObjectParameter& p) {
    ClassReader r(g, o, err);
    return r.Expect("EditorObjectParameter", false,
                    {"id", "objectName", "pos", "angle", "baseScale", "scale", "isStaticObject",
                     "speed"}) &&
           r.Primitive("id", PrimitiveType::Int32, p.id) && r.String("objectName", p.objectName) &&
           r.Vector2("pos", p.pos) && r.Primitive("angle", PrimitiveType::Single, p.angle) &&
           r.Vector3("baseScale", p.baseScale) && r.Vector3("scale", p.scale) &&
           r.Primitive("isStaticObject", PrimitiveType::Boolean, p.isStaticObject) &&
           r.Primitive("speed", PrimitiveType::Int32, p.speed);
}

bool ReadList(ClassReader& owner, std::optional<Error>& err,
              std::vector<EditorObjectParameter>& out) {
    const Graph& g = owner.graph();
    if (!owner.Declared("param", BinaryType::SystemClass, PrimitiveType::Null, kListClass))
        return false;
    const Object* listObj = ClassTarget(owner, "param");
    if (!listObj) return false;
    ClassReader list(g, *listObj, err);
    int32_t size = 0, version = 0;
    if (!list.Expect(kListClass, true, {"_items", "_size", "_version"}) ||
        !list.Declared("_items", BinaryType::Class, PrimitiveType::Null,
                       "EditorObjectParameter[]") ||
        !list.Primitive("_size", PrimitiveType::Int32, size) ||
        !list.Primitive("_version", PrimitiveType::Int32, version))
        return false;
    const Object* itemsObj = g.Target(list.Get("_items"));
    const ArrayValue* items = itemsObj ? itemsObj->AsArray() : nullptr;
    if (!items) return list.Fail("List._items does not hold an array");
    ClassReader arr(g, *itemsObj, err);
    if (items->lengths.size() != 1 || !items->lowerBounds.empty() || items->HasPrimitiveItems())
        return arr.Fail("List._items is not a single-dimension array of objects");
    if (items->elementType.binaryType == BinaryType::Class &&
        items->elementType.className != "EditorObjectParameter")
        return arr.Fail("List._items holds '" + items->elementType.className +
                        "', not EditorObjectParameter");
    if (size < 0 || static_cast<size_t>(size) > items->items.size())
        return list.Fail("List._size " + std::to_string(size) + " does not fit its array of " +
                         std::to_string(items->items.size()));
    out.clear();
    out.reserve(static_cast<size_t>(size));  // bounded by the array that actually arrived
    for (size_t i = 0; i < static_cast<size_t>(size); ++i) {
        const Object* propObj = g.Target(items->items[i]);
        if (!propObj || !propObj->AsClass())
            return arr.Fail("prop " + std::to_string(i) + " is missing");
        EditorObjectParameter p;
        if (!ReadProp(g, *propObj, err, p)) return false;
        out.push_back(std::move(p));
    }
    for (size_t i = static_cast<size_t>(size); i < items->items.size(); ++i)
        if (!IsNull(items->items[i]))
            return arr.Fail("List._items slot " + std::to_string(i) +
                            " past the list's size is not empty");
    return true;
}

bool ReadImage(ClassReader& owner, std::vector<uint8_t>& out) {
    if (!owner.Declared("image", BinaryType::PrimitiveArray, PrimitiveType::Byte)) return false;
    const Value& v = owner.Get("image");
    if (IsNull(v)) {
        out.clear();
        return true;
    }
    const Object* obj = owner.graph().Target(v);
    const ArrayValue* arr = obj ? obj->AsArray() : nullptr;
    const auto* bytes = arr ? std::get_if<std::vector<uint8_t>>(&arr->primitives) : nullptr;
    if (!arr || !arr->HasPrimitiveItems() || !bytes || arr->lengths.size() != 1)
        return owner.Fail("EditorMap.image is not a byte array");
    out = *bytes;
    return true;
}

}  // namespace

size_t ListCapacity(size_t count) {
    if (count == 0) return 0;
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

Result<EditorMap> FromGraph(const Graph& graph) {
    const Object* root = graph.Root();
    if (!root) return Error{0, "the stream has no root object"};
    std::optional<Error> err;
    ClassReader r(graph, *root, err);
    EditorMap map;
    nrbf::DateTime time;
    const bool ok = r.Expect("EditorMap", false,
                             {"time", "mapName", "param", "dollPostion", "camPos", "camOrthor",
                              "boundX", "boundY", "image", "isInvalid", "canUpload"}) &&
                    r.Primitive("time", PrimitiveType::DateTime, time) &&
                    r.String("mapName", map.mapName) && ReadList(r, err, map.param) &&
                    r.Vector2("dollPostion", map.dollPostion) && r.Vector2("camPos", map.camPos) &&
                    r.Primitive("camOrthor", PrimitiveType::Single, map.camOrthor) &&
                    r.Vector2("boundX", map.boundX) && r.Vector2("boundY", map.boundY) &&
                    ReadImage(r, map.image) &&
                    r.Primitive("isInvalid", PrimitiveType::Boolean, map.isInvalid) &&
                    r.Primitive("canUpload", PrimitiveType::Boolean, map.canUpload);
    if (!ok) return err ? *err : Error{root->offset, "unreadable level"};
    map.time.ticks = time.Ticks();
    // The fourth kind (local, ambiguous in daylight saving) is still a local time.
    map.time.kind = time.Kind() == DateTimeKind::Unspecified ? LevelTime::Kind::Unspecified
                    : time.Kind() == DateTimeKind::Utc       ? LevelTime::Kind::Utc
                                                             : LevelTime::Kind::Local;
    return map;
}

Result<EditorMap> Read(std::span<const uint8_t> bytes) {
    Limits limits;
    limits.maxStreamBytes = size_t{32} << 20;  // a level with its picture is a few hundred KiB
    Result<Graph> graph = Decode(bytes, limits);
    if (!graph) return graph.error();
    return FromGraph(graph.value());
}

// ---- writing -------------------------------------------------------------------------------

namespace {

// Builds the graph in the layout the .NET formatter uses: strings and value records inline,
// reference objects (the list, its array, the picture, each prop) as top-level records.
class GraphBuilder {
  public:
    Graph graph;

    GraphBuilder() {
        graph.header.rootId = 1;
        graph.libraries.push_back({kLibraryId, std::string(kLibraryName)});
        auto single = MemberType::OfPrimitive(PrimitiveType::Single);
        auto int32 = MemberType::OfPrimitive(PrimitiveType::Int32);
        auto boolean = MemberType::OfPrimitive(PrimitiveType::Boolean);
        auto vec2 = MemberType::OfClass("CustomVector2", kLibraryId);
        auto vec3 = MemberType::OfClass("CustomVector3", kLibraryId);
        mapClass_ =
            AddClass("EditorMap", kLibraryId,
                     {"time", "mapName", "param", "dollPostion", "camPos", "camOrthor", "boundX",
                      "boundY", "image", "isInvalid", "canUpload"},
                     {MemberType::OfPrimitive(PrimitiveType::DateTime), MemberType::OfString(),
                      MemberType::OfSystemClass(kListClass), vec2, vec2, single, vec2, vec2,
                      MemberType::OfPrimitiveArray(PrimitiveType::Byte), boolean, boolean});
        listClass_ =
            AddClass(kListClass, std::nullopt, {"_items", "_size", "_version"},
                     {MemberType::OfClass("EditorObjectParameter[]", kLibraryId), int32, int32});
        propClass_ = AddClass(
            "EditorObjectParameter", kLibraryId,
            {"id", "objectName", "pos", "angle", "baseScale", "scale", "isStaticObject", "speed"},
            {int32, MemberType::OfString(), vec2, single, vec3, vec3, boolean, int32});
        vec2Class_ = AddClass("CustomVector2", kLibraryId, {"X", "Y"}, {single, single});
        vec3Class_ =
            AddClass("CustomVector3", kLibraryId, {"X", "Y", "Z"}, {single, single, single});
    }

    void Build(const EditorMap& map) {
        // Ids in the order the members are met; value records take negative ids of their own.
        const int32_t mapId = 1;
        const int32_t nameId = Next();
        const int32_t listId = Next();
        const Value doll = Vec2(map.dollPostion), cam = Vec2(map.camPos), bx = Vec2(map.boundX),
                    by = Vec2(map.boundY);
        const int32_t imageId = Next();
        const int32_t itemsId = Next();

        Add(mapId, ClassValue{mapClass_,
                              {nrbf::Primitive(DateTime::From(
                                   map.time.ticks, static_cast<DateTimeKind>(map.time.kind))),
                               String(nameId, map.mapName), Ref{listId, false}, doll, cam,
                               nrbf::Primitive(map.camOrthor), bx, by, Ref{imageId, false},
                               nrbf::Primitive(map.isInvalid), nrbf::Primitive(map.canUpload)}});
        Add(listId, ClassValue{listClass_,
                               {Ref{itemsId, false},
                                nrbf::Primitive(static_cast<int32_t>(map.param.size())),
                                nrbf::Primitive(static_cast<int32_t>(map.param.size()))}});
        Add(imageId, ArrayValue::SinglePrimitive(std::vector<uint8_t>(map.image)));

        std::vector<int32_t> propIds;
        Values slots;
        for (size_t i = 0; i < map.param.size(); ++i) {
            propIds.push_back(Next());
            slots.push_back(Ref{propIds.back(), false});
        }
        slots.resize(ListCapacity(map.param.size()), Null{});
        Add(itemsId,
            ArrayValue::BinarySingle(MemberType::OfClass("EditorObjectParameter", kLibraryId),
                                     std::move(slots)));

        for (size_t i = 0; i < map.param.size(); ++i) {
            const EditorObjectParameter& p = map.param[i];
            const int32_t objectNameId = Next();
            const Value pos = Vec2(p.pos), baseScale = Vec3(p.baseScale), scale = Vec3(p.scale);
            Add(propIds[i],
                ClassValue{propClass_,
                           {nrbf::Primitive(p.id), String(objectNameId, p.objectName), pos,
                            nrbf::Primitive(p.angle), baseScale, scale,
                            nrbf::Primitive(p.isStaticObject), nrbf::Primitive(p.speed)}});
        }
    }

  private:
    size_t AddClass(std::string name, std::optional<int32_t> lib, std::vector<std::string> members,
                    std::vector<MemberType> types) {
        graph.classes.push_back(
            ClassMetadata{std::move(name), lib, std::move(members), std::move(types), 0});
        return graph.classes.size() - 1;
    }
    int32_t Next() { return nextId_++; }
    // Top-level records are written in the order they are added; nested ones at their slot.
    void Add(int32_t id, ObjectBody body) { graph.Add(Object{id, std::move(body), 0}); }
    Value Nest(ObjectBody body) {
        const int32_t id = -(nextId_++);
        Add(id, std::move(body));
        return Ref{id, true};
    }
    Value String(int32_t id, const std::string& text) {
        Add(id, StringValue{text});
        return Ref{id, true};
    }
    Value Vec2(CustomVector2 v) {
        return Nest(ClassValue{vec2Class_, {nrbf::Primitive(v.X), nrbf::Primitive(v.Y)}});
    }
    Value Vec3(CustomVector3 v) {
        return Nest(ClassValue{vec3Class_,
                               {nrbf::Primitive(v.X), nrbf::Primitive(v.Y), nrbf::Primitive(v.Z)}});
    }

    size_t mapClass_ = 0, listClass_ = 0, propClass_ = 0, vec2Class_ = 0, vec3Class_ = 0;
    int32_t nextId_ = 3;  // 1 is the document, 2 the library
};

}  // namespace

Graph ToGraph(const EditorMap& map) {
    GraphBuilder b;
    b.Build(map);
    return std::move(b.graph);
}

Result<std::vector<uint8_t>> Write(const EditorMap& map) {
    return Encode(ToGraph(map));
}

}  // namespace crashlab::LevelFile
