// Damaged streams are errors that name the byte offset where reading failed, or they decode to
// a graph that is itself valid; they never crash (this binary runs under ASan and UBSan).
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "serialization/NrbfFixtures.h"
#include "serialization/NrbfGraphCheck.h"
#include "serialization/NrbfStreamBuilder.h"

namespace crashlab::nrbf {
namespace {

using testing::MustFail;
using testing::NrbfStreamBuilder;
using B = BinaryType;
using P = PrimitiveType;
using R = RecordType;

// Every stream starts with the 17-byte header; offsets below count from the stream's start.
constexpr size_t kAfterHeader = 17;

TEST(NrbfDamage, MalformedStreamsNameTheOffsetAndTheFault) {
    struct Case {
        const char* name;
        std::function<void(NrbfStreamBuilder&)> write;
        size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"empty input", [](NrbfStreamBuilder&) {}, 0, "stream ends inside a record type"},
        {"unknown record type", [](NrbfStreamBuilder& s) { s.Header(1).U8(0x2A); }, kAfterHeader,
         "unknown record type 0x2A"},
        {"no header first", [](NrbfStreamBuilder& s) { s.String(1, "x").End(); }, 0,
         "stream starts with BinaryObjectString instead of a SerializedStreamHeader"},
        {"unsupported version",
         [](NrbfStreamBuilder& s) {
             s.Rec(R::SerializedStreamHeader).I32(1).I32(-1).I32(2).I32(0);
         },
         9, "unsupported format version 2.0"},
        {"no MessageEnd", [](NrbfStreamBuilder& s) { s.Header(1).String(1, "x"); },
         kAfterHeader + 7, "stream ends inside a record type (no MessageEnd)"},
        {"negative member count",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::SystemClassWithMembers).I32(1).Str("C").I32(-1);
         },
         kAfterHeader + 7, "the member count is negative (-1)"},
        {"negative array length",
         [](NrbfStreamBuilder& s) { s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(-1); },
         kAfterHeader + 5, "an array length is negative (-1)"},
        {"string length past 31 bits",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryObjectString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF);
             s.U8(0x0F);
         },
         kAfterHeader + 5, "does not fit 31 bits"},
        {"truncated UTF-8 sequence",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryObjectString).I32(1).U8(2).U8(0xC3).U8(0x28).End();
         },
         kAfterHeader + 6, "a string value is not valid UTF-8"},
        {"overlong UTF-8",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::BinaryObjectString).I32(1).Str("\xC0\x80").End();
         },
         kAfterHeader + 6, "not valid UTF-8"},
        {"UTF-8 surrogate",
         [](NrbfStreamBuilder& s) { s.Header(1).String(1, "a\xED\xA0\x80").End(); },
         kAfterHeader + 6, "not valid UTF-8"},
        {"Decimal with an exponent",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySinglePrimitive).I32(1).I32(1).Prim(P::Decimal).Str("1e5");
         },
         kAfterHeader + 10, "Decimal text \"1e5\" is not a number"},
        {"DateTime past 9999",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySinglePrimitive).I32(1).I32(1).Prim(P::DateTime);
             s.I64(DateTime::kMaxTicks + 1);
         },
         kAfterHeader + 10, "lie past the year 9999"},
        {"Char that starts mid-sequence",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(1);
             s.Rec(R::MemberPrimitiveTyped).Prim(P::Char).U8(0xBF);
         },
         kAfterHeader + 11, "Char starts with the invalid UTF-8 byte 0xBF"},
        {"object id used twice",
         [](NrbfStreamBuilder& s) { s.Header(1).String(1, "a").String(1, "b").End(); },
         kAfterHeader + 8, "object id 1 is used twice"},
        {"object id 0", [](NrbfStreamBuilder& s) { s.Header(1).String(0, "a").End(); },
         kAfterHeader + 1, "object id 0 is reserved"},
        {"reference to nothing",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(1).Reference(9).End();
         },
         kAfterHeader + 9, "MemberReference to id 9, which no record defines"},
        {"root names no object", [](NrbfStreamBuilder& s) { s.Header(5).String(1, "a").End(); }, 1,
         "root id 5 names no object"},
        {"library not yet defined",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ClassWithMembers).I32(1).Str("C").I32(0).I32(3).Library(3, "L");
         },
         kAfterHeader + 11, "library id 3 is not defined by an earlier BinaryLibrary record"},
        {"member typed with an undefined library",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::SystemClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
             s.Bin(B::Class).Str("X").I32(4);
         },
         kAfterHeader + 16, "library id 4 is not defined"},
        {"library defined twice",
         [](NrbfStreamBuilder& s) { s.Header(1).Library(2, "a").Library(2, "b"); },
         kAfterHeader + 8, "library id 2 is defined twice"},
        {"ClassWithId without metadata",
         [](NrbfStreamBuilder& s) { s.Header(1).Rec(R::ClassWithId).I32(1).I32(7); },
         kAfterHeader + 5,
         "ClassWithId names metadata id 7, which no earlier class record carries"},
        {"ClassWithId naming a string",
         [](NrbfStreamBuilder& s) { s.Header(1).String(7, "s").Rec(R::ClassWithId).I32(1).I32(7); },
         kAfterHeader + 7 + 5, "no earlier class record carries"},
        {"member named twice",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::SystemClassWithMembers).I32(1).Str("C").I32(2).Str("a").Str("a");
         },
         kAfterHeader + 13, "member \"a\" of class \"C\" is named twice"},
        {"unknown binary type",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::SystemClassWithMembersAndTypes).I32(1).Str("C").I32(1).Str("m");
             s.U8(8);
         },
         kAfterHeader + 13, "unknown binary type 0x08"},
        {"null run past the array's end",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(2).Rec(R::ObjectNullMultiple256);
             s.U8(3);
         },
         kAfterHeader + 9, "null run of 3 overflows the 2 slots left in object 1"},
        {"empty ObjectNullMultiple",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(1).Rec(R::ObjectNullMultiple).I32(0);
         },
         kAfterHeader + 9, "ObjectNullMultiple count 0 is not positive"},
        {"class record in a string array",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleString).I32(1).I32(1);
             s.Rec(R::SystemClassWithMembers).I32(2).Str("C").I32(0);
         },
         kAfterHeader + 9, "SystemClassWithMembers record inside the values of object 1"},
        {"MessageEnd inside an array",
         [](NrbfStreamBuilder& s) { s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(1).End(); },
         kAfterHeader + 9, "MessageEnd record inside the values of object 1"},
        {"reference outside any object", [](NrbfStreamBuilder& s) { s.Header(1).Reference(1); },
         kAfterHeader, "MemberReference record outside any object"},
        {"array of Null primitives",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySinglePrimitive).I32(1).I32(2).Prim(P::Null);
         },
         kAfterHeader + 9, "Null is not allowed"},
        {"primitive type 4",
         [](NrbfStreamBuilder& s) {
             s.Header(1).Rec(R::ArraySingleObject).I32(1).I32(1);
             s.Rec(R::MemberPrimitiveTyped).U8(4);
         },
         kAfterHeader + 10, "unknown primitive type 0x04"},
        {"BinaryArray of rank 0",
         [](NrbfStreamBuilder& s) { s.Header(1).Rec(R::BinaryArray).I32(1).U8(2).I32(0); },
         kAfterHeader + 6, "BinaryArray rank 0 is outside 1..32"},
        {"Single BinaryArray of rank 2",
         [](NrbfStreamBuilder& s) { s.Header(1).Rec(R::BinaryArray).I32(1).U8(0).I32(2); },
         kAfterHeader + 6, "Single BinaryArray has rank 2 instead of 1"},
        {"unknown BinaryArray type",
         [](NrbfStreamBuilder& s) { s.Header(1).Rec(R::BinaryArray).I32(1).U8(6); },
         kAfterHeader + 5, "unknown BinaryArray type 0x06"},
        {"method call with return flags",
         [](NrbfStreamBuilder& s) {
             s.Header(0, 0).Rec(R::MethodCall).I32(MessageFlag::ReturnValueInline);
         },
         kAfterHeader + 1, "flags 2048 are not allowed in BinaryMethodCall"},
        {"method name not a string",
         [](NrbfStreamBuilder& s) {
             s.Header(0, 0).Rec(R::MethodCall).I32(MessageFlag::NoArgs).Prim(P::Int32);
         },
         kAfterHeader + 5, "a method name is typed Int32 instead of String"},
        {"second method record",
         [](NrbfStreamBuilder& s) {
             s.Header(0, 0);
             for (int i = 0; i < 2; ++i)
                 s.Rec(R::MethodCall)
                     .I32(MessageFlag::NoArgs)
                     .Prim(P::String)
                     .Str("M")
                     .Prim(P::String)
                     .Str("T");
         },
         kAfterHeader + 11, "second method record in one stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NrbfStreamBuilder s;
        c.write(s);
        const Error error = MustFail(s.Bytes());
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        EXPECT_EQ(error.Describe(), "offset " + std::to_string(c.offset) + ": " + error.message);
    }
}

