// How a graph keeps its objects: ids in flat tables or, far from zero, in a map; objects and
// slots in a block of the graph's own that copies never share and moves take along.
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfFixtures.h"
#include "serialization/NrbfIdIndex.h"

namespace crashlab::nrbf {
namespace {

TEST(NrbfGraphStorage, IdsNearAndFarFromZeroAreFoundOnceEach) {
    IdIndex index;
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Far ids first (into the map), then near ones; 4999 then grows the table over 5000.
    const std::vector<int32_t> far = {5000, -5000, kMin, kMax};
    for (size_t i = 0; i < far.size(); ++i) ASSERT_TRUE(index.Insert(far[i], 900 + i));
    for (int32_t id = 1; id <= 3000; ++id) {
        ASSERT_TRUE(index.Insert(id, static_cast<size_t>(id) * 2));
        ASSERT_TRUE(index.Insert(-id, static_cast<size_t>(id) * 2 + 1));
    }
    ASSERT_TRUE(index.Insert(4999, 11));
    EXPECT_EQ(index.size(), 6005u);
    for (size_t i = 0; i < far.size(); ++i) {
        ASSERT_NE(index.Find(far[i]), nullptr) << far[i];
        EXPECT_EQ(*index.Find(far[i]), 900 + i);
        EXPECT_FALSE(index.Insert(far[i], 1)) << far[i] << " is taken";
    }
    EXPECT_EQ(*index.Find(1234), 2468u);
    EXPECT_EQ(*index.Find(-1234), 2469u);
    EXPECT_FALSE(index.Insert(1234, 7));
    EXPECT_FALSE(index.Insert(-3000, 7));
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(index.Find(3001), nullptr);
    EXPECT_EQ(index.Find(-4999), nullptr);
    EXPECT_EQ(*index.Find(4999), 11u);
}

// Under the sanitizers, a copy or a moved-to graph that still used a destroyed graph's block
// would be a use after free.
TEST(NrbfGraphStorage, CopiesAndMovesOutliveTheGraphTheyCameFrom) {
    const std::vector<uint8_t> bytes = testing::ReadNrbfFixture("sample-04.bin");
    Graph copy, moved, assigned;
    {
        Result<Graph> decoded = Decode(bytes);
        ASSERT_TRUE(decoded.ok());
        copy = decoded.value();
        assigned = Graph(decoded.value());
        Result<Graph> again = Decode(bytes);
        moved = std::move(again.value());
    }
    assigned = std::move(moved);
    Result<Graph> fresh = Decode(bytes);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(copy, fresh.value());
    EXPECT_EQ(assigned, fresh.value());
    copy = assigned;
    EXPECT_EQ(copy, fresh.value());
}

}  // namespace
}  // namespace crashlab::nrbf
