#pragma once
// Number helpers with the engine's semantics, free of undefined behaviour: rounding with halves
// to even (C# Math.Round), float-to-int conversions that saturate instead of being undefined when
// out of range, saturating integer arithmetic, and the usual scalar maths (Mathf-style).
//
// Everything here is constexpr and header-only; nothing depends on the floating-point rounding
// mode or on <cmath> functions that are not constexpr in C++20.
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace crashlab {

namespace numbers_detail {

// 2^(mantissa bits): every float at or beyond this magnitude is already an integer.
template <std::floating_point T>
constexpr T IntegralThreshold() {
    return static_cast<T>(std::uint64_t{1} << (std::numeric_limits<T>::digits - 1));
}

template <std::floating_point T>
constexpr T Abs(T x) {
    return x < 0 ? -x : x;
}

// The integer part of x as a float, toward zero; x must be below IntegralThreshold.
template <std::floating_point T>
constexpr T TruncSmall(T x) {
    return static_cast<T>(static_cast<std::int64_t>(x));
}

template <std::floating_point T>
constexpr T Floor(T x) {
    if (!(Abs(x) < IntegralThreshold<T>())) return x;  // NaN, infinities, large integers
    T t = TruncSmall(x);
    if (t > x) t -= 1;
    return t == 0 && x < 0 ? -T(0) : t;
}

}  // namespace numbers_detail

// Rounds to the nearest integer, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
// NaN and infinities come back unchanged; the sign of zero is kept (-0.4 -> -0).
template <std::floating_point T>
constexpr T RoundHalfEven(T x) {
    using numbers_detail::Abs;
    if (!(Abs(x) < numbers_detail::IntegralThreshold<T>())) return x;
    T whole = numbers_detail::TruncSmall(x);
    T fraction = x - whole;  // exact for values below the threshold
    bool odd = static_cast<std::int64_t>(whole) % 2 != 0;
    if (fraction > T(0.5) || (fraction == T(0.5) && odd))
        whole += 1;
    else if (fraction < T(-0.5) || (fraction == T(-0.5) && odd))
        whole -= 1;
    return whole == 0 && x < 0 ? -T(0) : whole;
}

// Converts with truncation toward zero, saturating: NaN -> 0, +inf or too large -> max,
// -inf or too small -> min. Works for any integer type except bool.
template <std::integral Int, std::floating_point T>
requires(!std::same_as<Int, bool>) constexpr Int SaturatingCast(T x) {
    using Limits = std::numeric_limits<Int>;
    if (x != x) return 0;
    // max + 1, a power of two and so exact in every floating type.
    constexpr T upper =
        static_cast<T>(2) * static_cast<T>(std::uint64_t{1} << (Limits::digits - 1));
    if (x >= upper) return Limits::max();
    if constexpr (Limits::is_signed) {
        // min is -upper; anything at or below it truncates to min or beyond.
        if (x <= -upper) return Limits::min();
    } else {
        if (x <= 0) return 0;
    }
    return static_cast<Int>(x);
}

// Rounds halves to even, then saturates to int32 (NaN -> 0).
template <std::floating_point T>
constexpr std::int32_t RoundToInt(T x) {
    return SaturatingCast<std::int32_t>(RoundHalfEven(x));
}

// Truncates toward zero, saturating to int32 (NaN -> 0).
template <std::floating_point T>
constexpr std::int32_t TruncToInt(T x) {
    return SaturatingCast<std::int32_t>(x);
}

// Integer arithmetic that sticks at the type's limits instead of wrapping.
template <std::integral Int>
requires(!std::same_as<Int, bool>) constexpr Int SatAdd(Int a, Int b) {
    Int result{};
    if (!__builtin_add_overflow(a, b, &result)) return result;
    if constexpr (std::is_signed_v<Int>)
        return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    return std::numeric_limits<Int>::max();
}

template <std::integral Int>
requires(!std::same_as<Int, bool>) constexpr Int SatSub(Int a, Int b) {
    Int result{};
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    if constexpr (std::is_signed_v<Int>)
        return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    return std::numeric_limits<Int>::min();
}

template <std::integral Int>
requires(!std::same_as<Int, bool>) constexpr Int SatMul(Int a, Int b) {
    Int result{};
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    if constexpr (std::is_signed_v<Int>)
        return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min()
                                  : std::numeric_limits<Int>::max();
    return std::numeric_limits<Int>::max();
}

// The bounds take the value's type, so Clamp(speed, 0, 10) works for a float speed. Unlike
// std::clamp, min > max is allowed (min wins, as in the engine); NaN passes through.
template <typename T>
requires std::is_arithmetic_v<T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

template <std::floating_point T>
constexpr T Clamp01(T value) {
    return Clamp(value, T(0), T(1));
}

// a..b by t, with t clamped to 0..1.
template <std::floating_point T>
constexpr T Lerp(T a, std::type_identity_t<T> b, std::type_identity_t<T> t) {
    return a + (b - a) * Clamp01(t);
}

template <std::floating_point T>
constexpr T LerpUnclamped(T a, std::type_identity_t<T> b, std::type_identity_t<T> t) {
    return a + (b - a) * t;
}

// Where value lies between a and b, clamped to 0..1; 0 when a == b.
template <std::floating_point T>
constexpr T InverseLerp(T a, std::type_identity_t<T> b, std::type_identity_t<T> value) {
    if (a == b) return T(0);
    return Clamp01((value - a) / (b - a));
}

// Equal within a relative 1e-6, or within 8 of the smallest denormal near zero.
template <std::floating_point T>
constexpr bool Approximately(T a, std::type_identity_t<T> b) {
    using numbers_detail::Abs;
    T larger = Abs(a) > Abs(b) ? Abs(a) : Abs(b);
    T relative = T(0.000001) * larger;
    T floor = std::numeric_limits<T>::denorm_min() * 8;
    return Abs(b - a) < (relative > floor ? relative : floor);
}

// Wraps t into 0..length (t - floor(t / length) * length).
template <std::floating_point T>
constexpr T Repeat(T t, std::type_identity_t<T> length) {
    return Clamp(t - numbers_detail::Floor(t / length) * length, T(0), length);
}

// The shortest signed difference between two angles in degrees, in -180..180.
template <std::floating_point T>
constexpr T DeltaAngle(T current, std::type_identity_t<T> target) {
    T delta = Repeat(target - current, T(360));
    if (delta > T(180)) delta -= T(360);
    return delta;
}

// Steps current toward target by at most maxDelta, never overshooting.
template <std::floating_point T>
constexpr T MoveTowards(T current, std::type_identity_t<T> target,
                        std::type_identity_t<T> maxDelta) {
    using numbers_detail::Abs;
    if (Abs(target - current) <= maxDelta) return target;
    return current + (target - current >= 0 ? maxDelta : -maxDelta);
}

}  // namespace crashlab