// One test per sample, so that test runners can spread the work.
class NrbfSampleDamage : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(Samples, NrbfSampleDamage, ::testing::ValuesIn(testing::NrbfSampleNames()),
                         [](const auto& info) {
                             return info.param.substr(0, 9).replace(6, 1, "");
                         });

TEST_P(NrbfSampleDamage, EveryTruncationFails) {
    const std::vector<uint8_t> bytes = testing::ReadNrbfFixture(GetParam());
    ASSERT_FALSE(bytes.empty());
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + length);
        Result<Graph> graph = Decode(prefix);
        ASSERT_FALSE(graph.ok()) << "prefix of " << length << " bytes decoded";
        // Cut streams fail where the bytes ran out, or earlier when a fixed-size array
        // already knows its bytes cannot all be there.
        EXPECT_LE(graph.error().offset, length);
        const std::string& message = graph.error().message;
        EXPECT_TRUE(message.find("stream ends inside") != std::string::npos ||
                    message.find("bytes that remain") != std::string::npos)
            << length << ": " << graph.error().Describe();
    }
}

struct Flip {
    const char* sample;
    size_t offset;
    int bit;
    // Empty when the damaged stream still decodes; else where and why it fails.
    std::optional<size_t> errorOffset;
    const char* message;
};

std::vector<uint8_t> Flipped(const Flip& flip) {
    std::vector<uint8_t> bytes = testing::ReadNrbfFixture(flip.sample);
    bytes.at(flip.offset) ^= static_cast<uint8_t>(1u << flip.bit);
    return bytes;
}

