// Writing level files. ToGraph builds the record graph of a document; Write produces the bytes
// that Encode(ToGraph(map)) gives, straight from the document, without building the graph (a
// graph of 500 props costs about a megabyte of small objects for a 109 KB file). Tests hold the
// two to the same bytes.
#include <optional>
#include <string>

#include "editor/LevelFile.h"
#include "editor/LevelLayout.h"
#include "serialization/NrbfWriter.h"

namespace crashlab::LevelFile {

using namespace nrbf;

namespace {

using LevelLayout::kLibraryId;

// Object ids as both writers hand them out: 1 is the document, 2 the library; then the
// document's name, the list, the four vectors of the document (value records take negative
// ids), the picture, the list's array, one id per prop, and for each prop in turn its name and
// its three vectors.
struct Ids {
    static constexpr int32_t kMap = 1, kName = 3, kList = 4, kDoll = -5, kCam = -6, kBoundX = -7,
                             kBoundY = -8, kImage = 9, kItems = 10, kFirstProp = 11;
    static int32_t Prop(size_t i) { return kFirstProp + static_cast<int32_t>(i); }
    // The first id after the prop ids; prop i's name, pos, baseScale and scale come 4 i later.
    static int32_t PropPart(size_t count, size_t i, int32_t part) {
        return kFirstProp + static_cast<int32_t>(count + 4 * i) + part;
    }
    static int32_t PropName(size_t count, size_t i) { return PropPart(count, i, 0); }
    static int32_t Pos(size_t count, size_t i) { return -PropPart(count, i, 1); }
    static int32_t BaseScale(size_t count, size_t i) { return -PropPart(count, i, 2); }
    static int32_t Scale(size_t count, size_t i) { return -PropPart(count, i, 3); }
};

DateTime TimeOf(const EditorMap& map) {
    return DateTime::From(map.time.ticks, static_cast<DateTimeKind>(map.time.kind));
}

// ---- the graph -------------------------------------------------------------------------------

// Builds the graph in the layout the .NET formatter uses: strings and value records inline,
// reference objects (the list, its array, the picture, each prop) as top-level records.
class GraphBuilder {
  public:
    explicit GraphBuilder(const EditorMap& map) : graph(9 + 5 * map.param.size(), Slots(map)) {
        graph.header.rootId = Ids::kMap;
        graph.libraries.push_back({kLibraryId, std::string(kLibraryName)});
        const LevelLayout::Classes& c = LevelLayout::Declared();
        mapClass_ = AddClass(c.map);
        listClass_ = AddClass(c.list);
        propClass_ = AddClass(c.prop);
        vec2Class_ = AddClass(c.vector2);
        vec3Class_ = AddClass(c.vector3);
    }

    // The document, its name, the list, the picture, the list's array and four vectors make 9
    // objects, a prop, its name and three vectors 5 more each. Their slots: 11 + 3 + 4 * 2 for
    // the document, the list and its vectors, the array's, and 16 per prop.
    static size_t Slots(const EditorMap& map) {
        return 22 + ListCapacity(map.param.size()) + 16 * map.param.size();
    }

    Graph graph;

    void Build(const EditorMap& map) {
        const size_t count = map.param.size();
        const size_t capacity = ListCapacity(count);

        // Records are added in the order the formatter writes them: nested ones first, since
        // they sit inside their owner; top-level ones in order.
        const Value doll = Vec2(Ids::kDoll, map.dollPostion), cam = Vec2(Ids::kCam, map.camPos),
                    bx = Vec2(Ids::kBoundX, map.boundX), by = Vec2(Ids::kBoundY, map.boundY);
        Add(Ids::kMap,
            ClassValue{mapClass_,
                       Slots({nrbf::Primitive(TimeOf(map)), String(Ids::kName, map.mapName),
                              Ref{Ids::kList, false}, doll, cam, nrbf::Primitive(map.camOrthor), bx,
                              by, Ref{Ids::kImage, false}, nrbf::Primitive(map.isInvalid),
                              nrbf::Primitive(map.canUpload)})});
        const auto size = nrbf::Primitive(static_cast<int32_t>(count));
        Add(Ids::kList, ClassValue{listClass_, Slots({Ref{Ids::kItems, false}, size, size})});
        Add(Ids::kImage, ArrayValue::SinglePrimitive(std::vector<uint8_t>(map.image)));

        Values slots = graph.NewValues(capacity);
        for (size_t i = 0; i < count; ++i) slots.push_back(Ref{Ids::Prop(i), false});
        slots.resize(capacity, Null{});
        Add(Ids::kItems,
            ArrayValue::BinarySingle(MemberType::OfClass("EditorObjectParameter", kLibraryId),
                                     std::move(slots)));

        for (size_t i = 0; i < count; ++i) {
            const EditorObjectParameter& p = map.param[i];
            const Value name = String(Ids::PropName(count, i), p.objectName);
            const Value pos = Vec2(Ids::Pos(count, i), p.pos);
            const Value baseScale = Vec3(Ids::BaseScale(count, i), p.baseScale);
            const Value scale = Vec3(Ids::Scale(count, i), p.scale);
            Add(Ids::Prop(i),
                ClassValue{
                    propClass_,
                    Slots({nrbf::Primitive(p.id), name, pos, nrbf::Primitive(p.angle), baseScale,
                           scale, nrbf::Primitive(p.isStaticObject), nrbf::Primitive(p.speed)})});
        }
    }

