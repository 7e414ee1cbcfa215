/*
 * Turns the bytes of a level file into an EditorMap. Load decodes them into a graph, has
 * CheckGraph vet its shape, lets Map copy the members out, and hands the result to CheckValues
 * together with the offsets Map noted. Map reads through ClassReader objects that share one error
 * slot, so the first problem met, however deeply nested, is the one returned. Read and Check are
 * two views of the same Load, one giving the level or the first fault, the other the faults.
 */
#include "editor/LevelFile.h"

#include <array>
#include <optional>
#include <string>

#include "editor/LevelChecks.h"
#include "editor/LevelLayout.h"

namespace crashlab::LevelFile {

using namespace nrbf;

namespace {

const std::string& kListClass = LevelLayout::ListClassName();

// ---- reading -------------------------------------------------------------------------------

// Walks one known class object member by member, collecting the first problem it meets.
class ClassReader {
  public:
    // Keeps references only, so the graph, the object and the error slot must outlive the reader.
    // Nested readers are given the same slot.
    ClassReader(const Graph& g, const Object& o, std::optional<Error>& err)
        : graph_(g), object_(o), error_(err) {}

    // The object must be an instance of `className` from the game library (or a system class).
    bool Expect(std::string_view className, bool system,
                std::initializer_list<std::string_view> members) {
        // Must succeed before members are declared or fetched, since those calls rely on `meta_`
        // and on the names confirmed here. The order of members in the stream does not matter.
        const ClassMetadata* meta = graph_.ClassOf(object_);
        if (!meta)
            return Fail("expected an instance of " + std::string(className) +
                        ", found another kind of record");
        if (meta->name != className)
            return Fail("unknown class '" + meta->name + "' where " + std::string(className) +
                        " was expected");
        // A system class has no library and a game class must have one. Settling this first is
        // what lets the next step read the library id.
        if (system != meta->IsSystem())
            return Fail("class " + meta->name + " has the wrong library");
        if (!system) {
            const Library* lib = graph_.FindLibrary(*meta->libraryId);
            if (!lib || lib->name != kLibraryName)
                return Fail("class " + meta->name + " comes from library '" +
                            (lib ? lib->name : "?") + "', not '" + std::string(kLibraryName) + "'");
        }
        // Equal counts plus the presence of each expected name mean there are no extra members, as
        // the expected names are all different. Two members "X" and "Z" fail against "X" and "Y"
        // by name, and three members fail by count.
        if (meta->memberNames.size() != members.size())
            return Fail("class " + meta->name + " has " + std::to_string(meta->memberNames.size()) +
                        " members, expected " + std::to_string(members.size()));
        for (std::string_view m : members)
            if (!meta->FindMember(m))
                return Fail("class " + meta->name + " has no member '" + std::string(m) + "'");
        // Stored only after the tests above, so a reader whose Expect failed keeps a null `meta_`.
        meta_ = meta;
        return true;
    }

