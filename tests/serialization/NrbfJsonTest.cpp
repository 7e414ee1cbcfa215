// The JSON view of a graph: what `inspect` prints, lossless and flat.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "serialization/NrbfFixtures.h"
#include "serialization/NrbfGraphCheck.h"
#include "serialization/NrbfStreamBuilder.h"

namespace crashlab::nrbf {
namespace {

using nlohmann::json;

json SampleJson(const std::string& name) {
    return ToJson(testing::MustDecode(testing::ReadNrbfFixture(name)));
}

size_t Depth(const json& value) {
    size_t deepest = 0;
    if (value.is_structured())
        for (const auto& child : value) deepest = std::max(deepest, Depth(child));
    return deepest + (value.is_structured() ? 1 : 0);
}

TEST(NrbfJson, StringArrayShowsReferencesNestingAndNulls) {
    const json out = SampleJson("sample-05.bin");
    EXPECT_EQ(out["header"],
              json({{"rootId", 1}, {"headerId", -1}, {"majorVersion", 1}, {"minorVersion", 0}}));
    EXPECT_EQ(out["decodedLength"], 90);
    EXPECT_EQ(out["libraries"], json::array());
    const json& array = out["objects"][0];
    EXPECT_EQ(array["record"], "ArraySingleString");
    EXPECT_EQ(array["offset"], 0x11);
    EXPECT_EQ(array["elementType"], json({{"binaryType", "String"}}));
    EXPECT_EQ(array["items"],
              json::parse(R"([{"ref": 2, "nested": true}, {"ref": 3, "nested": true},
        null, {"ref": 4, "nested": true}, null, null, null, {"ref": 2}, {"ref": 4}])"));
    EXPECT_EQ(out["objects"][1], json({{"id", 2},
                                       {"offset", 0x1A},
                                       {"record", "BinaryObjectString"},
                                       {"string", "Hello World"}}));
}

TEST(NrbfJson, PrimitivesKeepTheirTypeAndFullValue) {
    const json out = SampleJson("sample-01.bin");
    EXPECT_EQ(out["classes"][0]["members"][12],
              json({{"name", "datetime_v"},
                    {"type", {{"binaryType", "Primitive"}, {"primitiveType", "DateTime"}}}}));
    const json& members = out["objects"][0]["members"];
    const auto value = [&](size_t i) { return members[i]["value"]; };
    EXPECT_EQ(value(0), json({{"Boolean", true}}));
    EXPECT_EQ(value(7), json({{"Int64", -9122372936854775843}}));
    EXPECT_EQ(value(8), json({{"UInt64", 17446744973709521615u}}));
    EXPECT_EQ(value(9), json({{"Single", static_cast<double>(745.01f)}}));
    EXPECT_EQ(value(11), json({{"Decimal", "4310865659943.575646355933126"}}));
    EXPECT_EQ(value(12), json({{"DateTime", {{"ticks", 1010101010}, {"kind", "Local"}}}}));
    EXPECT_EQ(value(13), json({{"TimeSpan", 324161010}}));
    // The dump reads back to the same document.
    EXPECT_EQ(json::parse(out.dump()), out);
}

TEST(NrbfJson, ClassesAndArraysOfTheOtherSamples) {
    const json lists = SampleJson("sample-06.bin");
    EXPECT_EQ(lists["libraries"].size(), 2u);
    EXPECT_EQ(lists["classes"][0]["library"], nullptr);  // List`1 is a system class
    EXPECT_EQ(lists["classes"][1]["members"][0]["type"],
              json({{"binaryType", "Class"},
                    {"className", "Nova.LCT.GigabitSystem.Common.ChipType"},
                    {"library", 6}}));
    const json arrays = SampleJson("sample-03.bin");
    const json& offset = arrays["objects"][2];
    EXPECT_EQ(offset["shape"], "RectangularOffset");
    EXPECT_EQ(offset["lengths"], json({5, 5}));
    EXPECT_EQ(offset["lowerBounds"], json({1, 1}));
    EXPECT_EQ(offset["items"][6], 11);
    for (const std::string& name : testing::NrbfSampleNames()) {
        SCOPED_TRACE(name);
        const json out = SampleJson(name);
        EXPECT_NO_THROW(out.dump());
        EXPECT_LE(Depth(out), 7u);
    }
}

TEST(NrbfJson, NonFiniteFloatsBecomeStrings) {
    Graph graph;
    const float inf = std::numeric_limits<float>::infinity();
    graph.Add({1, ArrayValue::SingleObject({std::nan(""), inf, -inf, 0.5})});
    graph.Add({2, ArrayValue::SinglePrimitive(std::vector<float>{std::nanf(""), -inf})});
    graph.header.rootId = 1;
    const json out = ToJson(graph);
    EXPECT_EQ(out["objects"][0]["items"],
              json::parse(R"([{"Double": "NaN"}, {"Single": "Infinity"}, {"Single": "-Infinity"},
                              {"Double": 0.5}])"));
    EXPECT_EQ(out["objects"][1]["items"], json({"NaN", "-Infinity"}));
    EXPECT_NO_THROW(out.dump());
}

TEST(NrbfJson, MethodRecordAndDeepGraphsStayFlat) {
    testing::NrbfStreamBuilder s;
    s.Header(0, 0)
        .Rec(RecordType::MethodCall)
        .I32(MessageFlag::ArgsInline | MessageFlag::NoContext)
        .Prim(PrimitiveType::String)
        .Str("Ping")
        .Prim(PrimitiveType::String)
        .Str("Api")
        .I32(1)
        .Prim(PrimitiveType::Char)
        .Raw("\xE2\x82\xAC")  // €
        .End();
    const json call = ToJson(testing::MustDecode(s.Bytes()));
    EXPECT_EQ(call["message"], json::parse(R"({"record": "BinaryMethodCall", "flags": 18,
        "position": 0, "methodName": "Ping", "typeName": "Api", "args": [{"Char": "€"}]})"));

    // A chain 1,000 objects deep is as shallow as any other graph.
    Graph chain;
    chain.classes.push_back({"Link", std::nullopt, {"next"}, std::nullopt});
    for (int32_t id = 1; id <= 1000; ++id)
        chain.Add({id, ClassValue{0, {id < 1000 ? Value{Ref{id + 1, true}} : Value{Null{}}}}});
    EXPECT_LE(Depth(ToJson(chain)), 7u);
}

}  // namespace
}  // namespace crashlab::nrbf
