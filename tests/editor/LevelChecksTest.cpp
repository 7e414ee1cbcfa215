// Every level file gets every check: bad files are refused with their reason and the offset of
// the record at fault, and no file costs more than 64 MB to read or refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/AllocationMeter.h"
#include "editor/LevelFile.h"
#include "platform/render/PngCodec.h"
#include "serialization/NrbfEncoder.h"
#include "serialization/NrbfStreamBuilder.h"

namespace crashlab {
namespace {

using namespace nrbf;
using testing::NrbfStreamBuilder;

std::vector<uint8_t> Png(int w, int h) {
    Picture picture{w, h, std::vector<Rgba>(static_cast<size_t>(w) * h, Rgba{10, 90, 200, 255})};
    return EncodePng(picture).value_or(std::vector<uint8_t>{});
}

EditorMap GoodLevel() {
    EditorMap map("Checked");
    for (int i = 0; i < 4; ++i) {
        EditorObjectParameter p;
        p.id = i + 1;
        p.objectName = "SAW";
        p.pos = {10.0f * i - 15, 3.0f + i};
        p.angle = 30.0f * i;
        p.scale = {1.5f, 2, 1};
        p.speed = i == 2 ? EditorObjectParameter::kNoSpeed : i - 4;
        map.param.push_back(p);
    }
    map.dollPostion = {-40, 12};
    map.boundX = {-60, 140};
    map.boundY = {-30, 70};
    map.image = Png(5, 4);
    return map;
}

std::vector<uint8_t> Bytes(const EditorMap& map) {
    return LevelFile::Write(map).value();
}

std::vector<uint8_t> Encoded(const Graph& graph) {
    auto bytes = Encode(graph);
    EXPECT_TRUE(bytes.ok()) << bytes.error().Describe();
    return bytes ? bytes.value() : std::vector<uint8_t>{};
}

// The level's graph, changed by `change`.
std::vector<uint8_t> Changed(const std::function<void(Graph&)>& change) {
    Graph graph = LevelFile::ToGraph(GoodLevel());
    change(graph);
    return Encoded(graph);
}

// A level with `change` applied to its document.
std::vector<uint8_t> With(const std::function<void(EditorMap&)>& change) {
    EditorMap map = GoodLevel();
    change(map);
    return Bytes(map);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(LevelChecksTest, BadLevelFilesAreRefusedWithTheirReason) {
    ASSERT_TRUE(LevelFile::Read(Bytes(GoodLevel())).ok());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        // The values.
        {"NaN position", With([](EditorMap& m) { m.param[1].pos.X = kNaN; }),
         "finite: param[1].pos.X is NaN, not a finite number"},
        {"infinite angle", With([](EditorMap& m) { m.param[3].angle = -kInfinity; }),
         "finite: param[3].angle is -infinity"},
        {"prop far away", With([](EditorMap& m) { m.param[2].pos.Y = 20000; }),
         "position: param[2].pos.Y 20000 lies outside -10000 to 10000"},
        {"doll far away", With([](EditorMap& m) { m.dollPostion.X = -3e7f; }),
         "position: dollPostion.X -3e+07 lies outside"},
        {"bounds upside down", With([](EditorMap& m) {
             m.boundY = {50, -50};
         }),
         "bounds: boundY has its bottom edge 50 beyond its top edge -50"},
        {"no camera size", With([](EditorMap& m) { m.camOrthor = 0; }), "view: camOrthor 0"},
        {"scale too small", With([](EditorMap& m) { m.param[0].scale.Y = 0.01f; }),
         "scale: param[0].scale.Y 0.01 lies outside 0.1 to 100, the range of prop id 1"},
        {"speed too high", With([](EditorMap& m) { m.param[1].speed = 11; }),
         "speed: param[1].speed 11 lies outside -10 to 10"},
        {"picture not a PNG", With([](EditorMap& m) {
             m.image = {1, 2, 3};
         }),
         "image: not a PNG picture"},
        {"picture too wide", With([](EditorMap& m) { m.image = Png(1025, 2); }),
         "image: a picture of 1025 x 2 pixels; at most 1024 x 1024"},
        {"picture of an unknown pixel format", With([](EditorMap& m) { m.image[25] = 5; }),
         "image: not a PNG picture: its header names no valid pixel format"},
        // The graph.
        {"method call record", Changed([](Graph& g) {
             MethodMessage call;
             call.flags = MessageFlag::NoArgs | MessageFlag::NoContext;
             call.methodName = "Start";
             call.typeName = "System.Diagnostics.Process";
             g.message = call;
         }),
         "graph: the stream holds a method call record"},
        {"class nothing refers to", Changed([](Graph& g) {
             g.classes.push_back({"System.Diagnostics.Process", std::nullopt, {"file"}, {}, 0});
             g.Add({999, ClassValue{g.classes.size() - 1, {Null{}}}});
         }),
         "graph: unknown class 'System.Diagnostics.Process'"},
        {"second library", Changed([](Graph& g) {
             g.libraries.push_back({7, "Other"});
         }),
         "graph: 2 library records; a level has exactly one"},
        {"string nothing refers to", Changed([](Graph& g) {
             g.Add({999, StringValue{"x"}});
         }),
         "graph: the string with id 999 is not reachable from the root"},
        {"items an object array", Changed([](Graph& g) {
             const Values items = std::get<ArrayValue>(*g.MutableBody(10)).items;
             *g.MutableBody(10) = ArrayValue::SingleObject(Values(items.begin(), items.end()));
         }),
         "List._items is typed Object[], not EditorObjectParameter[]"},
        {"picture from index 1", Changed([](Graph& g) {
             auto& image = std::get<ArrayValue>(*g.MutableBody(9));
             image.record = RecordType::BinaryArray;
             image.shape = ArrayShape::SingleOffset;
             image.lowerBounds = {1};
         }),
         "EditorMap.image is not a zero-based byte array"},
        // The caps.
        {"stream over 4 MiB",
         [] {
             auto bytes = Bytes(GoodLevel());
             bytes.resize(size_t{4} << 20 | 1);  // bytes after the message end count too
             return bytes;
         }(),
         "stream of 4194305 bytes exceeds the cap of 4194304"},
        {"name over 64 KiB", With([](EditorMap& m) { m.mapName.assign(70000, 'a'); }),
         "a string value of 70000 bytes exceeds the cap of 65536"},
        {"6,000 props (six records each)",
         With([](EditorMap& m) { m.param.resize(6000, m.param[0]); }), "more than 32768 records"},
        {"150,000 slots in the list", Changed([](Graph& g) {
             auto& items = std::get<ArrayValue>(*g.MutableBody(10));
             items.items.resize(150000, Null{});
             items.lengths = {150000};
         }),
         "more than 131072 value slots in the stream"},
        {"20,000 members", Changed([](Graph& g) {
             ClassMetadata wide{"Wide", std::nullopt, {}, std::nullopt, 0};
             for (int i = 0; i < 20000; ++i) wide.memberNames.push_back("m" + std::to_string(i));
             g.classes.push_back(wide);
             g.Add({999, ClassValue{g.classes.size() - 1, Values(20000, Null{})}});
         }),
         "more than 16384 class members in the stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = LevelFile::Read(c.bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().message.find(c.reason), std::string::npos)
            << read.error().Describe();
        EXPECT_LT(read.error().offset, c.bytes.size());
    }
}

TEST(LevelChecksTest, CheckListsEveryFaultOfTheValuesAtItsPropsRecord) {
    // Prop id 2 may scale from 0.5 to 3 on each axis; the others keep the default range.
    LevelFile::ValueLimits limits;
    limits.scaleById.resize(3, limits.defaultScale);
    limits.scaleById[2] = {{0.5f, 0.5f, 0.5f}, {3, 3, 3}};
    EditorMap map = GoodLevel();
    map.param[1].scale.X = 4;  // id 2: over its own range
    map.param[2].scale.X = 4;  // id 3: within the default
    map.param[3].speed = -12;
    map.camPos.Y = kNaN;
    const auto bytes = Bytes(map);
    const std::vector<Error> faults = LevelFile::Check(bytes, limits);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0].message,
              "scale: param[1].scale.X 4 lies outside 0.5 to 3, the range of prop id 2");
    EXPECT_EQ(faults[1].message, "speed: param[3].speed -12 lies outside -10 to 10");
    EXPECT_EQ(faults[2].message, "finite: camPos.Y is NaN, not a finite number");
    auto graph = Decode(bytes);
    ASSERT_TRUE(graph.ok());
    std::vector<size_t> props;
    for (const Object& o : graph->Objects())
        if (o.AsClass() && graph->ClassOf(o)->name == "EditorObjectParameter")
            props.push_back(o.offset);
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(faults[0].offset, props[1]);
    EXPECT_EQ(faults[1].offset, props[3]);
    EXPECT_EQ(faults[2].offset, graph->Root()->offset);
    // Read stops at the first; a level within its limits has no faults at all.
    EXPECT_EQ(LevelFile::Read(bytes, limits).error().message, faults[0].message);
    EXPECT_TRUE(LevelFile::Check(Bytes(GoodLevel()), limits).empty());
}

// Streams that push each cap as far as it goes, and all of them at once; the most memory held at
// once while reading or refusing each.
TEST(LevelChecksTest, NoLevelFileCostsMoreThan64MegabytesToReadOrRefuse) {
    using R = RecordType;
    using P = PrimitiveType;
    const Limits caps = LevelFile::DecoderLimits();
    const auto records = static_cast<int>(caps.maxRecords);
    const auto slots = static_cast<int32_t>(caps.maxValueSlots);
    const auto memberCap = static_cast<int32_t>(caps.maxMembers);
    const auto header = [](NrbfStreamBuilder& s) {
        s.Header(1).Library(2, LevelFile::kLibraryName);
    };
    // Records: one-letter strings.
    const auto strings = [](NrbfStreamBuilder& s, int32_t first, int count) {
        for (int i = 0; i < count; ++i) s.String(first + i, "x");
    };
    // Value slots: one array, filled by runs of 255 nulls.
    const auto nulls = [](NrbfStreamBuilder& s, int32_t id, int32_t count) {
        s.Rec(R::ArraySingleObject).I32(id).I32(count);
        for (int32_t left = count; left > 0; left -= 255)
            s.Rec(R::ObjectNullMultiple256).U8(static_cast<uint8_t>(std::min(left, 255)));
    };
    // Class members: one class of `count` members, its values one null run each.
    const auto members = [](NrbfStreamBuilder& s, int32_t id, int32_t count) {
        s.Rec(R::SystemClassWithMembers).I32(id).Str("Wide").I32(count);
        for (int32_t i = 0; i < count; ++i) s.Str(std::to_string(i));
        for (int32_t left = count; left > 0; left -= 255)
            s.Rec(R::ObjectNullMultiple256).U8(static_cast<uint8_t>(std::min(left, 255)));
    };
    // Characters: four bytes in memory for each byte of input.
    const auto chars = [](NrbfStreamBuilder& s, int32_t id, int32_t count) {
        s.Rec(R::ArraySinglePrimitive).I32(id).I32(count).Prim(P::Char);
        s.Raw(std::string(static_cast<size_t>(count), 'c'));
    };
    // Decimals: a string each, from two bytes of input.
    const auto decimals = [](NrbfStreamBuilder& s, int32_t id, int32_t count) {
        s.Rec(R::ArraySinglePrimitive).I32(id).I32(count).Prim(P::Decimal);
        for (int32_t i = 0; i < count; ++i) s.Str("7");
    };
    // Nesting: a chain of objects, each the only member of the one before.
    const auto chain = [](NrbfStreamBuilder& s, int32_t count) {
        s.Rec(R::SystemClassWithMembers).I32(1).Str("Link").I32(1).Str("next");
        for (int32_t i = 2; i <= count; ++i) s.Rec(R::ClassWithId).I32(i).I32(1);
        s.Null();
    };
    struct Case {
        const char* what;
        std::function<void(NrbfStreamBuilder&)> write;
        bool refused = true;
    };
    const Case cases[] = {
        {"records",
         [&](NrbfStreamBuilder& s) {
             header(s);
             strings(s, 1, records - 3);
             s.End();
         }},
        {"value slots",
         [&](NrbfStreamBuilder& s) {
             header(s);
             nulls(s, 1, slots);
             s.End();
         }},
        {"class members",
         [&](NrbfStreamBuilder& s) {
             header(s);
             members(s, 1, memberCap);
             s.End();
         }},
        {"characters",
         [&](NrbfStreamBuilder& s) {
             header(s);
             for (int32_t id = 1; id <= 4; ++id) chars(s, id, (1 << 20) - 64);
             s.End();
         }},
        {"decimals",
         [&](NrbfStreamBuilder& s) {
             header(s);
             decimals(s, 1, slots);
             s.End();
         }},
        {"nesting",
         [&](NrbfStreamBuilder& s) {
             header(s);
             chain(s, records - 4);
             s.End();
         }},
        {"a level of 5,000 props and a picture of 1 MiB",
         [](NrbfStreamBuilder& s) {
             EditorMap map = GoodLevel();
             map.param.resize(5000, map.param[0]);
             map.image.resize(size_t{1} << 20, 0x42);
             const auto bytes = Bytes(map);
             s.Raw(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
         },
         false},
        {"all at once",
         [&](NrbfStreamBuilder& s) {
             header(s);
             for (int32_t id = 3; id <= 5; ++id) chars(s, id, 1 << 20);
             members(s, 1, memberCap);
             nulls(s, 2, slots - memberCap);
             strings(s, 10, records);
             s.End();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NrbfStreamBuilder s;
        c.write(s);
        ASSERT_LE(s.Size(), size_t{4} << 20);
        size_t peak;
        {
            testing::AllocationMeter meter;
            auto read = LevelFile::Read(s.Bytes());
            EXPECT_EQ(read.ok(), !c.refused) << (read.ok() ? "" : read.error().Describe());
            peak = meter.Peak();
        }
        EXPECT_LT(peak, size_t{64} << 20);
        std::printf("%-46s %5zu KiB in, %6zu KiB at most\n", c.what, s.Size() >> 10, peak >> 10);
    }
}

}  // namespace
}  // namespace crashlab
