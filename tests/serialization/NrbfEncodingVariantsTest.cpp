// Any valid encoding of a graph reads back: records in any order, shared strings, forward and
// backward references, null runs, reused metadata, untyped class records, every array shape,
// method call records, and nesting far deeper than a call stack could follow.
#include <gtest/gtest.h>

#include "serialization/NrbfFixtures.h"
#include "serialization/NrbfGraphCheck.h"
#include "serialization/NrbfStreamBuilder.h"

namespace crashlab::nrbf {
namespace {

using testing::ExpectRoundTrip;
using testing::MustDecode;
using testing::NrbfStreamBuilder;
using testing::ResolvedRoot;
using B = BinaryType;
using P = PrimitiveType;
using R = RecordType;

// class Doc { string title; Node child; string[] tags; }   (library 2)
NrbfStreamBuilder& DocRecord(NrbfStreamBuilder& s, int32_t id) {
    return s.Rec(R::ClassWithMembersAndTypes)
        .I32(id)
        .Str("Doc")
        .I32(3)
        .Str("title")
        .Str("child")
        .Str("tags")
        .Bin(B::String)
        .Bin(B::Class)
        .Bin(B::StringArray)
        .Str("Node")
        .I32(2)
        .I32(2);
}

// class Node { int value; }   (library 2), with its value
NrbfStreamBuilder& NodeRecord(NrbfStreamBuilder& s, int32_t id, int32_t value) {
    return s.Rec(R::ClassWithMembersAndTypes)
        .I32(id)
        .Str("Node")
        .I32(1)
        .Str("value")
        .Bin(B::Primitive)
        .Prim(P::Int32)
        .I32(2)
        .I32(value);
}

NrbfStreamBuilder& TagsRecord(NrbfStreamBuilder& s, int32_t id) {
    return s.Rec(R::ArraySingleString).I32(id).I32(2);
}

TEST(NrbfEncodingVariants, RecordOrderAndNestingDoNotChangeTheGraph) {
    // .NET's own order: the root first, what it references after it (forward references).
    NrbfStreamBuilder forward;
    forward.Header(1).Library(2, "Lib");
    DocRecord(forward, 1).String(2, "T").Reference(3).Reference(4);
    NodeRecord(forward, 3, 7);
    TagsRecord(forward, 4).Reference(2).String(5, "x").End();

    // Reversed: everything the root needs comes first (backward references), the root last.
    NrbfStreamBuilder backward;
    backward.Header(1).Library(2, "Lib");
    TagsRecord(backward, 4).String(2, "T").String(5, "x");
    NodeRecord(backward, 3, 7);
    DocRecord(backward, 1).Reference(2).Reference(3).Reference(4).End();

    // The child written inline in its member slot, the tags array before the root, other ids.
    NrbfStreamBuilder inlined;
    inlined.Header(10).Library(2, "Lib");
    TagsRecord(inlined, 40).Reference(20).String(50, "x");
    DocRecord(inlined, 10).String(20, "T");
    NodeRecord(inlined, -30, 7).Reference(40).End();

    const Graph reference = MustDecode(forward.Bytes());
    const nlohmann::json expected = {{"class", "Doc"},
                                     {"title", "T"},
                                     {"child", {{"class", "Node"}, {"value", 7}}},
                                     {"tags", {{"lengths", {2}}, {"items", {"T", "x"}}}}};
    EXPECT_EQ(ResolvedRoot(reference), expected);
    for (const NrbfStreamBuilder* stream : {&forward, &backward, &inlined}) {
        const Graph graph = MustDecode(stream->Bytes());
        EXPECT_EQ(ResolvedRoot(graph), expected);
        ExpectRoundTrip(graph);
    }
    // Record order is kept: the backward stream lists the root last.
    const Graph reversed = MustDecode(backward.Bytes());
    EXPECT_EQ(reversed.Objects().back().id, 1);
    EXPECT_EQ(reversed.Objects().front().id, 4);
}

TEST(NrbfEncodingVariants, SharedStringIsOneObjectForEveryReference) {
    // Both members reference string 5, which follows the root (two forward references).
    NrbfStreamBuilder s;
    s.Header(1)
        .Rec(R::SystemClassWithMembersAndTypes)
        .I32(1)
        .Str("Pair")
        .I32(3)
        .Str("a")
        .Str("b")
        .Str("c")
        .Bin(B::String)
        .Bin(B::String)
        .Bin(B::Object)
        .Reference(5)
        .Reference(5)
        .String(6, "inline")
        .String(5, "shared")
        .End();
    const Graph graph = MustDecode(s.Bytes());
    const Object& root = *graph.Root();
    const Object* a = graph.Target(*graph.Member(root, "a"));
    const Object* b = graph.Target(*graph.Member(root, "b"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->AsString()->text, "shared");
    EXPECT_TRUE(AsRef(*graph.Member(root, "c"))->nested);
    EXPECT_EQ(graph.Target(*graph.Member(root, "c"))->AsString()->text, "inline");
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, ReferencesToEarlierLaterAndOwnRecords) {
    // Node-like class { object prev; object next; object self; }: 1 -> 2 forward, 2 -> 1
    // backward, and each refers to itself.
    const auto node = [](NrbfStreamBuilder& s, int32_t id) -> NrbfStreamBuilder& {
        s.Rec(R::SystemClassWithMembersAndTypes)
            .I32(id)
            .Str("Link")
            .I32(2)
            .Str("other")
            .Str("self")
            .Bin(B::Object)
            .Bin(B::Object);
        return s;
    };
    NrbfStreamBuilder s;
    s.Header(1);
    node(s, 1).Reference(2).Reference(1);
    node(s, 2).Reference(1).Reference(2);
    s.End();
    const Graph graph = MustDecode(s.Bytes());
    const Object& first = *graph.Find(1);
    const Object& second = *graph.Find(2);
    EXPECT_EQ(graph.Target(*graph.Member(first, "other")), &second);
    EXPECT_EQ(graph.Target(*graph.Member(second, "other")), &first);
    EXPECT_EQ(graph.Target(*graph.Member(first, "self")), &first);
    // The second record reuses nothing: it is a full record of its own (same name, new entry).
    EXPECT_EQ(graph.classes.size(), 2u);
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, NullRunsExpandIntoArraySlots) {
    struct Case {
        const char* name;
        int32_t length;
        // Writes the elements after the ArraySingleObject record.
        void (*elements)(NrbfStreamBuilder&);
        std::vector<int> expected;  // 1 = a string slot, 0 = null
    };
    const Case cases[] = {
        {"single nulls",
         3,
         [](NrbfStreamBuilder& s) { s.Null().String(2, "a").Null(); },
         {0, 1, 0}},
        {"run of 256-form",
         5,
         [](NrbfStreamBuilder& s) {
             s.String(2, "a").Rec(R::ObjectNullMultiple256).U8(3).String(3, "b");
         },
         {1, 0, 0, 0, 1}},
        {"run of int-form",
         4,
         [](NrbfStreamBuilder& s) { s.Rec(R::ObjectNullMultiple).I32(3).String(2, "a"); },
         {0, 0, 0, 1}},
        {"run filling the array", 300,
         [](NrbfStreamBuilder& s) { s.Rec(R::ObjectNullMultiple).I32(300); },
         std::vector<int>(300, 0)},
        {"empty 256-form run",
         1,
         [](NrbfStreamBuilder& s) { s.Rec(R::ObjectNullMultiple256).U8(0).Null(); },
         {0}},
        {"runs back to back",
         6,
         [](NrbfStreamBuilder& s) {
             s.Rec(R::ObjectNullMultiple256).U8(2).Rec(R::ObjectNullMultiple).I32(3).Null();
         },
         {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfStreamBuilder s;
        s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(c.length);
        c.elements(s);
        s.End();
        const Graph graph = MustDecode(s.Bytes());
        const ArrayValue* array = graph.Root() ? graph.Root()->AsArray() : nullptr;
        ASSERT_NE(array, nullptr);
        std::vector<int> shape;
        for (const Value& item : array->items) shape.push_back(IsNull(item) ? 0 : 1);
        EXPECT_EQ(shape, c.expected);
        ExpectRoundTrip(graph);
    }
}

TEST(NrbfEncodingVariants, WriterPicksTheShortestNullRecords) {
    struct Case {
        size_t nulls;
        std::vector<uint8_t> records;  // what follows the ArraySingleObject record
    };
    const Case cases[] = {
        {1, {10}},
        {2, {13, 2}},
        {255, {13, 255}},
        {256, {14, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nulls);
        Graph graph;
        graph.Add({1, ArrayValue::SingleObject(Values(c.nulls, Null{}))});
        Result<std::vector<uint8_t>> bytes = Encode(graph);
        ASSERT_TRUE(bytes.ok());
        const size_t arrayEnd = 17 + 9;  // header, ArraySingleObject record
        ASSERT_EQ(bytes->size(), arrayEnd + c.records.size() + 1);
        EXPECT_EQ(std::vector<uint8_t>(bytes->begin() + arrayEnd, bytes->end() - 1), c.records);
    }
}

TEST(NrbfEncodingVariants, NullRunInClassMembers) {
    NrbfStreamBuilder s;
    s.Header(1)
        .Rec(R::SystemClassWithMembersAndTypes)
        .I32(1)
        .Str("Triple")
        .I32(3)
        .Str("a")
        .Str("b")
        .Str("c")
        .Bin(B::Object)
        .Bin(B::Object)
        .Bin(B::String)
        .Rec(R::ObjectNullMultiple256)
        .U8(2)
        .String(2, "c")
        .End();
    const Graph graph = MustDecode(s.Bytes());
    EXPECT_TRUE(IsNull(*graph.Member(*graph.Root(), "a")));
    EXPECT_TRUE(IsNull(*graph.Member(*graph.Root(), "b")));
    EXPECT_EQ(graph.Target(*graph.Member(*graph.Root(), "c"))->AsString()->text, "c");
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, UntypedClassRecordsCarrySelfDescribingValues) {
    // ClassWithMembers (no member types) reused by ClassWithId, and SystemClassWithMembers.
    NrbfStreamBuilder s;
    s.Header(1)
        .Library(2, "Lib")
        .Rec(R::ClassWithMembers)
        .I32(1)
        .Str("Loose")
        .I32(3)
        .Str("n")
        .Str("s")
        .Str("next")
        .I32(2)
        .Rec(R::MemberPrimitiveTyped)
        .Prim(P::Int16)
        .U8(0xFE)
        .U8(0xFF)
        .String(3, "text")
        .Rec(R::ClassWithId)
        .I32(4)
        .I32(1)
        .Rec(R::MemberPrimitiveTyped)
        .Prim(P::Double)
        .I64(0x3FF8000000000000)  // 1.5
        .Null()
        .Rec(R::SystemClassWithMembers)
        .I32(5)
        .Str("System.Box")
        .I32(1)
        .Str("m_value")
        .Rec(R::MemberPrimitiveTyped)
        .Prim(P::Boolean)
        .U8(1)
        .End();
    const Graph graph = MustDecode(s.Bytes());
    const Object& root = *graph.Root();
    EXPECT_FALSE(graph.ClassOf(root)->HasMemberTypes());
    EXPECT_EQ(*AsPrimitive<int16_t>(*graph.Member(root, "n")), -2);
    const Object& next = *graph.Target(*graph.Member(root, "next"));
    EXPECT_EQ(graph.ClassOf(next), graph.ClassOf(root));
    EXPECT_EQ(*AsPrimitive<double>(*graph.Member(next, "n")), 1.5);
    const Object& box = *graph.Target(*graph.Member(next, "next"));
    EXPECT_TRUE(graph.ClassOf(box)->IsSystem());
    EXPECT_FALSE(graph.ClassOf(box)->HasMemberTypes());
    EXPECT_EQ(*AsPrimitive<bool>(*graph.Member(box, "m_value")), true);
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, ObjectArrayHoldsEveryKindOfValue) {
    NrbfStreamBuilder s;
    s.Header(1)
        .Library(2, "Lib")
        .Rec(R::ArraySingleObject)
        .I32(1)
        .I32(7)
        .Rec(R::MemberPrimitiveTyped)
        .Prim(P::Char)
        .Raw("\xC3\xA9")  // é
        .Rec(R::MemberPrimitiveTyped)
        .Prim(P::Int64)
        .I64(-5)
        .String(3, "s")
        .Null()
        .Reference(3)
        .Library(4, "Late library, declared right before the value that needs it");
    NodeRecord(s, 5, 9);
    s.Rec(R::MemberPrimitiveTyped).Prim(P::Decimal).Str("-0.5").End();
    // Node names library 2; the late library 4 is simply kept.
    const Graph graph = MustDecode(s.Bytes());
    const ArrayValue& array = *graph.Root()->AsArray();
    ASSERT_EQ(array.items.size(), 7u);
    EXPECT_EQ(AsPrimitive<Char>(array.items[0])->codePoint, U'é');
    EXPECT_EQ(*AsPrimitive<int64_t>(array.items[1]), -5);
    EXPECT_TRUE(AsRef(array.items[2])->nested);
    EXPECT_TRUE(IsNull(array.items[3]));
    EXPECT_EQ(AsRef(array.items[4])->id, 3);
    EXPECT_EQ(graph.ClassOf(*graph.Target(array.items[5]))->name, "Node");
    EXPECT_EQ(AsPrimitive<Decimal>(array.items[6])->text, "-0.5");
    EXPECT_EQ(graph.libraries.size(), 2u);
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, EveryBinaryArrayShape) {
    struct Case {
        const char* name;
        ArrayShape shape;
        std::vector<int32_t> lengths;
        std::vector<int32_t> lowerBounds;
        void (*elementType)(NrbfStreamBuilder&);
        void (*elements)(NrbfStreamBuilder&);
        size_t count;
    };
    const Case cases[] = {
        {"rank 3 of strings",
         ArrayShape::Rectangular,
         {2, 1, 2},
         {},
         [](NrbfStreamBuilder& s) { s.Bin(B::String); },
         [](NrbfStreamBuilder& s) {
             s.String(2, "a").Null().Reference(2).Rec(R::ObjectNullMultiple256).U8(1);
         },
         4},
        {"jagged offset",
         ArrayShape::JaggedOffset,
         {2},
         {-3},
         [](NrbfStreamBuilder& s) { s.Bin(B::PrimitiveArray).Prim(P::Byte); },
         [](NrbfStreamBuilder& s) {
             s.Rec(R::ArraySinglePrimitive).I32(2).I32(2).Prim(P::Byte).U8(7).U8(8).Null();
         },
         2},
        {"single of objects",
         ArrayShape::Single,
         {2},
         {},
         [](NrbfStreamBuilder& s) { s.Bin(B::Object); },
         [](NrbfStreamBuilder& s) {
             s.Rec(R::MemberPrimitiveTyped).Prim(P::UInt16).U8(1).U8(0).String(2, "b");
         },
         2},
        {"single offset of doubles",
         ArrayShape::SingleOffset,
         {2},
         {5},
         [](NrbfStreamBuilder& s) { s.Bin(B::Primitive).Prim(P::Double); },
         [](NrbfStreamBuilder& s) { s.I64(0).I64(0x4000000000000000); },
         2},
        {"rectangular offset with an empty dimension",
         ArrayShape::RectangularOffset,
         {3, 0},
         {1, 1},
         [](NrbfStreamBuilder& s) { s.Bin(B::StringArray); },
         [](NrbfStreamBuilder&) {},
         0},
        {"single of a system class",
         ArrayShape::Single,
         {1},
         {},
         [](NrbfStreamBuilder& s) { s.Bin(B::SystemClass).Str("System.Version"); },
         [](NrbfStreamBuilder& s) { s.Null(); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfStreamBuilder s;
        s.Header(1)
            .Rec(R::BinaryArray)
            .I32(1)
            .U8(static_cast<uint8_t>(c.shape))
            .I32(static_cast<int32_t>(c.lengths.size()));
        for (int32_t length : c.lengths) s.I32(length);
        for (int32_t bound : c.lowerBounds) s.I32(bound);
        c.elementType(s);
        c.elements(s);
        s.End();
        const Graph graph = MustDecode(s.Bytes());
        const ArrayValue* array = graph.Root() ? graph.Root()->AsArray() : nullptr;
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->shape, c.shape);
        EXPECT_EQ(array->lengths, c.lengths);
        EXPECT_EQ(array->lowerBounds, c.lowerBounds);
        EXPECT_EQ(array->Count(), c.count);
        ExpectRoundTrip(graph);
    }
}

TEST(NrbfEncodingVariants, MethodCallWithInlineArguments) {
    namespace F = MessageFlag;
    NrbfStreamBuilder s;
    s.Header(0, 0)
        .Rec(R::MethodCall)
        .I32(F::ArgsInline | F::ContextInline)
        .Prim(P::String)
        .Str("Ping")
        .Prim(P::String)
        .Str("Server.Api, Server")
        .Prim(P::String)
        .Str("call-7")
        .I32(3)
        .Prim(P::Int32)
        .I32(5)
        .Prim(P::String)
        .Str("arg")
        .Prim(P::Null)
        .End();
    const Graph graph = MustDecode(s.Bytes());
    ASSERT_TRUE(graph.message.has_value());
    const MethodMessage& call = *graph.message;
    EXPECT_FALSE(call.isReturn);
    EXPECT_EQ(call.methodName, "Ping");
    EXPECT_EQ(call.typeName, "Server.Api, Server");
    EXPECT_EQ(call.callContext, "call-7");
    ASSERT_TRUE(call.args.has_value());
    ASSERT_EQ(call.args->size(), 3u);
    EXPECT_EQ(*AsPrimitive<int32_t>((*call.args)[0]), 5);
    EXPECT_EQ(*AsPrimitive<std::string>((*call.args)[1]), "arg");
    EXPECT_TRUE(IsNull((*call.args)[2]));
    EXPECT_TRUE(graph.Objects().empty());
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, MethodReturnWithCallArray) {
    namespace F = MessageFlag;
    // The return value inline, the output arguments in a call array the root names.
    NrbfStreamBuilder s;
    s.Header(1, 0)
        .Rec(R::MethodReturn)
        .I32(F::ReturnValueInline | F::ArgsIsArray | F::NoContext)
        .Prim(P::Single)
        .F32(2.5f)
        .Rec(R::ArraySingleObject)
        .I32(1)
        .I32(1)
        .String(2, "out")
        .End();
    const Graph graph = MustDecode(s.Bytes());
    ASSERT_TRUE(graph.message.has_value());
    EXPECT_TRUE(graph.message->isReturn);
    EXPECT_EQ(graph.message->position, 0u);
    ASSERT_TRUE(graph.message->returnValue.has_value());
    EXPECT_EQ(*AsPrimitive<float>(*graph.message->returnValue), 2.5f);
    EXPECT_EQ(graph.Root()->AsArray()->record, RecordType::ArraySingleObject);
    ExpectRoundTrip(graph);
}

TEST(NrbfEncodingVariants, DeepNestingNeedsNoCallStack) {
    // Each Chain object holds the next one inline, 100,000 levels deep: a recursive reader (or
    // writer) would overflow its stack long before the end.
    constexpr int32_t kDepth = 100000;
    NrbfStreamBuilder s;
    s.Header(1)
        .Library(2, "Lib")
        .Rec(R::ClassWithMembersAndTypes)
        .I32(1)
        .Str("Chain")
        .I32(1)
        .Str("next")
        .Bin(B::Class)
        .Str("Chain")
        .I32(2)
        .I32(2);
    for (int32_t id = 2; id <= kDepth; ++id) s.Rec(R::ClassWithId).I32(id).I32(1);
    s.Null().End();
    const Graph graph = MustDecode(s.Bytes());
    ASSERT_EQ(graph.Objects().size(), static_cast<size_t>(kDepth));
    const Object* deepest = graph.Find(kDepth);
    ASSERT_NE(deepest, nullptr);
    EXPECT_TRUE(IsNull(*graph.Member(*deepest, "next")));
    EXPECT_EQ(AsRef(*graph.Member(*graph.Find(kDepth - 1), "next"))->id, kDepth);
    Result<std::vector<uint8_t>> bytes = Encode(graph);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.value(), s.Bytes());
}

TEST(NrbfEncodingVariants, BytesAfterMessageEndAreIgnored) {
    std::vector<uint8_t> bytes = testing::ReadNrbfFixture("sample-05.bin");
    const size_t length = bytes.size();
    bytes.insert(bytes.end(), {0x2A, 0xFF, 0x00, 0x13});  // stale bytes of an older, longer file
    const Graph graph = MustDecode(bytes);
    EXPECT_EQ(graph.decodedLength, length);
    EXPECT_EQ(graph.Root()->AsArray()->items.size(), 9u);
}

TEST(NrbfEncodingVariants, DateTimeKindsAndWideChars) {
    NrbfStreamBuilder s;
    s.Header(1)
        .Rec(R::SystemClassWithMembersAndTypes)
        .I32(1)
        .Str("Times")
        .I32(6)
        .Str("unspecified")
        .Str("utc")
        .Str("local")
        .Str("ambiguous")
        .Str("ascii")
        .Str("astral");
    for (int i = 0; i < 4; ++i) s.Bin(B::Primitive);
    s.Bin(B::Primitive).Bin(B::Primitive);
    for (int i = 0; i < 4; ++i) s.Prim(P::DateTime);
    s.Prim(P::Char).Prim(P::Char);
    const int64_t ticks = 630822816000000000;  // 2000-01-01
    for (uint64_t kind = 0; kind < 4; ++kind)
        s.I64(static_cast<int64_t>(static_cast<uint64_t>(ticks) | (kind << 62)));
    s.Raw("A").Raw("\xF0\x9F\x98\x80").End();  // U+1F600 as one four-byte sequence
    const Graph graph = MustDecode(s.Bytes());
    const Object& root = *graph.Root();
    const DateTimeKind kinds[] = {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local,
                                  DateTimeKind::LocalAmbiguousDst};
    for (size_t i = 0; i < 4; ++i) {
        const DateTime* date = AsPrimitive<DateTime>(root.AsClass()->members[i]);
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->Ticks(), ticks);
        EXPECT_EQ(date->Kind(), kinds[i]);
    }
    EXPECT_EQ(AsPrimitive<Char>(*graph.Member(root, "ascii"))->codePoint, U'A');
    EXPECT_EQ(AsPrimitive<Char>(*graph.Member(root, "astral"))->codePoint, U'\U0001F600');
    ExpectRoundTrip(graph);
}

}  // namespace
}  // namespace crashlab::nrbf
