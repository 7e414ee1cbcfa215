// Sizes a stream declares cost nothing until their bytes arrive, and the caps of Limits stop a
// stream before it costs more than they allow.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/AllocationMeter.h"
#include "serialization/NrbfFixtures.h"
#include "serialization/NrbfGraphCheck.h"
#include "serialization/NrbfStreamBuilder.h"

namespace crashlab::nrbf {
namespace {

using testing::AllocationMeter;
using testing::NrbfStreamBuilder;
using B = BinaryType;
using P = PrimitiveType;
using R = RecordType;

constexpr size_t kAfterHeader = 17;
constexpr int32_t kMaxInt32 = std::numeric_limits<int32_t>::max();

// Limits with every cap lifted, to show that no declared size is trusted even then.
Limits Unlimited() {
    Limits limits;
    limits.maxStreamBytes = SIZE_MAX;
    limits.maxRecords = SIZE_MAX;
    limits.maxStringBytes = SIZE_MAX;
    limits.maxArrayLength = SIZE_MAX;
    limits.maxValueSlots = SIZE_MAX;
    return limits;
}

// Tiny streams that declare huge sizes. Each must fail at once, allocating next to nothing:
// the whole decode may not request more than a few KiB however large the declared size.
TEST(NrbfLimits, DeclaredSizesAllocateNothingBeforeTheirBytesArrive) {
    struct Case {
        const char* name;
        std::function<void(NrbfStreamBuilder&)> write;
        bool unlimited;
        size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"2^31 - 1 Int64 elements, default caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySinglePrimitive).I32(1).I32(kMaxInt32).Prim(P::Int64);
             s.I64(1).End();
         },
         false, kAfterHeader + 5, "array of 2147483647 elements exceeds the cap of 16777216"},
        {"2^31 - 1 Int64 elements, no caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySinglePrimitive).I32(1).I32(kMaxInt32).Prim(P::Int64);
             s.I64(1).End();
         },
         true, kAfterHeader + 10,
         "array of 2147483647 Int64 needs more than the 9 bytes that remain"},
        {"2^62 Double elements in a rectangular array, no caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryArray).I32(1).U8(2).I32(2).I32(kMaxInt32).I32(kMaxInt32);
             s.Bin(B::Primitive).Prim(P::Double).End();
         },
         true, kAfterHeader + 20, "needs more than the 1 bytes that remain"},
        {"2^31 - 1 object slots, no caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(kMaxInt32).Null().Null().End();
         },
         true, kAfterHeader + 11, "MessageEnd record inside the values of object 1"},
        {"2^31 - 1 nulls from one null run, default caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryArray).I32(1).U8(0).I32(1).I32(kMaxInt32 / 128);
             s.Bin(B::Object).Rec(R::ObjectNullMultiple).I32(kMaxInt32 / 128).End();
         },
         false, kAfterHeader + 15, "more than 2097152 value slots in the stream"},
        {"2^22 Decimal elements, each a string of its own, default caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySinglePrimitive).I32(1).I32(1 << 22).Prim(P::Decimal);
             s.Str("0").Str("1").End();
         },
         false, kAfterHeader + 10, "more than 2097152 value slots in the stream"},
        {"2^31 - 1 byte string, default caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF);
             s.U8(0x07).Raw("abc").End();
         },
         false, kAfterHeader + 5, "a string value of 2147483647 bytes exceeds the cap of 16777216"},
        {"2^31 - 1 byte string, no caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF);
             s.U8(0x07).Raw("abc").End();
         },
         true, kAfterHeader + 10, "stream ends inside a string value"},
        {"2^31 - 1 members, no caps",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::SystemClassWithMembers).I32(1).Str("C").I32(kMaxInt32);
             s.Str("a").Str("b");
         },
         true, kAfterHeader + 15, "stream ends inside the length of a member name"},
        {"2^31 - 1 method arguments, no caps",
         [](NrbfStreamBuilder& s) {
             s.Header(0, 0).Rec(R::MethodCall).I32(MessageFlag::ArgsInline);
             s.Prim(P::String).Str("M").Prim(P::String).Str("T").I32(kMaxInt32).Prim(P::Null);
         },
         true, kAfterHeader + 16, "stream ends inside a ValueWithCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfStreamBuilder s;
        c.write(s);
        const Limits limits = c.unlimited ? Unlimited() : Limits{};
        size_t allocated;
        Result<Graph> graph = Graph{};
        {
            AllocationMeter meter;
            graph = Decode(s.Bytes(), limits);
            allocated = meter.Bytes();
        }
        ASSERT_FALSE(graph.ok());
        EXPECT_EQ(graph.error().offset, c.offset);
        EXPECT_NE(graph.error().message.find(c.message), std::string::npos)
            << graph.error().message;
        EXPECT_LT(allocated, size_t{16} << 10);
    }
    // The meter does see the decoder's allocations: a real stream needs some.
    AllocationMeter meter;
    ASSERT_TRUE(Decode(testing::ReadNrbfFixture("sample-05.bin")).ok());
    EXPECT_GT(meter.Bytes(), 0u);
}

TEST(NrbfLimits, EachCapStopsTheStreamThatPassesIt) {
    struct Case {
        const char* name;
        const char* sample;
        std::function<void(Limits&)> tighten;
        size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"stream bytes", "sample-05.bin", [](Limits& l) { l.maxStreamBytes = 89; }, 0,
         "stream of 90 bytes exceeds the cap of 89"},
        // sample-05: header, array, two strings, a null, then the sixth record at 0x47.
        {"records", "sample-05.bin", [](Limits& l) { l.maxRecords = 5; }, 0x47,
         "more than 5 records"},
        // "This is a test string" is 21 bytes; its length byte is at 0x30.
        {"string bytes", "sample-05.bin", [](Limits& l) { l.maxStringBytes = 20; }, 0x30,
         "a string value of 21 bytes exceeds the cap of 20"},
        // The tiles array of sample-04 is 10 x 10; its second length is at 0x231.
        {"array length", "sample-04.bin", [](Limits& l) { l.maxArrayLength = 99; }, 0x231,
         "BinaryArray of more than 99 elements"},
        // Eight slots before the tiles, three per tile (its array slot and two members): the
        // 51st slot is the 15th tile, the ClassWithId record at 0x344.
        {"value slots", "sample-04.bin", [](Limits& l) { l.maxValueSlots = 50; }, 0x344,
         "more than 50 value slots"},
        {"rank", "sample-03.bin", [](Limits& l) { l.maxRank = 1; }, 0xFA,
         "BinaryArray rank 2 is outside 1..1"},
        // GameData declares two members, Map three: its second, "height", is the fourth at 0x12F.
        {"class members", "sample-04.bin", [](Limits& l) { l.maxMembers = 3; }, 0x12F,
         "more than 3 class members in the stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limits limits;
        c.tighten(limits);
        const std::vector<uint8_t> bytes = testing::ReadNrbfFixture(c.sample);
        ASSERT_TRUE(Decode(bytes).ok());
        const Error error = testing::MustFail(bytes, limits);
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(NrbfLimits, StreamsAtTheCapsStillDecode) {
    const std::vector<uint8_t> bytes = testing::ReadNrbfFixture("sample-04.bin");
    Limits limits;
    limits.maxStreamBytes = bytes.size();
    limits.maxArrayLength = 100;
    limits.maxRank = 2;
    limits.maxStringBytes = 116;  // the List`1 class name
    EXPECT_TRUE(Decode(bytes, limits).ok());
}

}  // namespace
}  // namespace crashlab::nrbf
