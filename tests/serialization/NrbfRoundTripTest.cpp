// Encode writes back what Decode read: the same graph, and for .NET's own layouts the same bytes.
#include <gtest/gtest.h>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfEncoder.h"
#include "serialization/NrbfFixtures.h"
#include "serialization/NrbfJson.h"

namespace crashlab::nrbf {
namespace {

TEST(NrbfRoundTrip, EverySampleEncodesToAnEqualGraph) {
    for (const std::string& name : testing::NrbfSampleNames()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = testing::ReadNrbfFixture(name);
        Result<Graph> decoded = Decode(original);
        ASSERT_TRUE(decoded.ok()) << decoded.error().Describe();
        Result<std::vector<uint8_t>> encoded = Encode(decoded.value());
        ASSERT_TRUE(encoded.ok()) << encoded.error().Describe();
        Result<Graph> again = Decode(encoded.value());
        ASSERT_TRUE(again.ok()) << again.error().Describe();
        EXPECT_TRUE(again.value() == decoded.value());
        // The JSON view compares offsets and record names too; only offsets may move.
        nlohmann::json before = ToJson(decoded.value());
        nlohmann::json after = ToJson(again.value());
        for (auto* json : {&before, &after}) {
            json->erase("decodedLength");
            for (auto& object : (*json)["objects"]) object.erase("offset");
        }
        EXPECT_EQ(before, after);
        // Writing is deterministic: the second encoding is the first, byte for byte.
        Result<std::vector<uint8_t>> twice = Encode(again.value());
        ASSERT_TRUE(twice.ok());
        EXPECT_EQ(twice.value(), encoded.value());
    }
}

TEST(NrbfRoundTrip, DotNetLayoutsAreReproducedByteForByte) {
    // .NET writes libraries where first needed; all but sample 06 need theirs before the root,
    // which is where Encode puts every library.
    for (const char* name :
         {"sample-01.bin", "sample-02.bin", "sample-03.bin", "sample-04.bin", "sample-05.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> original = testing::ReadNrbfFixture(name);
        Result<Graph> decoded = Decode(original);
        ASSERT_TRUE(decoded.ok());
        Result<std::vector<uint8_t>> encoded = Encode(decoded.value());
        ASSERT_TRUE(encoded.ok());
        EXPECT_EQ(encoded.value(), original);
    }
    // Sample 06 declares its second library inside the list's array; the rewrite moves it up
    // front, and the stream keeps its size.
    const std::vector<uint8_t> original = testing::ReadNrbfFixture("sample-06.bin");
    Result<std::vector<uint8_t>> encoded = Encode(Decode(original).value());
    ASSERT_TRUE(encoded.ok());
    EXPECT_EQ(encoded->size(), original.size());
    EXPECT_NE(encoded.value(), original);
}

}  // namespace
}  // namespace crashlab::nrbf
