/*
 * Checks the numeric helpers against tables of inputs and expected results: rounding halves to
 * even, conversion and integer arithmetic that stop at the limits of the type, and clamping,
 * interpolation and angle functions. The static_asserts prove that some of them also work at
 * compile time. The tables put their rows next to the points where results change, such as halves,
 * powers of two and type limits. NaN converts to integer 0 but passes through the floating-point
 * functions tested with it, and those results are checked with isnan because NaN compares unequal
 * to itself.
 */
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace crashlab {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

// Usable at compile time, which lets constants in game code use them.
static_assert(RoundHalfEven(2.5) == 2.0);
// -3.5 lies halfway between -3 and -4, and the even neighbour is -4.
static_assert(RoundToInt(-3.5f) == -4);
static_assert(SaturatingCast<std::int32_t>(1e20) == kMax32);
static_assert(SatAdd(kMax32, 1) == kMax32);
static_assert(Clamp01(1.5f) == 1.0f);
// Going from 10 to 350 is +340 the long way round or -20 the short way, and the short way is the
// result.
static_assert(DeltaAngle(10.0f, 350.0f) == -20.0f);

TEST(NumbersRounding, RoundHalfEvenDouble) {
    struct Case {
        double in, out;
    };
    // Rows near 2.5 separate true halves from their neighbours: 2.5 goes to 2, but the next double
    // above it goes to 3. For 0.49999999999999994, adding 0.5 already rounds up to 1.0, so a floor
    // after it would give 1 and not 0.
    const Case cases[] = {
        {0.5, 0.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {3.5, 4.0},
        {-0.5, -0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {-3.5, -4.0},
        {2.4999999999999996, 2.0},
        {0.49999999999999994, 0.0},  // floor(x + 0.5) gets this one wrong
        {2.5000000000000004, 3.0},
        {-3.7, -4.0},
        {3.2, 3.0},
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1, already whole
        {1e300, 1e300},
        {kInf, kInf},
        {-kInf, -kInf},
    };
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the table cannot prove the sign of a zero. The
    // signbit checks below do that.
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4)));
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
    EXPECT_FALSE(std::signbit(RoundHalfEven(0.5)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
}

TEST(NumbersRounding, RoundHalfEvenFloat) {
    struct Case {
        float in, out;
    };
    // Floats from 2^23 upwards have no fraction bits. Adding 0.5 to 8388609 would land on 8388610,
    // so such values must come back unchanged.
    const Case cases[] = {
        {0.5f, 0.0f},    {2.5f, 2.0f},        {3.5f, 4.0f},
        {-2.5f, -2.0f},  {0.49999997f, 0.0f}, {8388609.0f, 8388609.0f},  // 2^23 + 1
        {-1.25f, -1.0f}, {1e30f, 1e30f},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<float>::quiet_NaN())));
}