    // The declared type must match when the stream carries member types.
    bool Declared(std::string_view member, BinaryType binary,
                  PrimitiveType primitive = PrimitiveType::Null, std::string_view className = {}) {
        // Without declared types there is nothing to compare, so the check passes and the value's
        // own type, tested by the caller, decides.
        if (!meta_->HasMemberTypes()) return true;
        // FindMember is dereferenced without a test, so `member` must be one of the names given to
        // Expect.
        const MemberType& t = (*meta_->memberTypes)[*meta_->FindMember(member)];
        // How much is compared depends on the kind: primitives and primitive arrays add the
        // element type, classes add the class name, and game classes also the library. For the
        // rest, such as strings, the binary type is enough.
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

    // Dereferences the lookup directly, so it too needs a member that Expect has confirmed.
    const Value& Get(std::string_view member) const { return *graph_.Member(object_, member); }

    template <class T>
    bool Primitive(std::string_view member, PrimitiveType type, T& out) {
        // Checks both the declared type and the type of the value itself; `out` is written only
        // when both fit.
        if (!Declared(member, BinaryType::Primitive, type)) return false;
        const T* v = AsPrimitive<T>(Get(member));
        if (!v) return Fail(MemberName(member) + " holds a value of the wrong type");
        out = *v;
        return true;
    }

    bool String(std::string_view member, std::string& out) {
        if (!Declared(member, BinaryType::String)) return false;
        const Value& v = Get(member);
        // A null string is legal and becomes an empty one, so the two cannot be told apart
        // afterwards.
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

    // Keeps the first error and drops later ones. It returns false so that a caller can record and
    // leave in one statement, or end a chain of && with it.
    bool Fail(std::string message) {
        if (!error_) error_ = Error{object_.offset, std::move(message)};
        return false;
    }
    std::string MemberName(std::string_view member) const {
        // Falls back to "?" so that a message can be built before Expect has set the class.
        return (meta_ ? meta_->name : std::string("?")) + "." + std::string(member);
    }
    const Graph& graph() const { return graph_; }

  private:
    const Graph& graph_;
    const Object& object_;
    std::optional<Error>& error_;
    const ClassMetadata* meta_ = nullptr;
};

// Follows a member to a class object, recording the error itself; callers only pass on the null.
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
    // A second reader for the vector, so a fault inside it is reported at the vector's offset and
    // not at its owner's. If Y fails, X may already be written, so `out` counts only when the
    // result is true.
    ClassReader v(graph_, *target, error_);
    return v.Expect("CustomVector2", false, {"X", "Y"}) &&
           v.Primitive("X", PrimitiveType::Single, out.X) &&
           v.Primitive("Y", PrimitiveType::Single, out.Y);
}

bool ClassReader::Vector3(std::string_view member, CustomVector3& out) {
    if (!Declared(member, BinaryType::Class, PrimitiveType::Null, "CustomVector3")) return false;
    const Object* target = ClassTarget(*this, member);
    if (!target) return false;
    // Same scheme as Vector2 with a third axis; the axes are found by name, so their order in the
    // stream is free.
    ClassReader v(graph_, *target, error_);
    return v.Expect("CustomVector3", false, {"X", "Y", "Z"}) &&
           v.Primitive("X", PrimitiveType::Single, out.X) &&
           v.Primitive("Y", PrimitiveType::Single, out.Y) &&
           v.Primitive("Z", PrimitiveType::Single, out.Z);
}

bool ReadProp(const Graph& g, const Object& o, std::optional<Error>& err,
              EditorObjectParameter& p) {
    // Expect has to be the first link of the chain. The first failure ends it, leaving `p` partly
    // filled.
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

// Props after the first of a class read by member position instead of by name. Everything the
// strict reader checks about a class (its name, library, member names and declared types) holds
// for every object of that class once it held for one, so only the values are left to check. A
// value that would fail sends the prop through the strict reader, which then says why, so the
// errors are the same either way.
class PropCache {
  public:
    // One entry per class of the graph, all unchecked, so the first prop of a class must take the
    // strict way. Keeps a reference to the graph, which must outlive the cache.
    explicit PropCache(const Graph& g) : graph_(g), kinds_(g.classes.size(), Kind::Unchecked) {}

    // With 500 props that share their classes, the first goes through ReadProp and Learn and the
    // other 499 through Fast. A failed Fast may leave `p` half written; that is harmless because a
    // successful ReadProp sets the same members again. Learn runs only after ReadProp succeeded,
    // since it does no checks of its own.
    bool Read(const Object& o, std::optional<Error>& err, EditorObjectParameter& p) {
        if (Fast(o, p)) return true;
        if (!ReadProp(graph_, o, err, p)) return false;
        Learn(o);
        return true;
    }

  private:
    // The two vector kinds are kept apart so that a class learned as one is not accepted where the
    // other belongs.
    enum class Kind : uint8_t { Unchecked, Prop, Vector2, Vector3 };
    // Member positions of id, objectName, pos, angle, baseScale, scale, isStaticObject, speed.
    using PropLayout = std::array<uint8_t, 8>;
    // Member positions of X, Y (and Z).
    using VectorLayout = std::array<uint8_t, 3>;

    // The order fixes the meaning of the layout indices: Learn and Fast use 0 to 7 as positions in
    // this list, so a change here must be made in both.
    static constexpr std::array<std::string_view, 8> kPropMembers = {
        "id", "objectName", "pos", "angle", "baseScale", "scale", "isStaticObject", "speed"};
    static constexpr std::array<std::string_view, 3> kVectorMembers = {"X", "Y", "Z"};

    // After the strict reader accepted `o`: its class and those of its vectors are checked.
    void Learn(const Object& o) {
        const ClassValue& prop = *o.AsClass();
        const ClassMetadata& meta = graph_.classes[prop.classIndex];
        PropLayout layout{};
        // Maps our order to the stream's. If the class lists speed first, layout[7] is 0. The cast
        // loses nothing, because Expect demanded exactly eight members and positions run from 0 to
        // 7.
        for (size_t i = 0; i < layout.size(); ++i)
            layout[i] = static_cast<uint8_t>(*meta.FindMember(kPropMembers[i]));
        // Must come before the assignment, because it is what gives the layout table its size.
        Remember(prop.classIndex, Kind::Prop);
        propLayouts_[prop.classIndex] = layout;
        // Entries 2, 4 and 5 are pos, baseScale and scale. A vector of a class not seen before
        // makes Fast fail, and the strict pass that follows learns that class too.
        LearnVector(prop.members[layout[2]], Kind::Vector2, 2);
        LearnVector(prop.members[layout[4]], Kind::Vector3, 3);
        LearnVector(prop.members[layout[5]], Kind::Vector3, 3);
    }

    void LearnVector(const Value& v, Kind kind, size_t axes) {
        // Dereferenced without tests because the strict reader has just accepted this value as a
        // vector object.
        const ClassValue& vector = *graph_.Target(v)->AsClass();
        const ClassMetadata& meta = graph_.classes[vector.classIndex];
        // Starts at zero, so for a Vector2 the third entry stays 0; the two-axis overload of
        // Vector does not read it.
        VectorLayout layout{};
        for (size_t i = 0; i < axes; ++i)
            layout[i] = static_cast<uint8_t>(*meta.FindMember(kVectorMembers[i]));
        Remember(vector.classIndex, kind);
        vectorLayouts_[vector.classIndex] = layout;
    }

    // Sizes the table of the given kind to the full number of classes the first time it is needed,
    // so later classes fit without another resize. The two tables grow independently.
    void Remember(size_t classIndex, Kind kind) {
        kinds_[classIndex] = kind;
        if (kind == Kind::Prop && propLayouts_.size() <= classIndex)
            propLayouts_.resize(graph_.classes.size());
        if (kind != Kind::Prop && vectorLayouts_.size() <= classIndex)
            vectorLayouts_.resize(graph_.classes.size());
    }

    // The gate for the fast way: the class object if its class was learned as `kind`, otherwise
    // null. A layout table may be indexed only after this succeeded, since it may still be empty
    // before. Accepts a null object.
    const ClassValue* OfKind(const Object* o, Kind kind) const {
        const ClassValue* value = o ? o->AsClass() : nullptr;
        if (!value || value->classIndex >= kinds_.size() || kinds_[value->classIndex] != kind)
            return nullptr;
        return value;
    }

    template <class T>
    static bool Get(const Values& members, uint8_t at, T& out) {
        // The position comes from the layout of the same class, but the type is still tested for
        // each value, as a declaration may be absent.
        const T* v = AsPrimitive<T>(members[at]);
        if (!v) return false;
        out = *v;
        return true;
    }

    bool Vector(const Value& v, CustomVector2& out) const {
        // False when the target's class has not been learned as this kind, which is not an error
        // yet: it only sends the prop to the strict reader.
        const ClassValue* c = OfKind(graph_.Target(v), Kind::Vector2);
        if (!c) return false;
        const VectorLayout& at = vectorLayouts_[c->classIndex];
        return Get(c->members, at[0], out.X) && Get(c->members, at[1], out.Y);
    }
    bool Vector(const Value& v, CustomVector3& out) const {
        const ClassValue* c = OfKind(graph_.Target(v), Kind::Vector3);
        if (!c) return false;
        const VectorLayout& at = vectorLayouts_[c->classIndex];
        return Get(c->members, at[0], out.X) && Get(c->members, at[1], out.Y) &&
               Get(c->members, at[2], out.Z);
    }

    // Records no errors, so false means "not settled here" rather than "faulty". The class is
    // tested first because its layout is needed to find the members.
    bool Fast(const Object& o, EditorObjectParameter& p) const {
        const ClassValue* prop = OfKind(&o, Kind::Prop);
        if (!prop) return false;
        const PropLayout& at = propLayouts_[prop->classIndex];
        const Values& m = prop->members;
        const Value& name = m[at[1]];
        // Treats a null name as empty, just as ClassReader::String does, so both ways give the
        // same prop.
        if (IsNull(name)) {
            p.objectName.clear();
        } else {
            const Object* text = graph_.Target(name);
            if (!text || !text->AsString()) return false;
            p.objectName = text->AsString()->text;
        }
        return Get(m, at[0], p.id) && Vector(m[at[2]], p.pos) && Get(m, at[3], p.angle) &&
               Vector(m[at[4]], p.baseScale) && Vector(m[at[5]], p.scale) &&
               Get(m, at[6], p.isStaticObject) && Get(m, at[7], p.speed);
    }

    const Graph& graph_;
    std::vector<Kind> kinds_;  // per class index
    std::vector<PropLayout> propLayouts_;
    std::vector<VectorLayout> vectorLayouts_;
};

bool ReadList(ClassReader& owner, std::optional<Error>& err,
              std::vector<EditorObjectParameter>& out, std::vector<size_t>* offsets) {
    // `owner` must have passed Expect. The path goes from the param member to the list object,
    // then to its backing array, then to the props, with each level checked before the next is
    // opened.
    const Graph& g = owner.graph();
    if (!owner.Declared("param", BinaryType::SystemClass, PrimitiveType::Null, kListClass))
        return false;
    const Object* listObj = ClassTarget(owner, "param");
    if (!listObj) return false;
    ClassReader list(g, *listObj, err);
    int32_t size = 0, version = 0;
    // `_version` is read only to check its type; its value is not used.
    if (!list.Expect(kListClass, true, {"_items", "_size", "_version"}) ||
        !list.Declared("_items", BinaryType::Class, PrimitiveType::Null,
                       "EditorObjectParameter[]") ||
        !list.Primitive("_size", PrimitiveType::Int32, size) ||
        !list.Primitive("_version", PrimitiveType::Int32, version))
        return false;
    const Object* itemsObj = g.Target(list.Get("_items"));
    const ArrayValue* items = itemsObj ? itemsObj->AsArray() : nullptr;
    if (!items) return list.Fail("List._items does not hold an array");
    // This reader is used only for its offset, so that array faults point at the array record.
    // Expect is not called on it, as an array has no class.
    ClassReader arr(g, *itemsObj, err);
    // Checked before the slots are used: `items` below is meaningful only for an array of objects
    // with one dimension and no lower bounds.
    if (items->shape != ArrayShape::Single || items->lengths.size() != 1 ||
        !items->lowerBounds.empty() || items->HasPrimitiveItems())
        return arr.Fail("List._items is not a single-dimension array of objects");
    const MemberType& element = items->elementType;
    // The library is looked up only for class elements, because other element types carry no
    // library to find.
    const Library* library =
        element.binaryType == BinaryType::Class ? g.FindLibrary(element.libraryId) : nullptr;
    if (element.binaryType != BinaryType::Class || element.className != "EditorObjectParameter" ||
        !library || library->name != kLibraryName)
        return arr.Fail("List._items is typed " +
                        (element.binaryType == BinaryType::Class
                             ? "'" + element.className + "[]'"
                             : std::string(Name(element.binaryType)) + "[]") +
                        ", not EditorObjectParameter[] of the game library");
    // A .NET list may keep a backing array longer than its count, so `_size` 3 with 4 slots is
    // fine and 5 with 4 is not. The sign is tested first, because a negative count would turn into
    // a huge one in the cast.
    if (size < 0 || static_cast<size_t>(size) > items->items.size())
        return list.Fail("List._size " + std::to_string(size) + " does not fit its array of " +
                         std::to_string(items->items.size()));
    out.clear();
    out.resize(static_cast<size_t>(size));  // bounded by the array that actually arrived
    // Kept the same length as `out`, so that index i means the same prop in both.
    if (offsets) offsets->resize(static_cast<size_t>(size));
    // Lives for one list only, as its layouts belong to the classes of this graph.
    PropCache props(g);
    for (size_t i = 0; i < static_cast<size_t>(size); ++i) {
        // Slots within the size must hold an object: a null among the counted props is a fault,
        // not a gap.
        const Object* propObj = g.Target(items->items[i]);
        if (!propObj || !propObj->AsClass())
            return arr.Fail("prop " + std::to_string(i) + " is missing");
        if (!props.Read(*propObj, err, out[i])) return false;
        if (offsets) (*offsets)[i] = propObj->offset;
    }
    // The spare slots must be null. With `_size` 3 and 4 slots, only slot 3 is looked at here.
    for (size_t i = static_cast<size_t>(size); i < items->items.size(); ++i)
        if (!IsNull(items->items[i]))
            return arr.Fail("List._items slot " + std::to_string(i) +
                            " past the list's size is not empty");
    return true;
}

// `owned` is the graph itself when the caller gives it up: the picture is then moved out.
bool ReadImage(ClassReader& owner, Graph* owned, std::vector<uint8_t>& out, size_t* offset) {
    if (!owner.Declared("image", BinaryType::PrimitiveArray, PrimitiveType::Byte)) return false;
    const Value& v = owner.Get("image");
    // A null picture becomes an empty one, and `offset` keeps the value the caller put there.
    if (IsNull(v)) {
        out.clear();
        return true;
    }
    const Object* obj = owner.graph().Target(v);
    const ArrayValue* arr = obj ? obj->AsArray() : nullptr;
    // Null unless the primitives are stored as bytes, so an array of another element type is
    // refused below.
    const auto* bytes = arr ? std::get_if<std::vector<uint8_t>>(&arr->primitives) : nullptr;
    // An array that records its lower bound is as good as a plain one as long as that bound is 0.
    const bool zeroBased =
        arr && (arr->shape == ArrayShape::Single ||
                (arr->shape == ArrayShape::SingleOffset && arr->lowerBounds == std::vector{0}));
    if (!arr || !arr->HasPrimitiveItems() || !bytes || arr->lengths.size() != 1 || !zeroBased)
        return owner.Fail("EditorMap.image is not a zero-based byte array");
    *offset = obj->offset;
    // `owned` must be the same graph the owner reads from, since the object is found again there
    // by its id. After the move the graph no longer holds the picture, so it can be taken only
    // once; otherwise the bytes are copied.
    if (owned)
        out = std::move(std::get<std::vector<uint8_t>>(
            std::get<ArrayValue>(*owned->MutableBody(obj->id)).primitives));
    else
        out = *bytes;
    return true;
}

// Fills `where` along the way. The image offset starts out as the root's, so a picture fault has a
// position even when the picture is null.
Result<EditorMap> Map(const Graph& graph, Graph* owned, Offsets& where) {
    const Object* root = graph.Root();
    if (!root) return Error{0, "the stream has no root object"};
    where.map = where.image = root->offset;
    std::optional<Error> err;
    ClassReader r(graph, *root, err);
    EditorMap map;
    nrbf::DateTime time;
    // The chain reads the members in order and stops at the first failure; Expect must stay in
    // front. ReadList and ReadImage also write their offsets.
    const bool ok = r.Expect("EditorMap", false,
                             {"time", "mapName", "param", "dollPostion", "camPos", "camOrthor",
                              "boundX", "boundY", "image", "isInvalid", "canUpload"}) &&
                    r.Primitive("time", PrimitiveType::DateTime, time) &&
                    r.String("mapName", map.mapName) && ReadList(r, err, map.param, &where.props) &&
                    r.Vector2("dollPostion", map.dollPostion) && r.Vector2("camPos", map.camPos) &&
                    r.Primitive("camOrthor", PrimitiveType::Single, map.camOrthor) &&
                    r.Vector2("boundX", map.boundX) && r.Vector2("boundY", map.boundY) &&
                    ReadImage(r, owned, map.image, &where.image) &&
                    r.Primitive("isInvalid", PrimitiveType::Boolean, map.isInvalid) &&
                    r.Primitive("canUpload", PrimitiveType::Boolean, map.canUpload);
    // A failed step normally leaves its reason in `err`; the general message makes sure there is
    // an error to return even if none was recorded.
    if (!ok) return err ? *err : Error{root->offset, "unreadable level"};
    // The tick count is taken over unchanged; no time zone is applied.
    map.time.ticks = time.Ticks();
    // The fourth kind (local, ambiguous in daylight saving) is still a local time.
    map.time.kind = time.Kind() == DateTimeKind::Unspecified ? LevelTime::Kind::Unspecified
                    : time.Kind() == DateTimeKind::Utc       ? LevelTime::Kind::Utc
                                                             : LevelTime::Kind::Local;
    return map;
}

// Every check in turn: the decoder's caps and the layout, the graph, the document's classes;
// each stops at its first fault. Then the values, where every fault is listed in `faults`.
Result<EditorMap> Load(std::span<const uint8_t> bytes, const ValueLimits& limits,
                       std::vector<Error>* faults) {
    // The decoder's caps act while the graph is being built, so an oversized stream is refused
    // before the later stages spend any work on it.
    Result<Graph> graph = Decode(bytes, DecoderLimits());
    if (!graph) return graph.error();
    if (std::optional<Error> fault = CheckGraph(graph.value())) return *fault;
    Offsets where;
    // The graph is passed twice, once to read and once to give up. It is local and not needed
    // after this call, so the picture can be moved out instead of copied.
    Result<EditorMap> map = Map(graph.value(), &graph.value(), where);
    if (!map) return map;
    std::vector<Error> found = CheckValues(map.value(), where, limits);
    if (found.empty()) return map;
    // Copied before `found` is moved from, as the list may no longer hold it afterwards.
    Error first = found.front();
    if (faults) *faults = std::move(found);
    return first;
}

}  // namespace

// Only maps: neither CheckGraph nor CheckValues runs, so the caller gets the values as they stand
// in the graph. The graph is const, so the picture is copied.
Result<EditorMap> FromGraph(const Graph& graph) {
    Offsets where;
    return Map(graph, nullptr, where);
}

// Values with several faults give only the first one as the error.
Result<EditorMap> Read(std::span<const uint8_t> bytes, const ValueLimits& limits) {
    return Load(bytes, limits, nullptr);
}

std::vector<Error> Check(std::span<const uint8_t> bytes, const ValueLimits& limits) {
    std::vector<Error> faults;
    Result<EditorMap> map = Load(bytes, limits, &faults);
    // Load fills `faults` only at the value stage. A failure before that leaves the list empty, so
    // its single error is added here. An empty result therefore means that Read would accept the
    // same bytes with the same limits.
    if (!map && faults.empty()) faults.push_back(map.error());
    return faults;
}

}  // namespace crashlab::LevelFile
