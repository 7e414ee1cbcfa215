/*
 * Paints a shape with cairo from polygons in pixels. PaintShape maps the local outline from
 * ShapeOutline to pixels and grows it by half a pixel; ink fills that polygon, an inset copy takes
 * the fill colours, and nested insets of a clipped band make the highlight. Rings branch off to
 * PaintRing, which fills the space between two circles and has no shade or highlight. The fill
 * rule is shared cairo state, and the code here leaves it at winding.
 */
#include "ShapePaint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ShapeMesh.h"

namespace crashlab {
namespace {

using namespace shape_style;

struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

// The layers overlap, so a translucent colour would let the ink under the fill show through.
Color Opaque(Color c) {
    c.a = 1;
    return c;
}

std::vector<Vector2> Map(const Affine2& map, std::span<const Vector2> points) {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (Vector2 p : points) out.push_back(map.Apply(p));
    return out;
}

// The polygon moved outwards by `distance`, or as it is when that fails.
std::vector<Vector2> Grown(std::span<const Vector2> polygon, float distance) {
    auto grown = InsetConvex(polygon, -distance);
    if (grown.size() < 3) return {polygon.begin(), polygon.end()};
    return grown;
}

void Fill(cairo_t* cr, std::span<const Vector2> polygon, Color color) {
    if (polygon.size() < 3) return;
    AddPolygonPath(cr, polygon);
    SetColor(cr, Opaque(color));
    cairo_fill(cr);
}

void FillBetween(cairo_t* cr, std::span<const Vector2> outer, std::span<const Vector2> inner,
                 Color color) {
    // Even-odd leaves out what lies inside both polygons, whichever way they wind, and so makes
    // the hole. Later fills count on the winding rule being put back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    AddPolygonPath(cr, outer);
    AddPolygonPath(cr, inner);
    SetColor(cr, Opaque(color));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

std::vector<Vector2> CircleAt(Vector2 centre, float radius, size_t n) {
    std::vector<Vector2> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return out;
}

void PaintRing(cairo_t* cr, const SpriteData& shape, const Affine2& map, const ShapeColors& colors,
               float outlinePixels) {
    const float pixelsPerUnit = map.MeanScale();
    const Vector2 centre{(0.5f - shape.pivot.x) * shape.size.x,
                         (0.5f - shape.pivot.y) * shape.size.y};
    const float radius = shape.size.x / 2, inner = std::max(radius - shape.thickness, 0.0f);
    // The same points as the outline of a circle of this size (ShapeOutline).
    SpriteData circle;
    circle.shape = SpriteShape::Circle;
    circle.size = {shape.size.x, shape.size.x};
    circle.pivot = shape.pivot;
    const size_t n = ShapeOutline(circle, pixelsPerUnit).size();
    const auto outerPixels = Map(map, CircleAt(centre, radius, n));
    const auto innerPixels = Map(map, CircleAt(centre, inner, n));
    const auto outerEdge = Grown(outerPixels, 0.5f);
    // The outer edge has moved out by half a pixel, and the hole's edge moves in by as much. A
    // ring as thick as its radius has no hole to shrink.
    const auto innerEdge = inner > 0 ? InsetConvex(innerPixels, 0.5f) : std::vector<Vector2>{};
    const float widthPixels = shape.thickness * pixelsPerUnit;
    // Ink runs along both rims, so one rim may take 30% of the ring's width at most: 25 pixels of
    // width allow 7.5 for each rim and leave 10 for the fill.
    const float ow = shape.style.outline ? std::min(outlinePixels, widthPixels * 0.3f) : 0;
    if (ow >= 0.5f) {
        const auto outerInset = InsetConvex(outerPixels, ow);
        const auto innerOutset = InsetConvex(innerPixels, -ow);
        if (outerInset.size() == outerPixels.size() && innerOutset.size() == innerPixels.size()) {
            FillBetween(cr, outerEdge, innerEdge, colors.ink);
            FillBetween(cr, outerInset, innerOutset, colors.fill);
            return;
        }
    }
    FillBetween(cr, outerEdge, innerEdge, colors.fill);
}

}  // namespace

// A ring reaches as far as a circle of its diameter, so the hole plays no part in the box. A map
// that shrinks the shape to almost nothing gives a default box.
PixelBox ShapeBounds(const SpriteData& shape, const Affine2& map) {
    const float pixelsPerUnit = map.MeanScale();
    if (pixelsPerUnit < 1e-4f) return {};
    SpriteData outer = shape;
    if (shape.shape == SpriteShape::Ring) {
        outer.shape = SpriteShape::Circle;
        outer.size = {shape.size.x, shape.size.x};
    }
    const auto local = ShapeOutline(outer, pixelsPerUnit);
    if (local.size() < 3) return {};
    return PolygonBounds(Map(map, local), 2);
}

void PaintShape(cairo_t* cr, const SpriteData& shape, const Affine2& map, const ShapeColors& colors,
                float outlinePixels) {
    const float pixelsPerUnit = map.MeanScale();
    if (pixelsPerUnit < 1e-4f) return;
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (shape.shape == SpriteShape::Ring) return PaintRing(cr, shape, map, colors, outlinePixels);

    const auto local = ShapeOutline(shape, pixelsPerUnit);
    if (local.size() < 3) return;
    const auto outline = Map(map, local);
    const float extent = std::min(map.ApplyVector({shape.size.x, 0}).magnitude(),
                                  map.ApplyVector({0, shape.size.y}).magnitude());
    // The mesh's edges fade over one pixel outside the polygon: half a pixel out is where they
    // are half covered.
    const auto edge = Grown(outline, 0.5f);

    // A shape 20 pixels across gets at most 4.4 pixels of outline; below half a pixel the outline
    // is dropped.
    const float ow = shape.style.outline ? std::min(outlinePixels, extent * kMaxOutlineShare) : 0;
    std::vector<Vector2> fill = edge;      // painted in the fill colours
    std::vector<Vector2> inner = outline;  // where the highlight keeps its margin from
    if (ow >= 0.5f) {
        // The outline, then the fill from the middle of the pixel where the two meet.
        auto ring = InsetConvex(outline, ow + 0.5f);
        auto inset = InsetConvex(outline, ow + 1);
        // A changed point count is taken as an inset that lost edges. The ink is then skipped and
        // the fill runs out to the edge.
        if (ring.size() == outline.size() && inset.size() == outline.size()) {
            Fill(cr, edge, colors.ink);
            fill = std::move(ring);
            inner = std::move(inset);
        }
    }
    if (!shape.style.bands || extent < kMinBandedExtent) {
        Fill(cr, fill, colors.fill);
        return;
    }

    float bottom = local[0].y, top = local[0].y;
    for (Vector2 p : local) {
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // The shade: a gradient along the local up axis, drawn as level lines of local y.
    const Affine2 toLocal = map.Inverse();
    const Vector2 g{toLocal.b, toLocal.d};  // how local y grows per pixel
    const float g2 = g.x * g.x + g.y * g.y;
    if (g2 > 1e-12f && top > bottom) {
        const Vector2 start = map.Apply({0, bottom});
        // Moving by g * h / g2 raises local y by exactly h. At 50 pixels per unit without rotation
        // g is (0, 0.02), so a height of 2 gives 100 pixels. Under shear the end differs from the
        // mapped top point, and using that point instead would tilt the bands away from the level
        // lines.
        const Vector2 end = start + g * ((top - bottom) / g2);
        std::unique_ptr<cairo_pattern_t, PatternDeleter> pattern(
            cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
        // The grown polygon can reach past the gradient's ends; padding continues the end colours
        // there.
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        const Color shade = Opaque(colors.shade), body = Opaque(colors.fill);
        cairo_pattern_add_color_stop_rgb(pattern.get(), kShadeEnd, shade.r, shade.g, shade.b);
        cairo_pattern_add_color_stop_rgb(pattern.get(), kFillStart, body.r, body.g, body.b);
        AddPolygonPath(cr, fill);
        // Cairo takes its own reference to the pattern, so the unique_ptr can drop this one when
        // the block ends.
        cairo_set_source(cr, pattern.get());
        cairo_fill(cr);
    } else {
        Fill(cr, fill, colors.fill);
    }

    // The highlight keeps clear of the outline by a margin that grows with the shape.
    const auto clear = InsetConvex(inner, std::max(2.0f, extent * 0.09f));
    if (clear.size() < 3) return;
    // The cut is made in local space so that the band turns and shears with the shape: for local y
    // from -1 to 1 it keeps 0.28 to 0.64.
    auto band = Map(toLocal, clear);
    band = ClipConvex(band, {0, bottom + kHighlightFrom * (top - bottom)}, {0, 1});
    band = ClipConvex(band, {0, bottom + kHighlightTo * (top - bottom)}, {0, -1});
    if (band.size() < 3) return;
    const auto bandPixels = Map(map, band);
    // Soft: the colour rises from the fill's to the highlight's over a few pixels at the edge,
    // in half-pixel steps that the antialiasing blends into a ramp.
    const float soft = std::clamp(extent * 0.03f, 1.0f, 3.0f);
    const auto core = InsetConvex(bandPixels, soft);
    if (core.size() != bandPixels.size()) {
        Fill(cr, bandPixels, colors.light);
        return;
    }
    // For an extent of 60, soft is 1.8 and there are 4 steps at depths 0, 0.45, 0.9 and 1.35,
    // mixed 12.5%, 37.5%, 62.5% and 87.5% towards the highlight; the core then covers the middle
    // in the full colour.
    const int steps = std::max(2, static_cast<int>(std::ceil(soft * 2)));
    for (int k = 0; k < steps; ++k) {
        const float depth = soft * static_cast<float>(k) / static_cast<float>(steps);
        const auto ring = k == 0 ? bandPixels : InsetConvex(bandPixels, depth);
        if (ring.size() < 3) break;
        Fill(cr, ring,
             Color::Lerp(colors.fill, colors.light,
                         (static_cast<float>(k) + 0.5f) / static_cast<float>(steps)));
    }
    Fill(cr, core, colors.light);
}

}  // namespace crashlab