TEST(NumbersConversion, RoundAndTruncToIntSaturate) {
    struct Case {
        double in;
        std::int32_t rounded, truncated;
    };
    // Truncation goes towards zero, so -1.9 gives -1 where rounding gives -2. Values out of range
    // stop at the nearer limit and NaN gives 0, whereas a plain C++ cast of any of these would be
    // undefined behaviour.
    const Case cases[] = {
        {2.5, 2, 2},
        {-2.5, -2, -2},
        {3.5, 4, 3},
        {-1.9, -2, -1},
        {1.9, 2, 1},
        {2147483646.5, 2147483646, 2147483646},
        {2147483647.5, kMax32, kMax32},   // rounds to 2^31, one past max
        {-2147483648.5, kMin32, kMin32},  // rounds to -2^31 (even), exactly min
        {-2147483649.5, kMin32, kMin32},
        {1e10, kMax32, kMax32},
        {-1e10, kMin32, kMin32},
        {kInf, kMax32, kMax32},
        {-kInf, kMin32, kMin32},
        {kNaN, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToInt(c.in), c.rounded) << c.in;
        EXPECT_EQ(TruncToInt(c.in), c.truncated) << c.in;
    }
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::max()), kMax32);
    EXPECT_EQ(TruncToInt(-std::numeric_limits<float>::max()), kMin32);
    EXPECT_EQ(TruncToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(NumbersConversion, SaturatingCastAtTheLimits) {
    // int64 from double: 2^63 is the first value past max.
    EXPECT_EQ(SaturatingCast<std::int64_t>(9223372036854775807.0), kMax64);  // this literal is 2^63
    // Below 2^63 and exactly representable as a double, so it must convert without being pulled to
    // the limit.
    EXPECT_EQ(SaturatingCast<std::int64_t>(9.2e18), 9200000000000000000);
    // The lower limit is -2^63 itself, which a double holds exactly. The upper limit 2^63 - 1 has
    // no exact double, which is why the two ends need different boundary checks.
    EXPECT_EQ(SaturatingCast<std::int64_t>(-9223372036854775808.0), kMin64);
    EXPECT_EQ(SaturatingCast<std::int64_t>(-1e19), kMin64);
    EXPECT_EQ(SaturatingCast<std::int64_t>(1e19f), kMax64);
    EXPECT_EQ(SaturatingCast<std::int64_t>(-12.9), -12);
    EXPECT_EQ(SaturatingCast<std::int64_t>(kNaN), 0);
    EXPECT_EQ(SaturatingCast<std::int64_t>(kInf), kMax64);
    EXPECT_EQ(SaturatingCast<std::int64_t>(-kInf), kMin64);
    // int32 from float: the largest float below 2^31 converts exactly.
    EXPECT_EQ(SaturatingCast<std::int32_t>(2147483520.0f), 2147483520);
    // Floats just below 2^31 are 128 apart, so the step from 2147483520 leads straight to 2^31,
    // which no longer fits.
    EXPECT_EQ(SaturatingCast<std::int32_t>(2147483648.0f), kMax32);
    EXPECT_EQ(SaturatingCast<std::int32_t>(-2147483648.0f), kMin32);
    // The next float below -2^31, which is 256 further down.
    EXPECT_EQ(SaturatingCast<std::int32_t>(-2147483904.0f), kMin32);
    // Unsigned targets stop at zero.
    EXPECT_EQ(SaturatingCast<std::uint32_t>(-1.0), 0u);
    // Truncation alone already makes this 0, while -1.0 above reaches 0 through the lower limit.
    EXPECT_EQ(SaturatingCast<std::uint32_t>(-0.9), 0u);
    EXPECT_EQ(SaturatingCast<std::uint32_t>(5e9), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(SaturatingCast<std::uint32_t>(4294967295.0), 4294967295u);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(300.0f), 255u);
}

TEST(NumbersIntegers, SaturatingArithmetic32) {
    struct Case {
        std::int32_t a, b, sum, difference, product;
    };
    // Each row serves all three operations, and often just some of them saturate. For 0 and min,
    // the difference would be 2^31 and stops at max. For -1 and max, the difference is exactly min
    // and fits. 65536 times -65536 is -2^32, which stops at min.
    const Case cases[] = {
        {100, 23, 123, 77, 2300},
        {kMax32, 1, kMax32, kMax32 - 1, kMax32},
        {kMin32, -1, kMin32, kMin32 + 1, kMax32},  // min * -1 does not fit
        {2000000000, 2000000000, kMax32, 0, kMax32},
        {-2000000000, -2000000000, kMin32, 0, kMax32},
        {kMin32, kMax32, -1, kMin32, kMin32},
        {0, kMin32, kMin32, kMax32, 0},
        {-1, kMax32, kMax32 - 1, kMin32, -kMax32},
        {65536, -65536, 0, 131072, kMin32},
        {-3, 4, 1, -7, -12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SatAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SatSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(SatMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(NumbersIntegers, SaturatingArithmetic64) {
    struct Case {
        std::int64_t a, b, sum, difference, product;
    };
    // 4294967296 is 2^32, so its square is 2^64. Plain wrapping 64-bit arithmetic would turn that
    // into 0, but the expected result is max.
    const Case cases[] = {
        {5, 7, 12, -2, 35},
        {kMax64, 1, kMax64, kMax64 - 1, kMax64},
        {kMin64, -1, kMin64, kMin64 + 1, kMax64},
        {kMax64, kMax64, kMax64, 0, kMax64},
        {kMin64, kMax64, -1, kMin64, kMin64},
        {0, kMin64, kMin64, kMax64, 0},
        {4294967296, 4294967296, 8589934592, 0, kMax64},
        {-4294967296, 4294967296, 0, -8589934592, kMin64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SatAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SatSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(SatMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(NumbersScalar, ClampAndLerp) {
    EXPECT_EQ(Clamp(5, 0, 10), 5);
    EXPECT_EQ(Clamp(-1, 0, 10), 0);
    EXPECT_EQ(Clamp(11, 0, 10), 10);
    EXPECT_EQ(Clamp(3, 10, 0), 10);  // min above max: min wins
    // The limits are ints and the value is a float. The result keeps the type of the value, so the
    // limits must not force it to an integer.
    EXPECT_EQ(Clamp(2.5f, 0, 1), 1.0f);
    EXPECT_TRUE(std::isnan(Clamp(kNaN, 0.0, 1.0)));
    EXPECT_EQ(Clamp01(-0.5), 0.0);
    EXPECT_EQ(Clamp01(0.25f), 0.25f);

    EXPECT_EQ(Lerp(0.0f, 10.0f, 0.5f), 5.0f);
    // Lerp limits the fraction to 0..1, so 2.0 acts like 1.0 and ends at 10. LerpUnclamped below
    // carries on past the end: 0 + 10 * 2 = 20.
    EXPECT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Lerp(10.0, 0.0, 0.25), 7.5);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(LerpUnclamped(0.0f, 10.0f, -0.5f), -5.0f);

    EXPECT_EQ(InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
    // A falling range works as well: (2.5 - 10) / (0 - 10) = 0.75. The two rows after it show
    // results outside 0..1 being limited.
    EXPECT_EQ(InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_EQ(InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    EXPECT_EQ(InverseLerp(0.0f, 10.0f, -5.0f), 0.0f);
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 3.0f), 0.0f);  // empty range, no division by zero
}

TEST(NumbersScalar, Approximately) {
    struct Case {
        float a, b;
        bool equal;
    };
    // 1.0000001f is the next float above 1 and counts as equal. Near zero a purely relative
    // tolerance would shrink to nothing, so a tiny absolute one must remain: it accepts 1e-45f but
    // not 1e-40f.
    const Case cases[] = {
        {1.0f, 1.0f, true},         {1.0f, 1.0000001f, true}, {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},                         // relative tolerance grows with size
        {1e6f, 1e6f + 2.0f, false}, {0.0f, 1e-45f, true},  // a denormal step from zero
        {0.0f, 1e-40f, false},      {-1.0f, 1.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " ~ " << c.b;
}

TEST(NumbersScalar, AnglesAndSteps) {
    struct RepeatCase {
        float t, length, out;
    };
    // The result lies from 0 up to but not including the length, for negative input too: -10 with
    // length 360 gives 350, where fmod would keep the minus sign. A whole multiple such as 720
    // gives 0.
    const RepeatCase repeats[] = {
        {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {720.0f, 360.0f, 0.0f},
        {5.5f, 2.0f, 1.5f},      {-0.5f, 2.0f, 1.5f},      {0.0f, 3.0f, 0.0f},
    };
    for (const RepeatCase& c : repeats) EXPECT_EQ(Repeat(c.t, c.length), c.out) << c.t;

    struct AngleCase {
        float from, to, delta;
    };
    // An exact half turn comes out as +180 and not -180. Extra turns drop out: from 720 to 45 is
    // -675, and adding two turns gives 45.
    const AngleCase angles[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f},  {0.0f, -90.0f, -90.0f}, {720.0f, 45.0f, 45.0f},
    };
    for (const AngleCase& c : angles) EXPECT_EQ(DeltaAngle(c.from, c.to), c.delta) << c.from;

    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);  // no overshoot
    // The third argument is a positive step size whichever way the value moves, so going down
    // gives 10 - 3 = 7.
    EXPECT_EQ(MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
    EXPECT_EQ(MoveTowards(5.0f, 5.0f, 1.0f), 5.0f);
}

}  // namespace
}  // namespace crashlab
