// The .lvl format: exact stored form, round trips, other valid encodings, damaged files.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/LevelFile.h"
#include "platform/render/PngCodec.h"
#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfEncoder.h"

namespace crashlab {
namespace {

using namespace nrbf;

// Checks that an EditorMap survives LevelFile::Write and LevelFile::Read, that its stored graph
// has one exact shape, and that altered input is refused with an error. Prop, Png and FiveProps
// build the sample level, and MustWrite turns it into bytes. Some tests go below the level reader:
// they take a graph from LevelFile::ToGraph or Decode, inspect or change it, and may send it
// through Encode back to Read. That path yields streams that are well formed yet differ from what
// Write produces. The tests share no state.
EditorObjectParameter Prop(int32_t id, std::string name, float x, int32_t speed) {
    EditorObjectParameter p;
    p.id = id;
    p.objectName = std::move(name);
    p.pos = {x, x / 2};
    p.angle = 45;
    p.baseScale = {1, 1, 1};
    p.scale = {2, 0.5f, 1};
    p.isStaticObject = id % 2 == 0;
    p.speed = speed;
    return p;
}

// A real PNG of w x h pixels.
std::vector<uint8_t> Png(int w, int h) {
    // The cast comes before the multiplication, so the pixel count is worked out in size_t and not
    // in int.
    Picture picture{w, h, std::vector<Rgba>(static_cast<size_t>(w) * h, Rgba{200, 40, 10, 255})};
    return EncodePng(picture).value_or(std::vector<uint8_t>{});
}

// Most members set here differ from a new map's defaults, such as camOrthor 37.5 against 50 and
// isInvalid false against true, so a member lost on the way shows up in a comparison. boundY and
// canUpload keep their defaults.
EditorMap FiveProps() {
    EditorMap map("Jump #2");
    // Five props are one more than a capacity of 4 holds, so the stored list has spare slots. The
    // speeds come out as 1, 3, 5, kNoSpeed and 9, and only index 2 is a PISTON.
    for (int i = 0; i < 5; ++i)
        map.param.push_back(Prop(i, i == 2 ? "PISTON" : "SAW", 10.0f * i,
                                 i == 3 ? EditorObjectParameter::kNoSpeed : 2 * i + 1));
    map.dollPostion = {30, 10};
    map.camPos = {-4, 2.5f};
    map.camOrthor = 37.5f;
    map.boundX = {-120, 140};
    map.image = Png(3, 2);
    map.isInvalid = false;
    map.time = LevelTime{638700000000000000, LevelTime::Kind::Local};
    return map;
}

// A failed write is recorded with EXPECT because ASSERT macros need a function that returns void.
// The caller then gets an empty vector, which Read refuses.
std::vector<uint8_t> MustWrite(const EditorMap& map) {
    auto bytes = LevelFile::Write(map);
    EXPECT_TRUE(bytes.ok());
    return bytes ? bytes.value() : std::vector<uint8_t>{};
}

TEST(LevelFileTest, NewLevelKeepsItsDefaults) {
    auto read = LevelFile::Read(MustWrite(EditorMap("Fresh")));
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    const EditorMap& m = read.value();
    EXPECT_EQ(m.mapName, "Fresh");
    EXPECT_EQ(m.camOrthor, 50);
    EXPECT_EQ(m.boundX, CustomVector2(-100, 100));
    EXPECT_EQ(m.boundY, CustomVector2(-100, 100));
    EXPECT_TRUE(m.image.empty());
    EXPECT_TRUE(m.isInvalid);
    EXPECT_TRUE(m.canUpload);
    EXPECT_TRUE(m.param.empty());
    EXPECT_EQ(m.time, LevelTime{});
    // The whole-map comparison also covers members not listed above, such as dollPostion and
    // camPos.
    EXPECT_EQ(m, EditorMap("Fresh"));
}

TEST(LevelFileTest, FivePropsKeepEveryMemberInAListOfCapacityEight) {
    const EditorMap map = FiveProps();
    const auto bytes = MustWrite(map);
    auto read = LevelFile::Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    EXPECT_EQ(read.value(), map);
    // Index 3 was given kNoSpeed. The literal pins the stored number: if the constant changed, the
    // round trip above would still pass and this line would fail.
    EXPECT_EQ(read.value().param[3].speed, -2147483648);
    EXPECT_EQ(read.value().time.kind, LevelTime::Kind::Local);

    // An EditorMap does not show the list's capacity, so the bytes are decoded again as a plain
    // graph to look at the backing array.
    auto graph = Decode(bytes);
    ASSERT_TRUE(graph.ok());
    const Graph& g = graph.value();
    const Object* list = g.Target(*g.Member(*g.Root(), "param"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*AsPrimitive<int32_t>(*g.Member(*list, "_size")), 5);
    const ArrayValue* items = g.Target(*g.Member(*list, "_items"))->AsArray();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->items.size(), 8u);
    // Capacity 8 less 5 props leaves 3 slots, and they must be stored as nulls rather than left
    // out.
    EXPECT_EQ(std::count_if(items->items.begin(), items->items.end(),
                            [](const Value& v) { return IsNull(v); }),
              3);
    const DateTime* t = AsPrimitive<DateTime>(*g.Member(*g.Root(), "time"));
    EXPECT_EQ(t->Kind(), DateTimeKind::Local);
}

// Write skips the graph; it must give the very bytes the general encoder writes for ToGraph's.
TEST(LevelFileTest, WriteGivesTheBytesTheEncoderWritesForTheGraph) {
    // This map covers what FiveProps does not: multi-byte text, an empty string, an empty image
    // and a Utc time.
    EditorMap unicode = FiveProps();
    unicode.mapName = "Đường đua 🚗";
    unicode.param[1].objectName.clear();
    unicode.image.clear();
    unicode.time = LevelTime{5, LevelTime::Kind::Utc};
    // 1, 3, 212 and 1,023 null slots after the props: every form of a null run.
    std::vector<EditorMap> maps = {EditorMap(""), FiveProps(), unicode};
    // Capacity doubles from 4, so 3 props leave 4 - 3 = 1 slot, 13 leave 16 - 13 = 3, 300 leave
    // 512 - 300 = 212 and 1025 leave 2048 - 1025 = 1023. A null run of up to 255 fits a one-byte
    // count; the last one needs the wider form.
    for (size_t count : {3, 13, 300, 1025}) {
        EditorMap map("Many " + std::to_string(count));
        for (size_t i = 0; i < count; ++i)
            map.param.push_back(Prop(static_cast<int32_t>(i % 14), i % 3 ? "SAW" : "FAN",
                                     static_cast<float>(i), static_cast<int32_t>(i % 11) - 5));
        maps.push_back(std::move(map));
    }
    for (const EditorMap& map : maps) {
        auto encoded = Encode(LevelFile::ToGraph(map));
        ASSERT_TRUE(encoded.ok()) << map.mapName << ": " << encoded.error().Describe();
        EXPECT_EQ(MustWrite(map), encoded.value()) << map.mapName;
    }
    EditorMap bad = FiveProps();
    // 0xC3 opens a two-byte UTF-8 character whose second byte is absent. The error must name the
    // prop by index and member.
    bad.param[4].objectName = "\xC3";
    auto refused = LevelFile::Write(bad);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "param[4].objectName is not valid UTF-8");
    // The map is built anew so that the broken name cannot be what makes the second write fail.
    bad = FiveProps();
    bad.time.ticks = -1;
    EXPECT_FALSE(LevelFile::Write(bad).ok()) << "a time past the year 9999";
}

TEST(LevelFileTest, ListCapacityGrowsLikeAListFilledOneByOne) {
    // The first prop makes room for 4, and a full list doubles when one more arrives: 8 props
    // still fit 8, 9 need 16, and 33 pass through 4, 8, 16 and 32 to reach 64. An empty list has
    // no slots at all.
    const std::vector<std::pair<size_t, size_t>> cases = {{0, 0}, {1, 4},  {4, 4},  {5, 8},
                                                          {8, 8}, {9, 16}, {33, 64}};
    for (auto [count, capacity] : cases)
        EXPECT_EQ(LevelFile::ListCapacity(count), capacity) << count;
}

TEST(LevelFileTest, StoredFormUsesTheFixedNamesLibraryAndMemberTypes) {
    const Graph g = LevelFile::ToGraph(FiveProps());
    ASSERT_EQ(g.libraries.size(), 1u);
    EXPECT_EQ(g.libraries[0].name,
              "Crashlab, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    auto find = [&](std::string_view name) -> const ClassMetadata& {
        auto it = std::find_if(g.classes.begin(), g.classes.end(),
                               [&](auto& c) { return c.name == name; });
        EXPECT_NE(it, g.classes.end()) << name;
        return *it;
    };
    const ClassMetadata& map = find("EditorMap");
    EXPECT_EQ(map.memberNames, (std::vector<std::string>{"time", "mapName", "param", "dollPostion",
                                                         "camPos", "camOrthor", "boundX", "boundY",
                                                         "image", "isInvalid", "canUpload"}));
    // Types and names run in parallel, so t[5] belongs to camOrthor, t[8] to image and t[10] to
    // canUpload. Moving a member shifts both lists.
    const auto& t = *map.memberTypes;
    EXPECT_EQ(t[0], MemberType::OfPrimitive(PrimitiveType::DateTime));
    EXPECT_EQ(t[1], MemberType::OfString());
    EXPECT_EQ(t[2], MemberType::OfSystemClass(
                        "System.Collections.Generic.List`1[[EditorObjectParameter, Crashlab, "
                        "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]"));
    EXPECT_EQ(t[3], MemberType::OfClass("CustomVector2", 2));
    EXPECT_EQ(t[5], MemberType::OfPrimitive(PrimitiveType::Single));
    EXPECT_EQ(t[8], MemberType::OfPrimitiveArray(PrimitiveType::Byte));
    EXPECT_EQ(t[10], MemberType::OfPrimitive(PrimitiveType::Boolean));
    // The list class is looked up by the very name the param member declares, so the two spellings
    // must agree.
    const ClassMetadata& list = find(t[2].className);
    EXPECT_TRUE(list.IsSystem());
    EXPECT_EQ((*list.memberTypes)[0], MemberType::OfClass("EditorObjectParameter[]", 2));
    const ClassMetadata& prop = find("EditorObjectParameter");
    EXPECT_EQ(prop.memberNames,
              (std::vector<std::string>{"id", "objectName", "pos", "angle", "baseScale", "scale",
                                        "isStaticObject", "speed"}));
    EXPECT_EQ((*prop.memberTypes)[7], MemberType::OfPrimitive(PrimitiveType::Int32));
    EXPECT_EQ(find("CustomVector3").memberNames, (std::vector<std::string>{"X", "Y", "Z"}));
}

// Every object written as its own top-level record, in reverse order, with member references.
Graph Flattened(const Graph& g) {
    Graph out;
    // Header, libraries and classes go over unchanged. Only the order of the objects and the
    // nested flags of their references differ from the source graph.
    out.header = g.header;
    out.libraries = g.libraries;
    out.classes = g.classes;
    std::vector<Object> objects(g.Objects().begin(), g.Objects().end());
    std::reverse(objects.begin(), objects.end());
    // Clearing nested turns an object written in place into a reference by id. Values that are not
    // a Ref, such as primitives, stay as they are.
    auto unnest = [](Values& values) {
        for (Value& v : values)
            if (auto* r = std::get_if<Ref>(&v)) r->nested = false;
    };
    // Each copy keeps its id, so references still name the right object wherever it now stands.
    // Bodies that are neither a class nor an array, such as strings, pass through untouched.
    for (Object o : objects) {
        if (auto* c = std::get_if<ClassValue>(&o.body)) unnest(c->members);
        if (auto* a = std::get_if<ArrayValue>(&o.body)) unnest(a->items);
        out.Add(std::move(o));
    }
    return out;
}

TEST(LevelFileTest, OtherValidEncodingsOfTheSameGraphReadTheSame) {
    const EditorMap map = FiveProps();
    // Reordered records, forward and backward references.
    auto flat = Encode(Flattened(LevelFile::ToGraph(map)));
    ASSERT_TRUE(flat.ok()) << flat.error().Describe();
    auto read = LevelFile::Read(flat.value());
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    EXPECT_EQ(read.value(), map);

    // One string record shared by every prop that has the same kind name.
    Graph shared = LevelFile::ToGraph(map);
    // Zero means that no SAW string has been met yet.
    int32_t firstSaw = 0;
    for (const Object& o : shared.Objects()) {
        if (!o.AsClass() || shared.ClassOf(o)->name != "EditorObjectParameter") continue;
        // The members are changed in a copy, which is put back through MutableBody once the name
        // has been redirected.
        ClassValue c = *o.AsClass();
        const Object* name = shared.Target(c.members[1]);
        // The PISTON prop is passed over. Of the four SAW props, the first keeps its string and
        // the other three are pointed at it.
        if (name->AsString()->text != "SAW") continue;
        if (!firstSaw) {
            firstSaw = name->id;
            continue;
        }
        c.members[1] = Ref{firstSaw, false};
        *shared.MutableBody(o.id) = c;
    }
    Graph pruned;  // drop the strings nothing names any more
    pruned.header = shared.header;
    pruned.libraries = shared.libraries;
    pruned.classes = shared.classes;
    for (const Object& o : shared.Objects()) {
        if (o.AsString() && o.AsString()->text == "SAW" && o.id != firstSaw) continue;
        pruned.Add(o);
    }
    auto sharedBytes = Encode(pruned);
    ASSERT_TRUE(sharedBytes.ok()) << sharedBytes.error().Describe();
    read = LevelFile::Read(sharedBytes.value());
    ASSERT_TRUE(read.ok()) << read.error().Describe();
    EXPECT_EQ(read.value(), map);
}

TEST(LevelFileTest, KnownClassesWithWrongContentAreRefusedWithTheRecordOffset) {
    // damage edits a graph in place, and message is a fragment that the reader's error must
    // contain.
    struct Case {
        const char* what;
        std::function<void(Graph&)> damage;
        const char* message;
    };
    // Returns a reference into the graph's own class list, so an assignment through it changes
    // what gets encoded.
    auto classNamed = [](Graph& g, std::string_view n) -> ClassMetadata& {
        return *std::find_if(g.classes.begin(), g.classes.end(),
                             [&](auto& c) { return c.name == n; });
    };
    const std::vector<Case> cases = {
        {"unknown root class", [&](Graph& g) { classNamed(g, "EditorMap").name = "EvilMap"; },
         "unknown class 'EvilMap'"},
        {"foreign library", [](Graph& g) { g.libraries[0].name = "Other, Version=1.0.0.0"; },
         "comes from library"},
        {"member declared with another type",
         [&](Graph& g) {
             (*classNamed(g, "EditorMap").memberTypes)[5] =
                 MemberType::OfPrimitive(PrimitiveType::Double);
             // The value changes along with its declared type. The graph therefore stays
             // consistent and encodes, and only the level reader has a reason to refuse it.
             auto* c = std::get_if<ClassValue>(g.MutableBody(1));
             c->members[5] = Primitive(50.0);
         },
         "EditorMap.camOrthor is declared with the wrong type"},
        {"renamed member", [&](Graph& g) { classNamed(g, "CustomVector2").memberNames[1] = "Q"; },
         "has no member 'Y'"},
        // Props after the first are read by member position; a bad value still gets the reason.
        {"fourth prop's speed a float",
         [&](Graph& g) {
             // Without declared member types the class record no longer says that speed is an
             // Int32, so the fault has to be found from the value itself.
             classNamed(g, "EditorObjectParameter").memberTypes.reset();
             // The counter rises only for objects that pass the class test before it, so it
             // reaches 4 at the fourth prop.
             int props = 0;
             for (const Object& o : g.Objects())
                 if (o.AsClass() && g.ClassOf(o)->name == "EditorObjectParameter" && ++props == 4)
                     std::get<ClassValue>(*g.MutableBody(o.id)).members[7] = Primitive(1.5f);
         },
         "EditorObjectParameter.speed holds a value of the wrong type"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh graph, so one case's damage never reaches the next.
        Graph g = LevelFile::ToGraph(FiveProps());
        c.damage(g);
        auto bytes = Encode(g);
        // Encoding has to succeed: the fault under test lies in the content and not in the form of
        // the stream.
        ASSERT_TRUE(bytes.ok()) << c.what << ": " << bytes.error().Describe();
        auto read = LevelFile::Read(bytes.value());
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error().message.find(c.message), std::string::npos)
            << c.what << ": " << read.error().Describe();
        // The stream header sits at offset 0, so a zero would not point at the record that is
        // wrong.
        EXPECT_GT(read.error().offset, 0u) << c.what;
    }
}

TEST(LevelFileTest, TruncatedAndBitFlippedFilesAreRejectedOrReadSafely) {
    const auto bytes = MustWrite(FiveProps());
    // n stops one short of the full size, so every input here is a strict prefix, beginning with
    // the empty file. The reported offset may not lie past the bytes given.
    for (size_t n = 0; n < bytes.size(); ++n) {
        auto read = LevelFile::Read(std::span(bytes.data(), n));
        ASSERT_FALSE(read.ok()) << "prefix " << n;
        EXPECT_LE(read.error().offset, n);
    }
    size_t rejected = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            // A new copy for each flip keeps the damage to exactly one bit.
            auto copy = bytes;
            copy[i] ^= static_cast<uint8_t>(1 << bit);
            auto read = LevelFile::Read(copy);  // must neither crash nor hang
            if (!read.ok()) {
                ++rejected;
                EXPECT_FALSE(read.error().message.empty());
            }
        }
    // Most flips hit structure; flips inside float or byte payloads still read as a level.
    EXPECT_GT(rejected, bytes.size() * 2);
}

}  // namespace
}  // namespace crashlab
