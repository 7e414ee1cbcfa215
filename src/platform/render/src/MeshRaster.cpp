/*
 * Paints meshes, polygons and free drawing with cairo into pixels that belong to an SDL surface.
 * PaintPicture is the centre: it makes the surface, lets a callback draw straight into its memory,
 * then converts or fades the finished pixels. RasterizeMesh passes AddMesh as that callback;
 * AddMesh fills triangles of varying colour as gradients at once and collects those of one colour
 * into a path per colour. The bounds functions tell a caller which box of pixels to ask for
 * beforehand. No state is kept between calls.
 */
#include "MeshRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace crashlab {
namespace {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

using Premultiplied = std::array<float, 4>;

// Clamping comes before the multiplication, so no colour channel can exceed the alpha. Red 1 at
// alpha 0.5 becomes {0.5, 0, 0, 0.5}.
Premultiplied Premultiply(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a,
            std::clamp(c.b, 0.0f, 1.0f) * a, a};
}

// cairo takes gradient stops with straight alpha, so the premultiplied colour is divided by its
// alpha here. An alpha near zero cannot be divided by and becomes plain transparent.
void AddStop(cairo_pattern_t* pattern, double offset, const Premultiplied& p) {
    const float a = p[3];
    if (a <= 1e-6f) {
        cairo_pattern_add_color_stop_rgba(pattern, offset, 0, 0, 0, 0);
        return;
    }
    cairo_pattern_add_color_stop_rgba(pattern, offset, p[0] / a, p[1] / a, p[2] / a, a);
}

// Always counter-clockwise on the canvas, so that triangles of one path that overlap add to the
// winding number instead of cancelling out.
void TrianglePath(cairo_t* cr, Vector2 a, Vector2 b, Vector2 c) {
    // The cross product is twice the signed area. For (0,0), (0,1), (1,0) it is -1, so b and c
    // trade places and the sign turns positive.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_close_path(cr);
}

