/*
 * Turns shape descriptions into coloured triangles in pixels: a fill, an optional outline band,
 * and soft edges about a pixel wide that smooth the rim. BuildShapeMesh traces the shape in local
 * units, maps it to pixels and works inwards with InsetConvex; rings go through BuildRing instead.
 * Shading follows the shape's own height, so it is computed in local space and mapped back when
 * triangles are added. Geometry is appended after the mesh's existing vertices, so several shapes
 * can share one mesh. Insets, clips and triangulation expect convex outlines, and bands pair
 * vertices by index, which is why sizes are compared before outlines are joined.
 */
#include "ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace crashlab {
namespace {

// Where the outline and the shade lean towards: a dark, slightly cool grey, never pure black.
constexpr Color kInk{0.09f, 0.08f, 0.12f, 1};

using namespace shape_style;

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A quarter turn clockwise with y up: (1, 0) becomes (0, -1). On a counter-clockwise outline this
// points outwards.
Vector2 Perp(Vector2 v) {
    return {v.y, -v.x};
}

// Positive when b lies counter-clockwise from a, which is what gives SignedArea its sign.
float Cross2(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Both ends are included, giving segments + 1 points. Arcs that touch therefore repeat a point,
// which ShapeOutline drops at the end.
void AppendArc(std::vector<Vector2>& out, Vector2 centre, float radius, float from, float to,
               int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float t = from + (to - from) * static_cast<float>(i) / segments;
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
}

int SegmentsFor(float angle, float radiusPixels, int minimum, int maximum) {
    // About four pixels per segment: smooth at any zoom, cheap for small shapes.
    const int n = static_cast<int>(std::ceil(angle * radiusPixels / 4.0f));
    return std::clamp(n, minimum, maximum);
}

// The start point is not repeated at the end; users of the outline wrap from the last vertex to
// the first.
std::vector<Vector2> Circle(Vector2 centre, float radius, float pixelsPerUnit) {
    const int n = SegmentsFor(2 * Mathf::PI, radius * pixelsPerUnit, 12, 160);
    std::vector<Vector2> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const float t = 2 * Mathf::PI * static_cast<float>(i) / n;
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return out;
}

// Drops points that repeat their predecessor, so every edge has a direction.
std::vector<Vector2> WithoutRepeats(std::span<const Vector2> polygon) {
    std::vector<Vector2> out;
    out.reserve(polygon.size());
    // The limit applies to the squared distance, so points within 0.0001 of the last one kept are
    // dropped. The end is then trimmed against the first point, since the outline closes on
    // itself.
    for (Vector2 p : polygon)
        if (out.empty() || (p - out.back()).sqrMagnitude() > 1e-8f) out.push_back(p);
    while (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= 1e-8f) out.pop_back();
    return out;
}

// Outward unit normals of each edge i → i+1, for either winding.
std::vector<Vector2> EdgeNormals(std::span<const Vector2> polygon) {
    // Perp points outwards only for counter-clockwise outlines, so clockwise ones, with negative
    // area, are flipped.
    const float sign = SignedArea(polygon) >= 0 ? 1.0f : -1.0f;
    std::vector<Vector2> normals(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 edge = polygon[(i + 1) % polygon.size()] - polygon[i];
        normals[i] = Perp(edge).normalized() * sign;
    }
    return normals;
}

// The miter offset at each vertex for moving every edge `distance` outwards.
std::vector<Vector2> MiterOffsets(std::span<const Vector2> polygon, float distance,
                                  float maxLength) {
    const auto normals = EdgeNormals(polygon);
    const size_t n = polygon.size();
    std::vector<Vector2> offsets(n);
    for (size_t i = 0; i < n; ++i) {
        // The normals of the edge arriving at vertex i and of the edge leaving it.
        const Vector2 a = normals[(i + n - 1) % n], b = normals[i];
        const float denominator = 1 + Vector2::Dot(a, b);
        // Scaling a + b by distance / (1 + a·b) moves both edges by exactly `distance`. At a
        // square corner with normals (0, -1) and (1, 0) the dot product is 0, so the offset is (1,
        // -1) × distance. When the edges double back the divisor nears 0, and one normal alone is
        // used.
        Vector2 m = denominator > 1e-3f ? (a + b) * (distance / denominator) : a * distance;
        // Sharp corners would otherwise shoot out in long spikes. Where the cap applies, the edges
        // at that vertex move by less than `distance`.
        if (m.magnitude() > maxLength) m = m.normalized() * maxLength;
        offsets[i] = m;
    }
    return offsets;
}

// Lays a strip of quads along the outline, fading from full colour to alpha 0. The outer vertices
// keep their red, green and blue, so the fade does not darken. With `outward` false the strip goes
// inside the outline, as the rim of a ring's hole needs.
void AddFringe(Mesh& out, std::span<const Vector2> polygon, std::span<const Color> colors,
               float width, bool outward) {
    const size_t n = polygon.size();
    if (n < 3 || width <= 0) return;
    const auto offsets = MiterOffsets(polygon, outward ? width : -width, width * 3);
    const int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        out.vertices.push_back({polygon[i], colors[i], {}});
        out.vertices.push_back({polygon[i] + offsets[i], WithAlpha(colors[i], 0), {}});
    }
    for (size_t i = 0; i < n; ++i) {
        const int j = static_cast<int>((i + 1) % n);
        // Each outline vertex adds a pair: itself at an even offset, its partner just after. With
        // base 0, the quad from vertex 0 to 1 has a = 0 and b = 2, giving triangles 0, 2, 3 and 0,
        // 3, 1.
        const int a = base + 2 * static_cast<int>(i), b = base + 2 * j;
        out.indices.insert(out.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
}

// A band between two closed outlines with matching vertices (outer[i] beside inner[i]).
void AddBand(Mesh& out, std::span<const Vector2> outer, std::span<const Vector2> inner,
             Color color) {
    // Only `outer` is measured, so `inner` must have at least as many points.
    const size_t n = outer.size();
    const int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        out.vertices.push_back({outer[i], color, {}});
        out.vertices.push_back({inner[i], color, {}});
    }
    for (size_t i = 0; i < n; ++i) {
        const int j = static_cast<int>((i + 1) % n);
        const int a = base + 2 * static_cast<int>(i), b = base + 2 * j;
        out.indices.insert(out.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
}

// A band whose colours change across it: from `outerColors` on the outer outline to
// `innerColors` on the inner one (matching vertices). Opaque colours give opaque triangles, so a
// soft edge between two painted areas costs no blending.
void AddRamp(Mesh& out, std::span<const Vector2> outer, std::span<const Color> outerColors,
             std::span<const Vector2> inner, std::span<const Color> innerColors) {
    // Only `outer` is measured; the inner points and both colour lists must be at least as long.
    const size_t n = outer.size();
    const int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        out.vertices.push_back({outer[i], outerColors[i], {}});
        out.vertices.push_back({inner[i], innerColors[i], {}});
    }
    for (size_t i = 0; i < n; ++i) {
        const int j = static_cast<int>((i + 1) % n);
        const int a = base + 2 * static_cast<int>(i), b = base + 2 * j;
        out.indices.insert(out.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
}

// A one-pixel soft edge outside `polygon`: into the colour `outside` when the area there is
// known (the outline), else fading to transparent.
void AddSoftEdge(Mesh& out, std::span<const Vector2> polygon, std::span<const Color> colors,
                 const Color* outside) {
    if (outside) {
        // A negative inset grows the outline by a pixel. The result may be empty or have lost
        // repeated points, and then it cannot be paired with the polygon, so the edge fades out
        // instead.
        const auto grown = InsetConvex(polygon, -1);
        if (grown.size() == polygon.size()) {
            AddRamp(out, grown, std::vector<Color>(grown.size(), *outside), polygon, colors);
            return;
        }
    }
    AddFringe(out, polygon, colors, 1, true);
}

std::vector<Vector2> Map(const Affine2& map, std::span<const Vector2> points) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (Vector2 p : points) out.push_back(map.Apply(p));
    return out;
}

// The outline with extra vertices where it crosses the horizontal lines y = each of `levels`,
// so that colours interpolated along its edges follow a profile that bends at those lines.
std::vector<Vector2> WithCrossings(std::span<const Vector2> polygon,
                                   std::span<const float> levels) {
    std::vector<Vector2> out;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 p = polygon[i], q = polygon[(i + 1) % n];
        out.push_back(p);
        // Room for four cuts per edge, so `levels` must not hold more than four values.
        float cuts[4];
        int count = 0;
        for (float level : levels) {
            // Strict comparisons: a vertex lying on a level is already in the outline and needs no
            // cut.
            if ((p.y < level && q.y > level) || (p.y > level && q.y < level))
                cuts[count++] = (level - p.y) / (q.y - p.y);
        }
        // Cuts must follow the edge's direction. Going down from y = 10 to 0 across levels 2 and
        // 6, they are found as 0.8 and 0.4 and have to be swapped.
        std::sort(cuts, cuts + count);
        for (int k = 0; k < count; ++k) out.push_back(p + (q - p) * cuts[k]);
    }
    return out;
}

// Colour as a function of local height: shade at the bottom, fill at the top, and a linear blend
// between kShadeEnd and kFillStart, both fractions of the height.
struct BandProfile {
    float bottom, height;
    Color shade, fill;
    Color At(float y) const {
        // A shape without height counts as its own top, which avoids dividing by zero.
        const float v = height > 0 ? (y - bottom) / height : 1;
        if (v <= kShadeEnd) return shade;
        if (v >= kFillStart) return fill;
        return Color::Lerp(shade, fill, (v - kShadeEnd) / (kFillStart - kShadeEnd));
    }
};

// The fill in slabs across the profile's bend lines, each slab's colours exact per vertex.
void AddBandedFill(Mesh& out, std::span<const Vector2> fillLocal, const BandProfile& profile,
                   const Affine2& toPixels, const Color* outside) {
    const float levels[2] = {profile.bottom + kShadeEnd * profile.height,
                             profile.bottom + kFillStart * profile.height};
    // The infinite ends mean no cut, so the lowest slab is open downwards and the highest upwards.
    const float bounds[4] = {-INFINITY, levels[0], levels[1], INFINITY};
    std::vector<Color> colors;
    // Colours are interpolated linearly across a triangle, so one that spanned a bend would smear
    // the profile. Within a slab the profile is a single straight piece, and the corner colours
    // are enough.
    for (int s = 0; s < 3; ++s) {
        std::vector<Vector2> slab(fillLocal.begin(), fillLocal.end());
        if (std::isfinite(bounds[s])) slab = ClipConvex(slab, {0, bounds[s]}, {0, 1});
        if (std::isfinite(bounds[s + 1])) slab = ClipConvex(slab, {0, bounds[s + 1]}, {0, -1});
        // The shape does not reach into this slab, or only touches it.
        if (slab.size() < 3) continue;
        colors.clear();
        for (Vector2 p : slab) colors.push_back(profile.At(p.y));
        // No fringe here: it would overlap the neighbouring slab at the seam. The soft edge is
        // laid once around the whole fill below.
        AddConvexPolygon(out, Map(toPixels, slab), colors, 0);
    }
    // The edge gets a vertex wherever the profile bends, so its colours follow the bands.
    const auto edge = WithCrossings(fillLocal, levels);
    colors.clear();
    for (Vector2 p : edge) colors.push_back(profile.At(p.y));
    AddSoftEdge(out, Map(toPixels, edge), colors, outside);
}

// The sides are measured after mapping, so scaling counts: a 2 × 1 shape at 50 pixels per unit
// gives 50.
float MinExtentPixels(const SpriteData& shape, const Affine2& map) {
    const float w = map.ApplyVector({shape.size.x, 0}).magnitude();
    const float h = map.ApplyVector({0, shape.size.y}).magnitude();
    return std::min(w, h);
}

void BuildRing(const SpriteData& shape, const Affine2& map, Color tint, float outlinePixels,
               Mesh& out) {
    const float pixelsPerUnit = map.MeanScale();
    // Local coordinates have the pivot at the origin. A pivot of (0.5, 0.5) puts the centre at (0,
    // 0); a pivot of (0, 0) puts it half the size up and to the right.
    const Vector2 centre{(0.5f - shape.pivot.x) * shape.size.x,
                         (0.5f - shape.pivot.y) * shape.size.y};
    // A thickness beyond the radius gives an inner radius of 0, so the ring closes into a disc.
    const float radius = shape.size.x / 2, inner = std::max(radius - shape.thickness, 0.0f);
    auto outerPixels = Map(map, Circle(centre, radius, pixelsPerUnit));
    auto innerPixels = Map(map, Circle(centre, inner, pixelsPerUnit));
    // The inner circle's points must sit beside the outer ones: same count, same angles.
    if (innerPixels.size() != outerPixels.size()) {
        // A smaller circle tends to get fewer segments: 63 at 40 pixels against 79 at 50. The
        // inner one is then sampled again with the outer one's count.
        std::vector<Vector2> local;
        const size_t n = outerPixels.size();
        for (size_t i = 0; i < n; ++i) {
            const float t = 2 * Mathf::PI * static_cast<float>(i) / n;
            local.push_back({centre.x + inner * std::cos(t), centre.y + inner * std::sin(t)});
        }
        innerPixels = Map(map, local);
    }
    const float widthPixels = shape.thickness * pixelsPerUnit;
    const std::vector<Color> fills(outerPixels.size(), tint);
    // Each of the two outlines takes at most 30% of the ring's width, which leaves at least 40%
    // for the tint: in a ring 10 pixels wide, 3 + 4 + 3.
    const float ow = shape.style.outline ? std::min(outlinePixels, widthPixels * 0.3f) : 0;
    if (ow >= 0.5f) {
        const Color ink = OutlineColorFor(tint);
        const std::vector<Color> inks(outerPixels.size(), ink);
        const auto outerInset = InsetConvex(outerPixels, ow);
        // The negative distance grows the inner circle, so this outline too lies within the ring's
        // body and not in the hole.
        const auto innerOutset = InsetConvex(innerPixels, -ow);
        // An inset that collapsed comes back empty; the ring is then drawn without an outline
        // below.
        if (outerInset.size() == outerPixels.size() && innerOutset.size() == innerPixels.size()) {
            AddBand(out, outerPixels, outerInset, ink);
            AddBand(out, outerInset, innerOutset, tint);
            AddBand(out, innerOutset, innerPixels, ink);
            AddFringe(out, outerPixels, inks, 1, true);
            // The hole's rim fades towards the centre, away from the painted band.
            AddFringe(out, innerPixels, inks, 1, false);
            return;
        }
    }
    AddBand(out, outerPixels, innerPixels, tint);
    AddFringe(out, outerPixels, fills, 1, true);
    AddFringe(out, innerPixels, fills, 1, false);
}

}  // namespace

// Halfway to the ink, so a red of 1 becomes 0.545. The fill's alpha is put back because the ink is
// opaque and the blend would make a see-through shape's outline more solid than its fill.
Color OutlineColorFor(Color fill) {
    return WithAlpha(Color::Lerp(fill, kInk, 0.5f), fill.a);
}
Color ShadeColorFor(Color fill) {
    return WithAlpha(Color::Lerp(fill, kInk, 0.2f), fill.a);
}
Color HighlightColorFor(Color fill) {
    return WithAlpha(Color::Lerp(fill, Color::white(), 0.38f), fill.a);
}

// The shoelace sum: positive for counter-clockwise outlines with y up, negative for clockwise
// ones. The unit square taken counter-clockwise gives 1.
float SignedArea(std::span<const Vector2> polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
        twice += Cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
    return twice / 2;
}

// The outline is in local units with the pivot at the origin; pixelsPerUnit only decides how
// finely curves are divided. Built-in shapes come out counter-clockwise, while a polygon keeps the
// order of its points.
std::vector<Vector2> ShapeOutline(const SpriteData& shape, float pixelsPerUnit) {
    const Vector2 size = shape.size;
    const Vector2 origin{-shape.pivot.x * size.x, -shape.pivot.y * size.y};  // bottom-left
    std::vector<Vector2> out;
    switch (shape.shape) {
        case SpriteShape::Box:
        case SpriteShape::Image:
            out = {origin, origin + Vector2{size.x, 0}, origin + size, origin + Vector2{0, size.y}};
            break;
        case SpriteShape::RoundedBox: {
            // Never more than half the shorter side, or opposite corners would overlap: a 4 × 2
            // box with radius 3 gets 1.
            const float r = std::min(shape.cornerRadius, std::min(size.x, size.y) / 2);
            if (r <= 0) {
                out = {origin, origin + Vector2{size.x, 0}, origin + size,
                       origin + Vector2{0, size.y}};
                break;
            }
            const int n = SegmentsFor(Mathf::PI / 2, r * pixelsPerUnit, 2, 40);
            const float h = Mathf::PI / 2;
            // The corners go counter-clockwise from the bottom right. No points are added for the
            // straight sides; they arise between the end of one arc and the start of the next.
            AppendArc(out, origin + Vector2{size.x - r, r}, r, -h, 0, n);
            AppendArc(out, origin + Vector2{size.x - r, size.y - r}, r, 0, h, n);
            AppendArc(out, origin + Vector2{r, size.y - r}, r, h, 2 * h, n);
            AppendArc(out, origin + Vector2{r, r}, r, 2 * h, 3 * h, n);
            break;
        }
        case SpriteShape::Circle:
        case SpriteShape::Ring:
            // The width alone sets the radius; the height only affects where the centre lies.
            out = Circle(origin + size * 0.5f, size.x / 2, pixelsPerUnit);
            break;
        case SpriteShape::Capsule: {
            // The shorter side gives the diameter of the end caps. With equal sides the caps meet
            // and form a circle.
            const bool vertical = size.y >= size.x;
            const float r = (vertical ? size.x : size.y) / 2;
            const int n = SegmentsFor(Mathf::PI, r * pixelsPerUnit, 6, 80);
            if (vertical) {
                AppendArc(out, origin + Vector2{r, size.y - r}, r, 0, Mathf::PI, n);
                AppendArc(out, origin + Vector2{r, r}, r, Mathf::PI, 2 * Mathf::PI, n);
            } else {
                AppendArc(out, origin + Vector2{size.x - r, r}, r, -Mathf::PI / 2, Mathf::PI / 2,
                          n);
                AppendArc(out, origin + Vector2{r, r}, r, Mathf::PI / 2, 1.5f * Mathf::PI, n);
            }
            break;
        }
        case SpriteShape::Polygon:
            out = shape.points;
            break;
    }
    return WithoutRepeats(out);
}

void AddConvexPolygon(Mesh& out, std::span<const Vector2> polygon, std::span<const Color> colors,
                      float fringePixels) {
    const size_t n = polygon.size();
    if (n < 3) return;
    const int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < n; ++i) out.vertices.push_back({polygon[i], colors[i], {}});
    // A zigzag from both ends rather than a fan: thin slices across the shape instead of long
    // wedges from one corner, so no triangle's bounding box is much larger than the triangle
    // (SDL's software renderer pays for the box).
    int a = 0, b = static_cast<int>(n) - 1;
    // Each step cuts one corner off, from the low end and the high end in turn. Five vertices give
    // 0, 1, 4, then 1, 3, 4, then 1, 2, 3, and stop with a = 2 and b = 3: always n - 2 triangles.
    for (bool fromStart = true; b - a >= 2; fromStart = !fromStart) {
        if (fromStart) {
            out.indices.insert(out.indices.end(), {base + a, base + a + 1, base + b});
            ++a;
        } else {
            out.indices.insert(out.indices.end(), {base + a, base + b - 1, base + b});
            --b;
        }
    }
    if (fringePixels > 0) AddFringe(out, polygon, colors, fringePixels, true);
}

// Moves each edge inwards by `distance`, or outwards if it is negative. Repeated points are
// dropped first, so the result can be shorter than the input, and it is empty when nothing is
// left; callers compare sizes before pairing the two.
std::vector<Vector2> InsetConvex(std::span<const Vector2> polygon, float distance) {
    auto clean = WithoutRepeats(polygon);
    if (clean.size() < 3) return {};
    // The sign flips because positive miter offsets point outwards. The cap is looser than the
    // fringe's, so that fairly sharp corners keep an even band width.
    const auto offsets = MiterOffsets(clean, -distance, std::abs(distance) * 8);
    std::vector<Vector2> out(clean.size());
    for (size_t i = 0; i < clean.size(); ++i) out[i] = clean[i] + offsets[i];
    // Shrunk past its inner circle, an edge turns round: the shape has no inside left.
    for (size_t i = 0; i < clean.size(); ++i) {
        const size_t j = (i + 1) % clean.size();
        // A square of side 10 inset by 6 moves its bottom corners from x = 0 and 10 to 6 and 4.
        // The new edge runs against the old one, the dot product is -20, and the result is empty.
        if (Vector2::Dot(out[j] - out[i], clean[j] - clean[i]) <= 0) return {};
    }
    return out;
}

// Keeps the part of a convex polygon on the side the normal points to; points on the line count as
// inside. The result is empty when nothing lies there.
std::vector<Vector2> ClipConvex(std::span<const Vector2> polygon, Vector2 point, Vector2 normal) {
    std::vector<Vector2> out;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2 p = polygon[i], q = polygon[(i + 1) % n];
        const float dp = Vector2::Dot(p - point, normal), dq = Vector2::Dot(q - point, normal);
        if (dp >= 0) out.push_back(p);
        // The crossing lies at dp / (dp - dq) along the edge: with distances 3 and -1 that is
        // 0.75. The two ends are on different sides, so the divisor is not 0. If p is on the line
        // it may be added twice, and the final clean-up drops the copy.
        if ((dp >= 0) != (dq >= 0)) out.push_back(p + (q - p) * (dp / (dp - dq)));
    }
    return WithoutRepeats(out);
}