  private:
    size_t AddClass(const ClassMetadata& metadata) {
        graph.classes.push_back(metadata);
        return graph.classes.size() - 1;
    }
    Values Slots(std::initializer_list<Value> values) {
        Values slots = graph.NewValues(values.size());
        slots.assign(values);
        return slots;
    }
    void Add(int32_t id, ObjectBody body) { graph.Add(Object{id, std::move(body), 0}); }
    Value Nested(int32_t id, ObjectBody body) {
        Add(id, std::move(body));
        return Ref{id, true};
    }
    Value String(int32_t id, const std::string& text) { return Nested(id, StringValue{text}); }
    Value Vec2(int32_t id, CustomVector2 v) {
        return Nested(id,
                      ClassValue{vec2Class_, Slots({nrbf::Primitive(v.X), nrbf::Primitive(v.Y)})});
    }
    Value Vec3(int32_t id, CustomVector3 v) {
        return Nested(id, ClassValue{vec3Class_, Slots({nrbf::Primitive(v.X), nrbf::Primitive(v.Y),
                                                        nrbf::Primitive(v.Z)})});
    }

    size_t mapClass_ = 0, listClass_ = 0, propClass_ = 0, vec2Class_ = 0, vec3Class_ = 0;
};

// ---- the bytes -------------------------------------------------------------------------------

// The records Encode writes for the graph above, field by field. The first object of each class
// carries its metadata; later ones name that object in a ClassWithId record.
class StreamWriter {
  public:
    Result<std::vector<uint8_t>> Run(const EditorMap& map) {
        if (!IsWellFormed(TimeOf(map)))
            return Error{0, "DateTime ticks " + std::to_string(TimeOf(map).Ticks()) +
                                " lie past the year 9999"};
        const size_t count = map.param.size();
        const size_t capacity = ListCapacity(count);
        size_t estimate = 1024 + map.mapName.size() + map.image.size() + 5 * capacity;
        for (const EditorObjectParameter& p : map.param) estimate += 96 + p.objectName.size();
        w_.Reserve(estimate);

        const LevelLayout::Classes& c = LevelLayout::Declared();
        w_.Record(RecordType::SerializedStreamHeader);
        w_.Int32(Ids::kMap);
        w_.Int32(-1);
        w_.Int32(1);
        w_.Int32(0);
        w_.Record(RecordType::BinaryLibrary);
        w_.Int32(kLibraryId);
        w_.String(kLibraryName);

        ClassRecord(Ids::kMap, c.map);
        w_.Little(TimeOf(map).raw);
        if (!String(Ids::kName, map.mapName, [] { return std::string("mapName"); })) return *error_;
        Reference(Ids::kList);
        Vector(Ids::kDoll, c.vector2, vector2_, {map.dollPostion.X, map.dollPostion.Y});
        Vector(Ids::kCam, c.vector2, vector2_, {map.camPos.X, map.camPos.Y});
        w_.Single(map.camOrthor);
        Vector(Ids::kBoundX, c.vector2, vector2_, {map.boundX.X, map.boundX.Y});
        Vector(Ids::kBoundY, c.vector2, vector2_, {map.boundY.X, map.boundY.Y});
        Reference(Ids::kImage);
        w_.Boolean(map.isInvalid);
        w_.Boolean(map.canUpload);

        ClassRecord(Ids::kList, c.list);
        Reference(Ids::kItems);
        w_.Int32(static_cast<int32_t>(count));
        w_.Int32(static_cast<int32_t>(count));

        w_.Record(RecordType::ArraySinglePrimitive);
        w_.Int32(Ids::kImage);
        w_.Int32(static_cast<int32_t>(map.image.size()));
        w_.Byte(static_cast<uint8_t>(PrimitiveType::Byte));
        w_.Raw(map.image.data(), map.image.size());

        w_.Record(RecordType::BinaryArray);
        w_.Int32(Ids::kItems);
        w_.Byte(static_cast<uint8_t>(ArrayShape::Single));
        w_.Int32(1);
        w_.Int32(static_cast<int32_t>(capacity));
        w_.Byte(static_cast<uint8_t>(BinaryType::Class));
        w_.String("EditorObjectParameter");
        w_.Int32(kLibraryId);
        for (size_t i = 0; i < count; ++i) Reference(Ids::Prop(i));
        Nulls(capacity - count);

        for (size_t i = 0; i < count; ++i) {
            const EditorObjectParameter& p = map.param[i];
            Class(Ids::Prop(i), c.prop, prop_);
            w_.Int32(p.id);
            if (!String(Ids::PropName(count, i), p.objectName,
                        [i] { return "param[" + std::to_string(i) + "].objectName"; }))
                return *error_;
            Vector(Ids::Pos(count, i), c.vector2, vector2_, {p.pos.X, p.pos.Y});
            w_.Single(p.angle);
            Vector(Ids::BaseScale(count, i), c.vector3, vector3_,
                   {p.baseScale.X, p.baseScale.Y, p.baseScale.Z});
            Vector(Ids::Scale(count, i), c.vector3, vector3_, {p.scale.X, p.scale.Y, p.scale.Z});
            w_.Boolean(p.isStaticObject);
            w_.Int32(p.speed);
        }
        w_.Record(RecordType::MessageEnd);
        return w_.Take();
    }