// Fills the triangle with a linear gradient whose value is `from` where the affine function
// with values s[k] at the corners is s0, and `to` where it is s1.
void FillGradient(cairo_t* cr, const Vector2 p[3], const float s[3], float s0, float s1,
                  const Premultiplied& from, const Premultiplied& to) {
    // The gradient g of the function: g·(p1 - p0) = s1 - s0, g·(p2 - p0) = s2 - s0.
    const Vector2 e1 = p[1] - p[0], e2 = p[2] - p[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    // A triangle squeezed to a line has no area to paint, and solving for g would divide by zero.
    if (std::abs(det) < 1e-9f) return;
    const float d1 = s[1] - s[0], d2 = s[2] - s[0];
    const Vector2 g{(d1 * e2.y - d2 * e1.y) / det, (e1.x * d2 - e2.x * d1) / det};
    const float g2 = g.x * g.x + g.y * g.y;
    // Without a slope there is no direction to lay the gradient along, and the next step divides
    // by g2.
    if (g2 < 1e-12f) return;
    // Moving by g * (d / g2) changes the function by exactly d. With corners (0,0), (10,0), (0,10)
    // and values 0, 1, 0, g is (0.1, 0) and g2 is 0.01, so the value 1 is reached at (10,0).
    const Vector2 start = p[0] + g * ((s0 - s[0]) / g2), end = p[0] + g * ((s1 - s[0]) / g2);
    std::unique_ptr<cairo_pattern_t, PatternDeleter> pattern(
        cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
    // Pixels on the triangle's rim can be sampled slightly beyond start or end; the end colours
    // simply continue there.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    AddStop(pattern.get(), 0, from);
    AddStop(pattern.get(), 1, to);
    TrianglePath(cr, p[0], p[1], p[2]);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
}

// Tries the cheap case first: if the three colours lie on one line, a single gradient is exact.
// Otherwise three gradients are added up, which relies on the ADD operator that AddMesh has set.
void FillShadedTriangle(cairo_t* cr, const Vector2 p[3], const Premultiplied c[3]) {
    // Colours along one line of colour space: one gradient across the triangle.
    Premultiplied d1{}, d2{};
    float n1 = 0, n2 = 0;
    for (int k = 0; k < 4; ++k) {
        d1[k] = c[1][k] - c[0][k];
        d2[k] = c[2][k] - c[0][k];
        n1 += d1[k] * d1[k];
        n2 += d2[k] * d2[k];
    }
    // The longer difference serves as the axis, and t1 and t2 are the places of corners 1 and 2
    // along it. With white at alpha 0, 1 and 0.5, the axis is d1, t1 is 1 and t2 is 0.5.
    const Premultiplied& axis = n1 >= n2 ? d1 : d2;
    const float axisLength2 = std::max(n1, n2);
    float t1 = 0, t2 = 0;
    for (int k = 0; k < 4; ++k) {
        t1 += d1[k] * axis[k];
        t2 += d2[k] * axis[k];
    }
    t1 /= axisLength2;
    t2 /= axisLength2;
    float off = 0;
    for (int k = 0; k < 4; ++k)
        off = std::max({off, std::abs(d1[k] - t1 * axis[k]), std::abs(d2[k] - t2 * axis[k])});
    // Under half a step of an 8-bit channel, so the deviation from the line cannot be seen.
    if (off < 1.0f / 512) {
        const float s[3] = {0, t1, t2};
        // Corner 0 sits at 0 but need not be an end. If its colour lies halfway between the
        // others, t1 is 1 and t2 is -1, and the gradient must run from -1 to 1.
        const float s0 = std::min({0.0f, t1, t2}), s1 = std::max({0.0f, t1, t2});
        Premultiplied from{}, to{};
        for (int k = 0; k < 4; ++k) {
            from[k] = c[0][k] + s0 * axis[k];
            to[k] = c[0][k] + s1 * axis[k];
        }
        FillGradient(cr, p, s, s0, s1, from, to);
        return;
    }
    // In general: each corner's colour fading to nothing at the opposite edge, added up.
    for (int k = 0; k < 3; ++k) {
        // The three weights sum to 1 at every point (a third each at the centre), so the sum is
        // the interpolated colour. A transparent corner would add nothing.
        if (c[k][3] <= 0) continue;
        float s[3] = {0, 0, 0};
        s[k] = 1;
        FillGradient(cr, p, s, 0, 1, Premultiplied{0, 0, 0, 0}, c[k]);
    }
}

// Premultiplied to straight alpha in place, the alpha scaled by `opacity` on the way.
void Unpremultiply(std::uint8_t* pixels, int width, int height, int pitch, float opacity) {
    // Fixed point with 256 as one, so full opacity is exact and a shift replaces the division.
    // Opacity 0.5 gives 128, and an alpha of 200 becomes 100.
    const auto scale =
        static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 256));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0) continue;
            const std::uint32_t scaled = scale >= 256 ? a : (a * scale + 128) >> 8;
            // At full alpha both forms hold the same colour, so only the alpha byte changes.
            if (a == 255) {
                row[x] = (scaled << 24) | (p & 0xFFFFFF);
                continue;
            }
            auto channel = [&](int shift) {
                const std::uint32_t c = (p >> shift) & 0xFF;
                // Divides by the alpha before fading, since the fade must not touch straight
                // colours. Adding a / 2 rounds to nearest: 64 at alpha 128 gives 128. The limit
                // keeps a channel that exceeds its alpha from spilling into the next byte.
                return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
            };
            row[x] = (scaled << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

// Premultiplied pixels faded by `opacity` in place: every channel scaled alike.
void Fade(std::uint8_t* pixels, int width, int height, int pitch, float opacity) {
    const auto scale =
        static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 256));
    if (scale >= 256) return;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            if (p == 0) continue;
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= ((((p >> shift) & 0xFF) * scale + 128) >> 8) << shift;
            row[x] = out;
        }
    }
}

}  // namespace

PixelBox PolygonBounds(std::span<const Vector2> polygon, float margin) {
    if (polygon.empty()) return {};
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vector2 p : polygon) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // std::min and std::max in this argument order pass over NaN. If no coordinate counted, the
    // limits are still reversed and the box is empty.
    if (!(x1 >= x0 && y1 >= y0)) return {};
    // Far outside any target: nothing there is ever drawn, and the sizes stay in range.
    static constexpr float kFar = 1 << 24;
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    // Rounds outwards so that partly covered pixels are included: x from 1.2 to 3.5 with margin 1
    // gives 0 to 5, a width of 5.
    const int ix = whole(std::floor(x0 - margin)), iy = whole(std::floor(y0 - margin));
    return {ix, iy, whole(std::ceil(x1 + margin)) - ix, whole(std::ceil(y1 + margin)) - iy};
}