void AddOutlinedPolygon(Mesh& out, std::span<const Vector2> polygon, Color fill, float outlineWidth,
                        Color outline) {
    auto clean = WithoutRepeats(polygon);
    if (clean.size() < 3) return;
    if (outlineWidth >= 0.5f && outline.a > 0) {
        auto ring = InsetConvex(clean, outlineWidth);
        // One pixel further in than the ring; AddSoftEdge fills that gap with a blend from the
        // fill to the outline colour.
        auto inset = InsetConvex(clean, outlineWidth + 1);
        if (ring.size() == clean.size() && inset.size() == clean.size()) {
            AddBand(out, clean, ring, outline);
            AddFringe(out, clean, std::vector<Color>(clean.size(), outline), 1, true);
            const std::vector<Color> fills(inset.size(), fill);
            AddConvexPolygon(out, inset, fills, 0);
            AddSoftEdge(out, inset, fills, &outline);
            return;
        }
    }
    // Reached when the outline is too thin or invisible, or when the polygon is too small to hold
    // it: the fill then covers the full shape.
    AddConvexPolygon(out, clean, std::vector<Color>(clean.size(), fill), 1);
}

void BuildShapeMesh(const SpriteData& shape, const Affine2& map, Color tint, float outlinePixels,
                    Mesh& out) {
    const float pixelsPerUnit = map.MeanScale();
    // Shapes shrunk to almost nothing or fully transparent add no triangles.
    if (pixelsPerUnit < 1e-4f || tint.a <= 0) return;
    if (shape.shape == SpriteShape::Ring) return BuildRing(shape, map, tint, outlinePixels, out);

    const auto local = ShapeOutline(shape, pixelsPerUnit);
    if (local.size() < 3) return;
    const auto outline = Map(map, local);
    const float extent = MinExtentPixels(shape, map);

    // Capped at a share of the smaller side, so a thick outline cannot swallow a small shape.
    const float ow = shape.style.outline ? std::min(outlinePixels, extent * kMaxOutlineShare) : 0;
    const Color ink = OutlineColorFor(tint);
    std::vector<Vector2> fill = outline;
    const Color* outside = nullptr;  // what lies around the fill: the outline, or unknown
    if (ow >= 0.5f) {
        // The outline band, then a pixel where it turns into the fill, then the fill.
        auto ring = InsetConvex(outline, ow);
        auto inset = InsetConvex(outline, ow + 1);
        if (ring.size() == outline.size() && inset.size() == outline.size()) {
            AddBand(out, outline, ring, ink);
            AddFringe(out, outline, std::vector<Color>(outline.size(), ink), 1, true);
            // From here on the fill is the inset outline, and its soft edge blends into the ink
            // instead of fading out.
            fill = std::move(inset);
            outside = &ink;
        }
    }
    // Plain shapes, and those too small to show bands, get a single flat colour.
    if (!shape.style.bands || extent < kMinBandedExtent) {
        const std::vector<Color> colors(fill.size(), tint);
        AddConvexPolygon(out, fill, colors, 0);
        AddSoftEdge(out, fill, colors, outside);
        return;
    }

    // Measured on the full outline before any inset, so the bands sit at the same heights with or
    // without an outline.
    float bottom = local[0].y, top = local[0].y;
    for (Vector2 p : local) {
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // Insets are made in pixels, but the bands follow the shape's own vertical, so the fill goes
    // back to local units and the shading turns with the shape.
    const Affine2 toLocal = map.Inverse();
    const auto fillLocal = Map(toLocal, fill);
    const BandProfile profile{bottom, top - bottom, ShadeColorFor(tint), tint};
    AddBandedFill(out, fillLocal, profile, map, outside);

    // The highlight keeps clear of the outline by a margin that grows with the shape.
    const auto inner = InsetConvex(fill, std::max(2.0f, extent * 0.09f));
    if (inner.size() < 3) return;
    auto band = Map(toLocal, inner);
    // Two cuts in local space leave the slice of the inset fill between the highlight's lower and
    // upper heights.
    band = ClipConvex(band, {0, bottom + kHighlightFrom * (top - bottom)}, {0, 1});
    band = ClipConvex(band, {0, bottom + kHighlightTo * (top - bottom)}, {0, -1});
    if (band.size() < 3) return;
    // Soft: the band's colour rises from the fill's over a few pixels at its edge.
    const auto bandPixels = Map(map, band);
    const Color light = HighlightColorFor(tint);
    // The soft rim is 3% of the smaller side, held between 1 and 3 pixels: 1.8 for a side of 60.
    const auto core = InsetConvex(bandPixels, std::clamp(extent * 0.03f, 1.0f, 3.0f));
    if (core.size() == bandPixels.size()) {
        AddRamp(out, bandPixels, std::vector<Color>(bandPixels.size(), tint), core,
                std::vector<Color>(core.size(), light));
        AddConvexPolygon(out, core, std::vector<Color>(core.size(), light), 0);
    } else {
        // The slice is too thin to hold a core, so it is painted in the light colour without a
        // soft rim.
        AddConvexPolygon(out, bandPixels, std::vector<Color>(bandPixels.size(), light), 0);
    }
}

}  // namespace crashlab
