#include <gtest/gtest.h>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfFixtures.h"

namespace crashlab::nrbf {
namespace {

TEST(NrbfSamples, EveryStreamDecodesToItsEnd) {
    for (const std::string& name : testing::NrbfSampleNames()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = testing::ReadNrbfFixture(name);
        ASSERT_FALSE(bytes.empty());
        Result<Graph> graph = Decode(bytes);
        ASSERT_TRUE(graph.ok()) << graph.error().Describe();
        EXPECT_EQ(graph->decodedLength, bytes.size());
    }
}

}  // namespace
}  // namespace crashlab::nrbf
