#pragma once
// A 2D affine map (2×3 matrix): p' = (a·x + c·y + tx, b·x + d·y + ty). Sprites are placed on the
// canvas with one: it carries a sprite's local units to pixels through its transform and the
// camera, including mirroring for flipped sprites.
#include <cmath>

#include "platform/core/Math.h"

namespace crashlab {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise in a y-up frame (clockwise on a y-down canvas).
    static Affine2 Rotation(float degrees) {
        const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The map that sends (0,0), (1,0) and (0,1) to the three given points.
    static constexpr Affine2 FromPoints(Vector2 origin, Vector2 unitX, Vector2 unitY) {
        return {unitX.x - origin.x, unitX.y - origin.y, unitY.x - origin.x,
                unitY.y - origin.y, origin.x,           origin.y};
    }

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // Applies `inner` first, then this.
    constexpr Affine2 operator*(const Affine2& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    // The inverse map; identity when this one flattens the plane.
    constexpr Affine2 Inverse() const {
        const float det = Determinant();
        if (det == 0) return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // How much longer a unit length gets, on average over directions (√|det|).
    float MeanScale() const { return std::sqrt(std::abs(Determinant())); }
};

}  // namespace crashlab
