/*
 * Tests the random number streams in two ways. Exact checks compare sequences, against fixed
 * reference values, between equal seeds, and between the global Random and a RandomStream of its
 * own. Statistical checks draw many samples, assert the bounds on each draw and compare averages
 * or counts with what an even spread predicts. Each draw advances the state of its stream, so the
 * order and number of calls matter wherever two sequences are compared. Seeds are fixed, so a
 * given implementation gives the same outcome on each run.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace crashlab {
namespace {

// The tolerances below are sized for this many draws. A much smaller number would make the
// averages scatter too widely for them.
constexpr int kDraws = 100000;

TEST(RandomGenerator, MatchesReferencePcg32Vectors) {
    // The reference implementation's demo output for seed 42 on stream 54.
    RandomStream stream(42);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                      0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t value : expected) EXPECT_EQ(stream.NextUInt32(), value);
}

TEST(RandomGenerator, SameSeedSameSequenceDifferentSeedDifferent) {
    // Mixes the kinds of draw in one sequence, so a method that used up a different amount of
    // state between two runs would shift the values after it.
    auto draw = [](std::uint32_t seed) {
        RandomStream stream(seed);
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(stream.value());
            values.push_back(stream.Range(-3.0f, 8.0f));
            values.push_back(static_cast<float>(stream.Range(0, 1000)));
            auto point = stream.insideUnitCircle();
            values.push_back(point[0]);
            values.push_back(point[1]);
        }
        return values;
    };
    EXPECT_EQ(draw(1234), draw(1234));
    EXPECT_NE(draw(1234), draw(1235));

    // InitState restarts a stream that has already been used.
    RandomStream stream(9);
    float first = stream.value();
    // Moves the stream further on, so the comparison below can only succeed if InitState really
    // goes back to the start.
    stream.value();
    stream.InitState(9);
    EXPECT_EQ(stream.value(), first);
}

TEST(RandomGenerator, GlobalStreamFollowsInitState) {
    Random::InitState(77);
    // Starts from the same seed as the global stream. Both sides must then make the same calls in
    // the same order, or they drift apart.
    RandomStream reference(77);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::value(), reference.value());
        EXPECT_EQ(Random::Range(-5, 5), reference.Range(-5, 5));
        EXPECT_EQ(Random::Range(1.0f, 2.0f), reference.Range(1.0f, 2.0f));
        EXPECT_EQ(Random::insideUnitCircle(), reference.insideUnitCircle());
    }
}

TEST(RandomDistributions, ValueStaysInUnitIntervalAndCentres) {
    RandomStream stream(5);
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
        float v = stream.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The standard error of this mean is about 0.289 / sqrt(100000), or 0.0009, so 0.01 leaves a
    // wide margin.
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomDistributions, FloatRangeBounds) {
    struct Case {
        float lo, hi;
    };
    // The row from -max to max matters because hi - lo overflows a float to infinity. Scaling by
    // that difference in float would produce results outside the range.
    const Case cases[] = {
        {-3.0f, 8.0f},   {0.1f, 0.7f},
        {8.0f, -3.0f},  // reversed: the result lies between them all the same
        {2.5f, 2.5f},    {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {1e-30f, 1e30f},
    };
    RandomStream stream(11);
    for (const Case& c : cases) {
        const float bottom = std::min(c.lo, c.hi), top = std::max(c.lo, c.hi);
        double sum = 0;
        for (int i = 0; i < kDraws; ++i) {
            float v = stream.Range(c.lo, c.hi);
            ASSERT_GE(v, bottom) << c.lo << ".." << c.hi;
            ASSERT_LE(v, top) << c.lo << ".." << c.hi;
            sum += v;
        }
        if (c.lo == 2.5f) {
            EXPECT_EQ(sum, 2.5 * kDraws);
        }
        if (c.lo == -3.0f) {
            // The middle of -3 and 8 is 2.5. The reversed row has 8 as its lo and is checked for
            // bounds only.
            EXPECT_NEAR(sum / kDraws, 2.5, 0.1);
        }
    }
}

TEST(RandomDistributions, IntRangeExcludesUpperBound) {
    RandomStream stream(3);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        int v = stream.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));

    struct Case {
        int lo, hi;
    };
    // The first row spans 2^32 - 1 values, a width that does not fit in an int. Rows whose ends
    // differ by 1 have a single legal result, the lower end.
    const Case cases[] = {
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1},
        {0, 1},
        {100, 1000000},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 10000; ++i) {
            int v = stream.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
        }
    }
}

TEST(RandomDistributions, EmptyIntRangeReturnsLow) {
    RandomStream stream(8);
    EXPECT_EQ(stream.Range(5, 5), 5);
    // A reversed int range counts as empty and gives its first argument, unlike the float version,
    // which accepts its ends in either order.
    EXPECT_EQ(stream.Range(5, 3), 5);
    EXPECT_EQ(stream.Range(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()),
              std::numeric_limits<int>::max());
}

TEST(RandomDistributions, InsideUnitCircleStaysInsideAndFillsIt) {
    RandomStream stream(21);
    std::array<int, 4> quadrants{};
    int outerRing = 0;
    for (int i = 0; i < kDraws; ++i) {
        auto [x, y] = stream.insideUnitCircle();
        // The product of two floats is exact in double, so the bound check is not blurred by float
        // rounding.
        double r2 = static_cast<double>(x) * x + static_cast<double>(y) * y;
        ASSERT_LE(r2, 1.0);
        // Bit 0 is set for negative x and bit 1 for negative y, so (-0.3, 0.2) counts in slot 1
        // and (-0.3, -0.2) in slot 3.
        ++quadrants[(x < 0 ? 1 : 0) + (y < 0 ? 2 : 0)];
        // 0.81 is 0.9 squared, and 1 - 0.81 gives the 19% expected below. Drawing the radius
        // evenly would put just 10% in this ring.
        if (r2 > 0.81) ++outerRing;
    }
    for (int count : quadrants) EXPECT_NEAR(count, kDraws / 4, kDraws / 40);
    // Uniform over the area: the ring from radius 0.9 to 1 holds 19% of the points.
    EXPECT_NEAR(outerRing, kDraws * 0.19, kDraws * 0.01);
}

}  // namespace
}  // namespace crashlab
