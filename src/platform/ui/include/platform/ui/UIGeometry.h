#pragma once
// Rectangles and 2D affine maps of the UI toolkit. UI space has x to the right and y up, like the
// world, so rotations read the same; only screen pixels have y down.
#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace crashlab {

struct UIRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

    static constexpr UIRect FromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x, max.y};
    }
    static constexpr UIRect FromCenter(Vector2 c, Vector2 size) {
        return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
    }
    constexpr float width() const { return xMax - xMin; }
    constexpr float height() const { return yMax - yMin; }
    constexpr Vector2 size() const { return {width(), height()}; }
    constexpr Vector2 center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    constexpr Vector2 min() const { return {xMin, yMin}; }
    constexpr Vector2 max() const { return {xMax, yMax}; }
    // A point on the rectangle by fractions: (0,0) bottom-left, (1,1) top-right.
    constexpr Vector2 PointAt(Vector2 fraction) const {
        return {xMin + width() * fraction.x, yMin + height() * fraction.y};
    }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    constexpr bool empty() const { return xMax <= xMin || yMax <= yMin; }
    constexpr UIRect Intersect(const UIRect& o) const {
        return {std::max(xMin, o.xMin), std::max(yMin, o.yMin), std::min(xMax, o.xMax),
                std::min(yMax, o.yMax)};
    }
    constexpr UIRect Union(const UIRect& o) const {
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax),
                std::max(yMax, o.yMax)};
    }
    constexpr UIRect Translated(Vector2 d) const {
        return {xMin + d.x, yMin + d.y, xMax + d.x, yMax + d.y};
    }
    constexpr bool operator==(const UIRect&) const = default;
};

// p' = linear * p + translation, with linear = [a c; b d].
struct UIAffine {
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr UIAffine Identity() { return {}; }
    static constexpr UIAffine Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr UIAffine Scaling(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static UIAffine Rotation(float degrees) {
        float r = degrees * Mathf::Deg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate, then rotate, then scale: the order a transform applies its local pose.
    static UIAffine TRS(Vector2 t, float degrees, Vector2 s) {
        UIAffine m = degrees == 0 ? UIAffine{} : Rotation(degrees);
        m.a *= s.x;
        m.b *= s.x;
        m.c *= s.y;
        m.d *= s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    constexpr Vector2 ApplyVector(Vector2 v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    constexpr UIAffine operator*(const UIAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // A map with a zero scale has no inverse; it then sends every point to the origin.
    constexpr UIAffine Inverse() const {
        float det = Determinant();
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned bounds of a mapped rectangle.
    UIRect ApplyBounds(const UIRect& r) const {
        Vector2 p[4] = {Apply(r.min()), Apply({r.xMax, r.yMin}), Apply(r.max()),
                        Apply({r.xMin, r.yMax})};
        UIRect out{p[0].x, p[0].y, p[0].x, p[0].y};
        for (const Vector2& q : p) out = out.Union({q.x, q.y, q.x, q.y});
        return out;
    }
    // True when the map keeps rectangles axis-aligned (no rotation or shear).
    bool AxisAligned() const { return std::abs(b) < 1e-6f && std::abs(c) < 1e-6f; }
    Vector2 scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    float rotationDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
};

}  // namespace crashlab
