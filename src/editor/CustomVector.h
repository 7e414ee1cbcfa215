#pragma once
// Value records of 32-bit floats that carry positions and scales in level files.
#include "platform/core/Math.h"

namespace crashlab {

struct CustomVector2 {
    float X = 0, Y = 0;
    constexpr CustomVector2() = default;
    constexpr CustomVector2(float x, float y) : X(x), Y(y) {}
    constexpr explicit CustomVector2(Vector2 v) : X(v.x), Y(v.y) {}
    constexpr operator Vector2() const { return {X, Y}; }
    constexpr bool operator==(const CustomVector2&) const = default;
};

struct CustomVector3 {
    float X = 0, Y = 0, Z = 0;
    constexpr CustomVector3() = default;
    constexpr CustomVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
    constexpr explicit CustomVector3(Vector3 v) : X(v.x), Y(v.y), Z(v.z) {}
    constexpr operator Vector3() const { return {X, Y, Z}; }
    constexpr bool operator==(const CustomVector3&) const = default;
};

}  // namespace crashlab
