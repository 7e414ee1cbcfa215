// Graphs built in code (as a mapper of known classes builds them) are written as .NET writes
// them, and inconsistent graphs are refused with a reason instead of becoming unreadable bytes.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "serialization/NrbfGraphCheck.h"

namespace crashlab::nrbf {
namespace {

constexpr int32_t kLibrary = 2;

std::optional<std::vector<MemberType>> Types(std::initializer_list<MemberType> types) {
    return std::vector<MemberType>(types);
}

// class Doc { List<Item> items; }  class Item { string name; Vec2 pos; }  struct Vec2 { X, Y }
// with three items in a list of capacity 4.
Graph ItemListDocument() {
    Graph graph;
    graph.libraries.push_back(
        {kLibrary, "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"});
    const std::string list = "System.Collections.Generic.List`1[[Item, Game]]";
    graph.classes.push_back({"Doc", kLibrary, {"items"}, Types({MemberType::OfSystemClass(list)})});
    graph.classes.push_back({list,
                             std::nullopt,
                             {"_items", "_size", "_version"},
                             Types({MemberType::OfClass("Item[]", kLibrary),
                                    MemberType::OfPrimitive(PrimitiveType::Int32),
                                    MemberType::OfPrimitive(PrimitiveType::Int32)})});
    graph.classes.push_back(
        {"Item",
         kLibrary,
         {"name", "pos"},
         Types({MemberType::OfString(), MemberType::OfClass("Vec2", kLibrary)})});
    graph.classes.push_back({"Vec2",
                             kLibrary,
                             {"X", "Y"},
                             Types({MemberType::OfPrimitive(PrimitiveType::Single),
                                    MemberType::OfPrimitive(PrimitiveType::Single)})});
    graph.Add({1, ClassValue{0, {Ref{2, false}}}});
    graph.Add({2, ClassValue{1, {Ref{3, false}, int32_t{3}, int32_t{7}}}});
    graph.Add({3, ArrayValue::BinarySingle(MemberType::OfClass("Item", kLibrary),
                                           {Ref{4, false}, Ref{5, false}, Ref{6, false}, Null{}})});
    int32_t vector = -100;
    for (int32_t item = 4; item <= 6; ++item) {
        // The first two items share one name string; the third has its own.
        const Value name = item == 4   ? Value{Ref{10, true}}
                           : item == 5 ? Value{Ref{10, false}}
                                       : Value{Ref{11, true}};
        graph.Add({item, ClassValue{2, {name, Ref{vector, true}}}});
        graph.Add({vector, ClassValue{3, {float(item), -float(item)}}});
        --vector;
    }
    graph.Add({10, StringValue{"SAW"}});
    graph.Add({11, StringValue{"RAMP"}});
    return graph;
}

TEST(NrbfEncoder, GraphBuiltInCodeReadsBackAsWritten) {
    const Graph graph = ItemListDocument();
    Result<std::vector<uint8_t>> bytes = Encode(graph);
    ASSERT_TRUE(bytes.ok()) << bytes.error().Describe();
    const Graph decoded = testing::MustDecode(bytes.value());
    EXPECT_EQ(testing::ResolvedRoot(decoded), testing::ResolvedRoot(graph));
    // Decode fills in which record carried each class's metadata: the first object using it.
    std::vector<int32_t> carriers;
    for (const ClassMetadata& metadata : decoded.classes) carriers.push_back(metadata.metadataId);
    EXPECT_EQ(carriers, (std::vector<int32_t>{1, 2, 4, -100}));
    // Objects come back in record order, and write the same bytes again.
    EXPECT_EQ(Encode(decoded).value(), bytes.value());

    // The record layout .NET writes: one library after the header, the first Item and Vec2 in
    // full and the others by metadata id, the list tail as ObjectNull.
    const nlohmann::json json = ToJson(decoded);
    std::vector<std::string> records;
    for (const auto& object : json["objects"]) records.push_back(object["record"]);
    EXPECT_EQ(records, (std::vector<std::string>{
                           "ClassWithMembersAndTypes", "SystemClassWithMembersAndTypes",
                           "BinaryArray", "ClassWithMembersAndTypes", "BinaryObjectString",
                           "ClassWithMembersAndTypes", "ClassWithId", "ClassWithId", "ClassWithId",
                           "BinaryObjectString", "ClassWithId"}));
    EXPECT_EQ(bytes.value()[17], static_cast<uint8_t>(RecordType::BinaryLibrary));
    const Object& items = *decoded.Find(3);
    EXPECT_TRUE(IsNull(items.AsArray()->items[3]));
}

TEST(NrbfEncoder, InconsistentGraphsAreRefused) {
    struct Case {
        const char* name;
        std::function<void(Graph&)> damage;
        const char* message;
    };
    const auto item = [](Graph& g) -> ClassValue& {
        return std::get<ClassValue>(*g.MutableBody(4));
    };
    const Case cases[] = {
        {"reference to a missing object",
         [&](Graph& g) {
             item(g).members[1] = Ref{999, false};
         },
         "refers to id 999, which the graph does not hold"},
        {"object nested twice",
         [&](Graph& g) {
             std::get<ClassValue>(*g.MutableBody(5)).members[0] = Ref{10, true};
         },
         "object 10 is nested in more than one slot"},
        {"objects nested only in each other",
         [](Graph& g) {
             g.Add({20, ClassValue{0, {Ref{21, true}}}});
             g.Add({21, ClassValue{0, {Ref{20, true}}}});
         },
         "only nested inside each other"},
        {"member count disagrees with the class", [&](Graph& g) { item(g).members.pop_back(); },
         "has 1 member values for the 2 members of Item"},
        {"member types disagree with the member names",
         [](Graph& g) { g.classes[2].memberTypes->pop_back(); },
         "class Item has member types for 1 of its 2 members"},
        {"member named twice", [](Graph& g) { g.classes[3].memberNames[1] = "X"; },
         "member \"X\" of class Vec2 is named twice"},
        {"primitive of the wrong type",
         [](Graph& g) { std::get<ClassValue>(*g.MutableBody(-100)).members[0] = 1.0; },
         "object -100 slot 0 is declared Single but holds something else"},
        {"object in a primitive member",
         [](Graph& g) {
             std::get<ClassValue>(*g.MutableBody(2)).members[1] = Ref{10, false};
         },
         "slot 1 is declared Int32"},
        {"String primitive in an object slot",
         [&](Graph& g) { item(g).members[0] = std::string("inline"); }, "holds a String primitive"},
        {"array holding fewer items than its length",
         [](Graph& g) { std::get<ArrayValue>(*g.MutableBody(3)).items.pop_back(); },
         "object 3 holds 3 elements, its lengths say 4"},
        {"primitive array of another type",
         [](Graph& g) {
             ArrayValue bytes = ArrayValue::SinglePrimitive(std::vector<uint8_t>{1, 2});
             bytes.elementType.primitiveType = PrimitiveType::Int32;
             g.Add({30, std::move(bytes)});
         },
         "object 30 holds Byte elements, declared Int32"},
        {"object array with primitive elements",
         [](Graph& g) {
             std::get<ArrayValue>(*g.MutableBody(3)).primitives = std::vector<int32_t>{1};
         },
         "holds elements of the other kind than its element type"},
        {"ArraySinglePrimitive with two dimensions",
         [](Graph& g) {
             ArrayValue bytes = ArrayValue::SinglePrimitive(std::vector<uint8_t>{1, 2});
             bytes.lengths = {1, 2};
             g.Add({30, std::move(bytes)});
         },
         "not single-dimensional and zero-based"},
        {"Single BinaryArray of rank 2",
         [](Graph& g) {
             std::get<ArrayValue>(*g.MutableBody(3)).lengths = {2, 2};
         },
         "Single BinaryArray of rank 2"},
        {"offset array without lower bounds",
         [](Graph& g) { std::get<ArrayValue>(*g.MutableBody(3)).shape = ArrayShape::SingleOffset; },
         "has 0 lower bounds for a SingleOffset array"},
        {"primitive in a string array",
         [](Graph& g) {
             g.Add({30, ArrayValue::SingleString({int32_t{1}})});
         },
         "holds a primitive in a string array"},
        {"class nested in a string array",
         [](Graph& g) {
             g.Add({30, ArrayValue::SingleString({Ref{31, true}})});
             g.Add({31, ClassValue{3, {1.0f, 2.0f}}});
         },
         "nests a non-string object in a string array"},
        {"class naming an undefined library", [](Graph& g) { g.classes[2].libraryId = 9; },
         "a type in Item names library 9, which the graph does not define"},
        {"member type naming an undefined library",
         [](Graph& g) { (*g.classes[2].memberTypes)[1].libraryId = 9; }, "names library 9"},
        {"library defined twice",
         [](Graph& g) {
             g.libraries.push_back({kLibrary, "Again"});
         },
         "library id 2 is defined twice"},
        {"string that is not UTF-8",
         [](Graph& g) { std::get<StringValue>(*g.MutableBody(10)).text = "\xFF"; },
         "a string value is not valid UTF-8"},
        {"Decimal that is not a number",
         [&](Graph& g) {
             g.classes[2].memberTypes = std::nullopt;  // untyped: any primitive is allowed
             item(g).members[0] = Decimal{"1,5"};
         },
         "Decimal text \"1,5\" is not a number"},
        {"DateTime past 9999",
         [&](Graph& g) {
             g.classes[2].memberTypes = std::nullopt;
             item(g).members[0] = DateTime{static_cast<uint64_t>(DateTime::kMaxTicks) + 1};
         },
         "lie past the year 9999"},
        {"Char that is a surrogate",
         [&](Graph& g) {
             g.classes[2].memberTypes = std::nullopt;
             item(g).members[0] = Char{0xD800};
         },
         "is not a Unicode scalar value"},
        {"root naming no object", [](Graph& g) { g.header.rootId = 77; },
         "root id 77 names no object"},
        {"method flags without their field",
         [](Graph& g) {
             g.message = MethodMessage{};
             g.message->flags = MessageFlag::ContextInline;
         },
         "method record flags and its call context disagree"},
        {"method record past the last object",
         [](Graph& g) {
             g.message = MethodMessage{};
             g.message->position = 99;
         },
         "position lies past the last top-level object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph graph = ItemListDocument();
        ASSERT_TRUE(Encode(graph).ok());
        c.damage(graph);
        Result<std::vector<uint8_t>> bytes = Encode(graph);
        ASSERT_FALSE(bytes.ok());
        EXPECT_NE(bytes.error().message.find(c.message), std::string::npos)
            << bytes.error().message;
    }
}

TEST(NrbfEncoder, GraphRefusesUnusableIds) {
    Graph graph;
    EXPECT_FALSE(graph.Add({0, StringValue{"zero"}}));
    EXPECT_TRUE(graph.Add({5, StringValue{"five"}}));
    EXPECT_FALSE(graph.Add({5, StringValue{"again"}}));
    EXPECT_EQ(graph.Objects().size(), 1u);
    EXPECT_EQ(graph.Find(5)->AsString()->text, "five");
}

}  // namespace
}  // namespace crashlab::nrbf