// Goes by the indices, so vertices that no triangle uses do not enlarge the box. Indices out of
// range are passed over.
PixelBox MeshBounds(const Mesh& mesh) {
    std::vector<Vector2> used;
    used.reserve(mesh.indices.size());
    for (int i : mesh.indices)
        if (i >= 0 && static_cast<size_t>(i) < mesh.vertices.size())
            used.push_back(mesh.vertices[static_cast<size_t>(i)].position);
    return PolygonBounds(used, 0);
}

PixelBox Intersect(PixelBox a, PixelBox b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width),
              y1 = std::min(a.y + a.height, b.y + b.height);
    // Boxes that merely touch count as apart. The result then has no size and empty() holds.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Only adds to the current path, so several polygons can be gathered before one fill. Fewer than
// three points add nothing.
void AddPolygonPath(cairo_t* cr, std::span<const Vector2> polygon) {
    if (polygon.size() < 3) return;
    cairo_move_to(cr, polygon[0].x, polygon[0].y);
    for (size_t i = 1; i < polygon.size(); ++i) cairo_line_to(cr, polygon[i].x, polygon[i].y);
    cairo_close_path(cr);
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                          std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f));
}

// Also returns null for an empty area, so callers must check the result.
SurfacePtr PaintPicture(PixelBox area, float opacity, const std::function<void(cairo_t*)>& paint,
                        Alpha alpha) {
    if (area.empty()) return nullptr;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, area.width, area.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    // SDL's 32-bit rows are whole words, like cairo's; the check keeps it so.
    if (surface->pitch != cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, area.width))
        return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    std::fill_n(pixels, static_cast<size_t>(surface->pitch) * static_cast<size_t>(area.height),
                std::uint8_t{0});
    {
        // The block ends cairo's hold on the pixels before they are rewritten below; the context
        // goes before its surface.
        std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter> target(
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, area.width,
                                                area.height, surface->pitch));
        std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(target.get()));
        // cairo reports failure through an error object, not null. A context made on a failed
        // surface carries that error too, so one check covers both.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_translate(cr.get(), -area.x, -area.y);
        paint(cr.get());
        // cairo may still hold back drawing; the flush is required before the pixels are read
        // directly.
        cairo_surface_flush(target.get());
    }
    if (alpha == Alpha::Premultiplied)
        Fade(pixels, area.width, area.height, surface->pitch, opacity);
    else
        Unpremultiply(pixels, area.width, area.height, surface->pitch, opacity);
    return surface;
}

void AddMesh(cairo_t* cr, const Mesh& mesh) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const auto& v = mesh.vertices;
    const int count = static_cast<int>(v.size());
    // Triangles of one colour are filled as one path, in the order their colours first appear.
    std::vector<std::pair<Color, std::vector<size_t>>> solid;
    // Leftover indices that do not make up a full triangle are ignored.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const int i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (std::any_of(i, i + 3, [count](int k) { return k < 0 || k >= count; })) continue;
        const Color c0 = v[i[0]].color, c1 = v[i[1]].color, c2 = v[i[2]].color;
        if (c0.a <= 0 && c1.a <= 0 && c2.a <= 0) continue;
        if (c0 == c1 && c0 == c2) {
            auto group = std::find_if(solid.begin(), solid.end(),
                                      [&](const auto& g) { return g.first == c0; });
            if (group == solid.end()) {
                solid.push_back({c0, {}});
                // push_back may move the storage, so the iterator is taken anew.
                group = solid.end() - 1;
            }
            group->second.push_back(t);
            continue;
        }
        const Vector2 p[3] = {v[i[0]].position, v[i[1]].position, v[i[2]].position};
        const Premultiplied c[3] = {Premultiply(c0), Premultiply(c1), Premultiply(c2)};
        FillShadedTriangle(cr, p, c);
    }
    // Colours are added, so it does not matter that these come after the shaded triangles.
    for (const auto& [color, triangles] : solid) {
        for (size_t t : triangles)
            TrianglePath(cr, v[mesh.indices[t]].position, v[mesh.indices[t + 1]].position,
                         v[mesh.indices[t + 2]].position);
        SetColor(cr, color);
        // The fill also clears the path, so the next colour starts with an empty one.
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The area is the caller's choice, and whatever reaches beyond it is cut off.
SurfacePtr RasterizeMesh(const Mesh& mesh, PixelBox area, Alpha alpha) {
    return PaintPicture(
        area, 1, [&](cairo_t* cr) { AddMesh(cr, mesh); }, alpha);
}

}  // namespace crashlab