TEST(NrbfDamage, SingleBitFlips) {
    const Flip flips[] = {
        // The header's record type becomes ClassWithId.
        {"sample-05.bin", 0x00, 0, 0, "stream starts with ClassWithId"},
        // MessageEnd becomes ObjectNull, which cannot stand outside an object.
        {"sample-05.bin", 0x59, 0, 0x59, "ObjectNull record outside any object"},
        // A MemberReference id 2 becomes 10.
        {"sample-05.bin", 0x50, 3, 0x4F, "MemberReference to id 10, which no record defines"},
        // 'H' of "Hello World" becomes a UTF-8 lead byte without its continuation.
        {"sample-05.bin", 0x20, 7, 0x20, "a string value is not valid UTF-8"},
        // 'H' becomes 'h': still a valid stream.
        {"sample-05.bin", 0x20, 5, std::nullopt, ""},
        // The string array's length 9 becomes 8: the last reference lands outside it.
        {"sample-05.bin", 0x16, 0, 0x54, "MemberReference record outside any object"},
        // A digit of the Decimal becomes '<'.
        {"sample-01.bin", 0x132, 3, 0x131, "is not a number"},
        // DateTime kind Local (2) becomes 3: still valid.
        {"sample-01.bin", 0x156, 6, std::nullopt, ""},
        // The highest tick bit: year 7308, still within .NET's range.
        {"sample-01.bin", 0x156, 5, std::nullopt, ""},
        // Boolean 1 becomes 3: still true.
        {"sample-01.bin", 0x106, 1, std::nullopt, ""},
        // The rank of the rectangular array 2 becomes 0.
        {"sample-03.bin", 0xFA, 1, 0xFA, "rank 0 is outside"},
        // The null run closing List._items grows from 2 to 3.
        {"sample-04.bin", 0x82E, 0, 0x82D, "null run of 3 overflows the 2 slots left in object 6"},
    };
    for (const Flip& flip : flips) {
        SCOPED_TRACE(::testing::Message()
                     << flip.sample << " offset " << flip.offset << " bit " << flip.bit);
        Result<Graph> graph = Decode(Flipped(flip));
        if (!flip.errorOffset) {
            ASSERT_TRUE(graph.ok()) << graph.error().Describe();
            testing::ExpectRoundTrip(graph.value());
            continue;
        }
        ASSERT_FALSE(graph.ok());
        EXPECT_EQ(graph.error().offset, *flip.errorOffset) << graph.error().Describe();
        EXPECT_NE(graph.error().message.find(flip.message), std::string::npos)
            << graph.error().message;
    }
}

