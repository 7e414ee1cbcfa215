/*
 * Stores a box as centre and half size, and derives its corners on demand for containment, overlap
 * and nearest-point queries.
 */
#pragma once
// An axis-aligned box in world space: centre and half extents.
#include <algorithm>

#include "platform/core/Math.h"

namespace crashlab {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // Expects lo <= hi on each axis: lo 1 and hi 5 give centre 3 and extents 2. Swapped corners
    // give negative extents, for which Contains is false and std::clamp is undefined.
    static constexpr Bounds FromMinMax(Vector3 lo, Vector3 hi) {
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }

    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    // Boxes that merely touch count as intersecting.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    constexpr Vector3 ClosestPoint(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                std::clamp(p.z, lo.z, hi.z)};
    }
};

}  // namespace crashlab