  private:
    // The record that carries a class's metadata, for its first object `id`.
    void ClassRecord(int32_t id, const ClassMetadata& metadata) {
        w_.Record(metadata.FullRecordType());
        w_.Int32(id);
        w_.String(metadata.name);
        w_.Int32(static_cast<int32_t>(metadata.memberNames.size()));
        for (const std::string& member : metadata.memberNames) w_.String(member);
        for (const MemberType& type : *metadata.memberTypes)
            w_.Byte(static_cast<uint8_t>(type.binaryType));
        for (const MemberType& type : *metadata.memberTypes) {
            switch (type.binaryType) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    w_.Byte(static_cast<uint8_t>(type.primitiveType));
                    break;
                case BinaryType::SystemClass:
                    w_.String(type.className);
                    break;
                case BinaryType::Class:
                    w_.String(type.className);
                    w_.Int32(type.libraryId);
                    break;
                default:
                    break;
            }
        }
        if (metadata.libraryId) w_.Int32(*metadata.libraryId);
    }

    // An object of a class: in full the first time, then by the id of that first object.
    void Class(int32_t id, const ClassMetadata& metadata, std::optional<int32_t>& carrier) {
        if (carrier) {
            w_.Record(RecordType::ClassWithId);
            w_.Int32(id);
            w_.Int32(*carrier);
            return;
        }
        carrier = id;
        ClassRecord(id, metadata);
    }

    void Vector(int32_t id, const ClassMetadata& metadata, std::optional<int32_t>& carrier,
                std::initializer_list<float> axes) {
        Class(id, metadata, carrier);
        for (float axis : axes) w_.Single(axis);
    }

    // `what` names the text for the error, which is rare enough to be worth a function.
    template <class What>
    bool String(int32_t id, const std::string& text, What what) {
        const size_t at = w_.size();
        w_.Record(RecordType::BinaryObjectString);
        w_.Int32(id);
        if (w_.String(text)) return true;
        error_ = Error{at, what() + " is not valid UTF-8"};
        return false;
    }

    void Reference(int32_t id) {
        w_.Record(RecordType::MemberReference);
        w_.Int32(id);
    }

    void Nulls(size_t run) {
        if (run == 0) return;
        if (run == 1) {
            w_.Record(RecordType::ObjectNull);
        } else if (run < 256) {
            w_.Record(RecordType::ObjectNullMultiple256);
            w_.Byte(static_cast<uint8_t>(run));
        } else {
            w_.Record(RecordType::ObjectNullMultiple);
            w_.Int32(static_cast<int32_t>(run));
        }
    }

    Writer w_;
    std::optional<Error> error_;
    std::optional<int32_t> prop_, vector2_, vector3_;  // the objects that carry the metadata
};

}  // namespace

size_t ListCapacity(size_t count) {
    if (count == 0) return 0;
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

Graph ToGraph(const EditorMap& map) {
    GraphBuilder b(map);
    b.Build(map);
    return std::move(b.graph);
}

Result<std::vector<uint8_t>> Write(const EditorMap& map) {
    return StreamWriter().Run(map);
}

}  // namespace crashlab::LevelFile