TEST(NrbfDamage, BooleanNoiseReadsAsTheSameGraph) {
    // Any non-zero byte is true, so this flip changes bytes but not the graph.
    Result<Graph> original = Decode(testing::ReadNrbfFixture("sample-01.bin"));
    Result<Graph> flipped = Decode(Flipped({"sample-01.bin", 0x106, 1, std::nullopt, ""}));
    ASSERT_TRUE(original.ok() && flipped.ok());
    EXPECT_TRUE(original.value() == flipped.value());
}

// Damages a sample one bit at a time and checks the decoder's promise: the stream fails at an
// offset within its bytes, or it decodes to a graph the writer accepts and that reads back the
// same. A sample under 128 bytes gets all eight bits of every byte; the others one bit per byte
// (every second byte from 1 KiB on, to keep the sanitizer build quick), the bit walking through
// all eight positions from byte to byte. The fuzzer covers the rest of the space.
TEST_P(NrbfSampleDamage, DeterministicSweepOfBitFlips) {
    const std::vector<uint8_t> original = testing::ReadNrbfFixture(GetParam());
    ASSERT_FALSE(original.empty());
    const bool everyBit = original.size() < 128;
    const size_t stride = original.size() < 1024 ? 1 : 2;
    size_t decoded = 0;
    size_t failed = 0;
    std::vector<uint8_t> bytes = original;
    for (size_t offset = 0; offset < bytes.size(); offset += stride) {
        for (int round = 0; round < (everyBit ? 8 : 1); ++round) {
            const int bit = everyBit ? round : static_cast<int>((offset / stride) % 8);
            SCOPED_TRACE(::testing::Message() << "offset " << offset << " bit " << bit);
            bytes[offset] ^= static_cast<uint8_t>(1u << bit);
            Result<Graph> graph = Decode(bytes);
            if (graph.ok()) {
                ++decoded;
                Result<std::vector<uint8_t>> again = Encode(graph.value());
                ASSERT_TRUE(again.ok()) << again.error().Describe();
                Result<Graph> reread = Decode(again.value());
                ASSERT_TRUE(reread.ok()) << reread.error().Describe();
                // A flip can make a NaN, which never equals itself; then compare written bytes.
                if (!(reread.value() == graph.value())) {
                    EXPECT_EQ(Encode(reread.value()).value(), again.value());
                }
            } else {
                ++failed;
                EXPECT_LE(graph.error().offset, bytes.size());
                EXPECT_FALSE(graph.error().message.empty());
            }
            bytes[offset] = original[offset];
        }
    }
    // Both outcomes occur: some flips only change values, others break the structure.
    EXPECT_GT(decoded, 0u);
    EXPECT_GT(failed, 0u);
}

}  // namespace
}  // namespace crashlab::nrbf
