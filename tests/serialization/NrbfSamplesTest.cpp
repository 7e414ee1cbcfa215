// The six streams real .NET wrote decode to their end, into the graphs their descriptions
// (tests/fixtures/nrbf/sample-NN.txt) state.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfFixtures.h"

namespace crashlab::nrbf {
namespace {

Graph DecodeSample(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadNrbfFixture(name);
    Result<Graph> graph = Decode(bytes);
    EXPECT_TRUE(graph.ok()) << name << ": " << graph.error().Describe();
    return graph.ok() ? std::move(graph).value() : Graph{};
}

// The record that introduced an object: class objects after the first of their class were
// ClassWithId records.
RecordType RecordOf(const Graph& graph, const Object& object) {
    if (object.AsString()) return RecordType::BinaryObjectString;
    if (const ArrayValue* array = object.AsArray()) return array->record;
    const ClassMetadata* metadata = graph.ClassOf(object);
    return metadata->metadataId == object.id ? metadata->FullRecordType() : RecordType::ClassWithId;
}

struct SlotCounts {
    size_t nulls = 0;       // ObjectNull plus every null of a null run
    size_t references = 0;  // MemberReference records
    size_t nested = 0;      // object records written inline in a slot
};

SlotCounts CountSlots(const Graph& graph) {
    SlotCounts counts;
    const auto add = [&](const Values& slots) {
        for (const Value& value : slots) {
            if (IsNull(value)) ++counts.nulls;
            if (const Ref* ref = AsRef(value)) ++(ref->nested ? counts.nested : counts.references);
        }
    };
    for (const Object& object : graph.Objects()) {
        if (const ClassValue* value = object.AsClass()) add(value->members);
        if (const ArrayValue* array = object.AsArray()) add(array->items);
    }
    return counts;
}

template <class T>
T MemberAs(const Graph& graph, const Object& object, std::string_view name) {
    const Value* value = graph.Member(object, name);
    EXPECT_NE(value, nullptr) << name;
    const T* typed = value ? AsPrimitive<T>(*value) : nullptr;
    EXPECT_NE(typed, nullptr) << name;
    return typed ? *typed : T{};
}

const Object& Target(const Graph& graph, const Object& object, std::string_view member) {
    static const Object kMissing;
    const Value* value = graph.Member(object, member);
    const Object* target = value ? graph.Target(*value) : nullptr;
    EXPECT_NE(target, nullptr) << member;
    return target ? *target : kMissing;
}

template <class T>
const std::vector<T>& PrimitiveItems(const Object& object) {
    static const std::vector<T> kEmpty;
    const ArrayValue* array = object.AsArray();
    const auto* items = array ? std::get_if<std::vector<T>>(&array->primitives) : nullptr;
    EXPECT_NE(items, nullptr) << "object " << object.id;
    return items ? *items : kEmpty;
}

// Record counts each description lists (object records only; nulls and references are slots).
TEST(NrbfSamples, RecordCountsMatchTheDescriptions) {
    struct Case {
        std::string name;
        size_t libraries;
        std::map<RecordType, size_t> objects;
        SlotCounts slots;
    };
    using R = RecordType;
    const Case cases[] = {
        {"sample-01.bin", 1, {{R::ClassWithMembersAndTypes, 1}}, {0, 0, 0}},
        {"sample-02.bin",
         1,
         {{R::ClassWithMembersAndTypes, 1}, {R::ArraySinglePrimitive, 14}},
         {0, 14, 0}},
        {"sample-03.bin",
         1,
         {{R::ClassWithMembersAndTypes, 1}, {R::BinaryArray, 4}, {R::ArraySinglePrimitive, 5}},
         {0, 9, 0}},
        {"sample-04.bin",
         1,
         {{R::ClassWithMembersAndTypes, 4},
          {R::SystemClassWithMembersAndTypes, 1},
          {R::BinaryArray, 2},
          {R::ClassWithId, 100},
          {R::BinaryObjectString, 1}},
         // 98 ObjectNull + a run of 2; 100 tiles and one string inline.
         {100, 9, 101}},
        {"sample-05.bin", 0, {{R::ArraySingleString, 1}, {R::BinaryObjectString, 3}}, {4, 2, 3}},
        {"sample-06.bin",
         2,
         {{R::SystemClassWithMembersAndTypes, 2},
          {R::BinaryArray, 3},
          {R::ClassWithMembersAndTypes, 3},
          {R::ClassWithId, 8}},
         // Two ObjectNull + a run of 2; only the two enum boxes (-7, -9) are inline.
         {4, 13, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Graph graph = DecodeSample(c.name);
        EXPECT_EQ(graph.libraries.size(), c.libraries);
        std::map<RecordType, size_t> objects;
        for (const Object& object : graph.Objects()) ++objects[RecordOf(graph, object)];
        EXPECT_EQ(objects, c.objects);
        const SlotCounts slots = CountSlots(graph);
        EXPECT_EQ(slots.nulls, c.slots.nulls);
        EXPECT_EQ(slots.references, c.slots.references);
        EXPECT_EQ(slots.nested, c.slots.nested);
        EXPECT_EQ(graph.header.rootId, 1);
        EXPECT_EQ(graph.header.headerId, -1);
    }
}

TEST(NrbfSamples, EveryStreamEndsAtItsMessageEnd) {
    for (const std::string& name : testing::NrbfSampleNames()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = testing::ReadNrbfFixture(name);
        ASSERT_FALSE(bytes.empty());
        Result<Graph> graph = Decode(bytes);
        ASSERT_TRUE(graph.ok()) << graph.error().Describe();
        EXPECT_EQ(graph->decodedLength, bytes.size());
        EXPECT_FALSE(graph->message.has_value());
    }
}

TEST(NrbfSamples, PrimitivesClassHoldsEveryPrimitiveType) {
    const Graph graph = DecodeSample("sample-01.bin");
    const Object* root = graph.Root();
    ASSERT_NE(root, nullptr);
    const ClassMetadata* metadata = graph.ClassOf(*root);
    ASSERT_NE(metadata, nullptr);
    EXPECT_EQ(metadata->name, "TestData.Primitives");
    ASSERT_TRUE(metadata->libraryId.has_value());
    ASSERT_NE(graph.FindLibrary(*metadata->libraryId), nullptr);
    EXPECT_EQ(graph.FindLibrary(*metadata->libraryId)->name,
              "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    ASSERT_TRUE(metadata->memberTypes.has_value());
    for (const MemberType& type : *metadata->memberTypes)
        EXPECT_EQ(type.binaryType, BinaryType::Primitive);
    EXPECT_EQ((*metadata->memberTypes)[11].primitiveType, PrimitiveType::Decimal);

    EXPECT_EQ(MemberAs<bool>(graph, *root, "bool_v"), true);
    EXPECT_EQ(MemberAs<uint8_t>(graph, *root, "byte_v"), 75);
    EXPECT_EQ(MemberAs<int8_t>(graph, *root, "sbyte_v"), -39);
    EXPECT_EQ(MemberAs<int16_t>(graph, *root, "short_v"), -30754);
    EXPECT_EQ(MemberAs<uint16_t>(graph, *root, "ushort_v"), 61937);
    EXPECT_EQ(MemberAs<int32_t>(graph, *root, "int_v"), -2019964829);
    EXPECT_EQ(MemberAs<uint32_t>(graph, *root, "uint_v"), 4082738291u);
    EXPECT_EQ(MemberAs<int64_t>(graph, *root, "long_v"), -9122372936854775843);
    EXPECT_EQ(MemberAs<uint64_t>(graph, *root, "ulong_v"), 17446744973709521615u);
    EXPECT_EQ(MemberAs<float>(graph, *root, "float_v"), 745.01f);
    EXPECT_EQ(MemberAs<double>(graph, *root, "double_v"), 829.0192);
    EXPECT_EQ(MemberAs<Decimal>(graph, *root, "decimal_v").text, "4310865659943.575646355933126");
    const DateTime date = MemberAs<DateTime>(graph, *root, "datetime_v");
    EXPECT_EQ(date.Ticks(), 1010101010);
    EXPECT_EQ(date.Kind(), DateTimeKind::Local);
    EXPECT_EQ(MemberAs<TimeSpan>(graph, *root, "timespan_v").ticks, 1010101010 - 685940000);
}

TEST(NrbfSamples, PrimitiveArraysResolveForwardReferences) {
    const Graph graph = DecodeSample("sample-02.bin");
    const Object& root = *graph.Root();
    const ClassMetadata& metadata = *graph.ClassOf(root);
    ASSERT_EQ(metadata.memberNames.size(), 14u);
    // Every member is a MemberReference to an array record that comes later in the stream.
    for (const Value& value : root.AsClass()->members) {
        const Ref* ref = AsRef(value);
        ASSERT_NE(ref, nullptr);
        EXPECT_FALSE(ref->nested);
        ASSERT_NE(graph.Find(ref->id), nullptr);
        EXPECT_GT(graph.Find(ref->id)->offset, root.offset);
    }
    EXPECT_EQ((*metadata.memberTypes)[0], MemberType::OfPrimitiveArray(PrimitiveType::Boolean));
    EXPECT_EQ((*metadata.memberTypes)[11], MemberType::OfSystemClass("System.Decimal[]"));
    EXPECT_EQ((*metadata.memberTypes)[13], MemberType::OfSystemClass("System.TimeSpan[]"));

    EXPECT_EQ(PrimitiveItems<bool>(Target(graph, root, "bools")),
              (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(PrimitiveItems<uint8_t>(Target(graph, root, "bytes")),
              (std::vector<uint8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PrimitiveItems<int8_t>(Target(graph, root, "sbytes")),
              (std::vector<int8_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PrimitiveItems<uint64_t>(Target(graph, root, "ulongs")),
              (std::vector<uint64_t>{0, 1, 2, 3, 4}));
    const std::vector<float>& floats = PrimitiveItems<float>(Target(graph, root, "floats"));
    const std::vector<double>& doubles = PrimitiveItems<double>(Target(graph, root, "doubles"));
    ASSERT_EQ(floats.size(), 5u);
    ASSERT_EQ(doubles.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(floats[i], static_cast<float>(10.827 + i));
        EXPECT_EQ(doubles[i], 8.29 - i);
    }
    const std::vector<Decimal>& decimals = PrimitiveItems<Decimal>(Target(graph, root, "decimals"));
    ASSERT_EQ(decimals.size(), 5u);
    EXPECT_EQ(decimals[0].text.substr(0, 8), "100.1010");
    EXPECT_EQ(decimals[4].text.substr(0, 8), "104.1010");
    const std::vector<DateTime>& dates = PrimitiveItems<DateTime>(Target(graph, root, "datetimes"));
    const std::vector<TimeSpan>& spans = PrimitiveItems<TimeSpan>(Target(graph, root, "timespans"));
    ASSERT_EQ(dates.size(), 5u);
    ASSERT_EQ(spans.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dates[i].Ticks(), 1000010 + i * 10);
        EXPECT_EQ(dates[i].Kind(), DateTimeKind::Local);
        EXPECT_EQ(spans[i].ticks, i * 10);
    }
}

TEST(NrbfSamples, RectangularOffsetAndJaggedArrays) {
    const Graph graph = DecodeSample("sample-03.bin");
    const Object& root = *graph.Root();

    const ArrayValue& rect = *Target(graph, root, "rect").AsArray();
    EXPECT_EQ(rect.shape, ArrayShape::Rectangular);
    EXPECT_EQ(rect.lengths, (std::vector<int32_t>{5, 5}));
    EXPECT_TRUE(rect.lowerBounds.empty());
    const ArrayValue& offset = *Target(graph, root, "rectOffset").AsArray();
    EXPECT_EQ(offset.shape, ArrayShape::RectangularOffset);
    EXPECT_EQ(offset.lowerBounds, (std::vector<int32_t>{1, 1}));
    const auto& rectItems = PrimitiveItems<int32_t>(Target(graph, root, "rect"));
    const auto& offsetItems = PrimitiveItems<int32_t>(Target(graph, root, "rectOffset"));
    ASSERT_EQ(rectItems.size(), 25u);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(rectItems[i * 5 + j], i * 10 + j);
            EXPECT_EQ(offsetItems[i * 5 + j], i * 10 + j);
        }

    const ArrayValue& jagged = *Target(graph, root, "jagged").AsArray();
    EXPECT_EQ(jagged.shape, ArrayShape::Jagged);
    EXPECT_EQ(jagged.elementType, MemberType::OfPrimitiveArray(PrimitiveType::Int32));
    ASSERT_EQ(jagged.items.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const Object* row = graph.Target(jagged.items[i]);
        ASSERT_NE(row, nullptr);
        std::vector<int32_t> expected;
        for (int k = 0; k < i + 2; ++k) expected.push_back(k);
        EXPECT_EQ(PrimitiveItems<int32_t>(*row), expected);
    }

    const ArrayValue& single = *Target(graph, root, "singleOffset").AsArray();
    EXPECT_EQ(single.shape, ArrayShape::SingleOffset);
    EXPECT_EQ(single.lowerBounds, (std::vector<int32_t>{1}));
    EXPECT_EQ(PrimitiveItems<int32_t>(Target(graph, root, "singleOffset")),
              (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(NrbfSamples, GenericListAndReusedStructMetadata) {
    const Graph graph = DecodeSample("sample-04.bin");
    const Object& root = *graph.Root();
    EXPECT_EQ(graph.ClassOf(root)->name, "TestData.GameData");

    const Object& list = Target(graph, root, "entities");
    const ClassMetadata& listClass = *graph.ClassOf(list);
    EXPECT_TRUE(listClass.IsSystem());
    EXPECT_EQ(
        listClass.name.rfind("System.Collections.Generic.List`1[[TestData.Entity, Program", 0), 0u);
    EXPECT_EQ(listClass.memberNames, (std::vector<std::string>{"_items", "_size", "_version"}));
    EXPECT_EQ((*listClass.memberTypes)[0], MemberType::OfClass("TestData.Entity[]", 2));
    EXPECT_EQ(MemberAs<int32_t>(graph, list, "_size"), 2);
    const ArrayValue& items = *Target(graph, list, "_items").AsArray();
    EXPECT_EQ(items.elementType, MemberType::OfClass("TestData.Entity", 2));
    ASSERT_EQ(items.items.size(), 4u);  // capacity 4: two entities, then a run of two nulls
    EXPECT_TRUE(IsNull(items.items[2]));
    EXPECT_TRUE(IsNull(items.items[3]));
    const Object* first = graph.Target(items.items[0]);
    const Object* second = graph.Target(items.items[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(graph.ClassOf(*first), graph.ClassOf(*second));
    EXPECT_EQ(MemberAs<int32_t>(graph, *first, "level"), 0);
    EXPECT_EQ(MemberAs<uint64_t>(graph, *second, "xp"), 0u);
    // Both entity names are one shared empty string: inline in the first, referenced after.
    const Ref* firstName = AsRef(*graph.Member(*first, "entityName"));
    const Ref* secondName = AsRef(*graph.Member(*second, "entityName"));
    ASSERT_TRUE(firstName && secondName);
    EXPECT_EQ(firstName->id, secondName->id);
    EXPECT_TRUE(firstName->nested);
    EXPECT_FALSE(secondName->nested);
    EXPECT_EQ(graph.Find(firstName->id)->AsString()->text, "");

    const Object& map = Target(graph, root, "map");
    EXPECT_EQ(MemberAs<uint32_t>(graph, map, "width"), 10u);
    EXPECT_EQ(MemberAs<uint32_t>(graph, map, "height"), 10u);
    const ArrayValue& tiles = *Target(graph, map, "tiles").AsArray();
    EXPECT_EQ(tiles.shape, ArrayShape::Rectangular);
    EXPECT_EQ(tiles.lengths, (std::vector<int32_t>{10, 10}));
    ASSERT_EQ(tiles.items.size(), 100u);
    const auto tile = [&](int row, int column) -> const Object& {
        return *graph.Target(tiles.items[row * 10 + column]);
    };
    // One metadata entry serves all 100 tiles (the first record plus 99 ClassWithId).
    const ClassMetadata* tileClass = graph.ClassOf(tile(0, 0));
    EXPECT_EQ(tileClass->name, "TestData.Tile");
    EXPECT_LT(tileClass->metadataId, 0);  // value types get negative ids
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            SCOPED_TRACE(::testing::Message() << row << "," << column);
            EXPECT_EQ(graph.ClassOf(tile(row, column)), tileClass);
            int expected = 0;
            if (row == 0) expected = 1;
            if (row == 9) expected = 2;
            if (column == 0) expected = 3;
            if (column == 9) expected = 4;
            if (row == 0 && column == 0) expected = 5;
            if (row == 0 && column == 9) expected = 6;
            if (row == 9 && column == 0) expected = 7;
            if (row == 9 && column == 9) expected = 8;
            EXPECT_EQ(MemberAs<int32_t>(graph, tile(row, column), "tile_id"), expected);
            const Value& entity = *graph.Member(tile(row, column), "entity");
            if (row == 2 && column == 3)
                EXPECT_EQ(graph.Target(entity), first);
            else if (row == 7 && column == 7)
                EXPECT_EQ(graph.Target(entity), second);
            else
                EXPECT_TRUE(IsNull(entity));
        }
}

TEST(NrbfSamples, StringArrayWithNullsAndRepeatedStrings) {
    const Graph graph = DecodeSample("sample-05.bin");
    const Object& root = *graph.Root();
    const ArrayValue& array = *root.AsArray();
    EXPECT_EQ(array.record, RecordType::ArraySingleString);
    ASSERT_EQ(array.items.size(), 9u);
    const auto text = [&](size_t i) -> std::string {
        const Object* target = graph.Target(array.items[i]);
        return target && target->AsString() ? target->AsString()->text : "<not a string>";
    };
    EXPECT_EQ(text(0), "Hello World");
    EXPECT_EQ(text(1), "This is a test string");
    EXPECT_TRUE(IsNull(array.items[2]));
    EXPECT_EQ(text(3), "");
    for (size_t i = 4; i < 7; ++i) EXPECT_TRUE(IsNull(array.items[i])) << i;
    EXPECT_EQ(text(7), "Hello World");
    EXPECT_EQ(text(8), "");
    EXPECT_EQ(AsRef(array.items[7])->id, AsRef(array.items[0])->id);
    EXPECT_FALSE(AsRef(array.items[7])->nested);
}

TEST(NrbfSamples, EnumsInheritedMembersAndTwoLibraries) {
    const Graph graph = DecodeSample("sample-06.bin");
    ASSERT_EQ(graph.libraries.size(), 2u);
    EXPECT_EQ(graph.libraries[1].id, 6);
    EXPECT_EQ(graph.libraries[1].name.rfind("Nova.LCT.GigabitSystem.ProtocolEnum,", 0), 0u);

    const Object& list = *graph.Root();
    EXPECT_EQ(MemberAs<int32_t>(graph, list, "_size"), 2);
    const ArrayValue& items = *Target(graph, list, "_items").AsArray();
    ASSERT_EQ(items.items.size(), 4u);
    const Object& info = *graph.Target(items.items[0]);
    const ClassMetadata& infoClass = *graph.ClassOf(info);
    EXPECT_EQ(infoClass.name, "GrayScaleInfo.GrayScaleInfoBase");
    EXPECT_EQ(infoClass.memberNames,
              (std::vector<std::string>{"_configChipType", "_partNumPerRef", "_grayBitInfoList",
                                        "_seleteGrayBit", "GrayBitInfo+_grayBit",
                                        "GrayBitInfo+_oeWidthValue"}));
    EXPECT_EQ((*infoClass.memberTypes)[0],
              MemberType::OfClass("Nova.LCT.GigabitSystem.Common.ChipType", 6));

    // The enum is a boxed value type with a negative id, written inline with its value__.
    const Value& chip = *graph.Member(info, "_configChipType");
    ASSERT_NE(AsRef(chip), nullptr);
    EXPECT_TRUE(AsRef(chip)->nested);
    EXPECT_LT(AsRef(chip)->id, 0);
    const Object& chipObject = *graph.Target(chip);
    EXPECT_EQ(graph.ClassOf(chipObject)->libraryId, 6);
    EXPECT_EQ(graph.ClassOf(chipObject)->memberNames, (std::vector<std::string>{"value__"}));
    EXPECT_TRUE(AsPrimitive<int32_t>(*graph.Member(chipObject, "value__")));

    const Object& second = *graph.Target(items.items[1]);
    EXPECT_EQ(graph.ClassOf(second), &infoClass);
    const Object& secondChip = Target(graph, second, "_configChipType");
    EXPECT_EQ(graph.ClassOf(secondChip), graph.ClassOf(chipObject));

    const Object& bits = Target(graph, info, "_grayBitInfoList");
    EXPECT_EQ(MemberAs<int32_t>(graph, bits, "_size"), 3);
    const ArrayValue& bitItems = *Target(graph, bits, "_items").AsArray();
    ASSERT_EQ(bitItems.items.size(), 4u);
    EXPECT_TRUE(IsNull(bitItems.items[3]));
    EXPECT_EQ(graph.ClassOf(*graph.Target(bitItems.items[0]))->name, "GrayScaleInfo.GrayBitInfo");
}

}  // namespace
}  // namespace crashlab::nrbf
