#pragma once
// Engine-internal: the triangles that paint a shape sprite in the game's style, on a canvas in
// pixels. The shape's outline polygon is built in the sprite's local units, mapped to pixels,
// and then painted in layers that never stack on each other (so a half-transparent sprite fades
// evenly):
//   - the outline: a ring `outlinePixels` wide just inside the shape's edge, a few shades darker
//     than the fill, with a one-pixel fading fringe outside for a smooth edge;
//   - the fill, shaded along the sprite's own up axis: a darker band at the bottom that fades
//     into the fill colour;
//   - one soft highlight band near the top, kept clear of the outline.
// Bands follow the sprite's rotation, as painted-on art does.
#include <span>
#include <vector>

#include "platform/core/Affine2.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace crashlab {

struct MeshVertex {
    Vector2 position;  // pixels
    Color color;
    Vector2 uv;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// The art style's proportions, shared by the mesh and the cairo painter (ShapePaint.h).
namespace shape_style {
// The fill's shading along the sprite's up axis, as fractions of the shape's height: the shade
// band ends at kShadeEnd and has faded into the fill at kFillStart; the highlight band spans
// kHighlightFrom..kHighlightTo.
inline constexpr float kShadeEnd = 0.24f;
inline constexpr float kFillStart = 0.36f;
inline constexpr float kHighlightFrom = 0.64f;
inline constexpr float kHighlightTo = 0.82f;
// Shapes smaller than this many pixels across are drawn without bands: they would be noise.
inline constexpr float kMinBandedExtent = 14;
// The outline never takes more than this share of the shape's smaller extent.
inline constexpr float kMaxOutlineShare = 0.22f;
}  // namespace shape_style

// The style's colours for a fill colour.
Color OutlineColorFor(Color fill);
Color ShadeColorFor(Color fill);
Color HighlightColorFor(Color fill);

// The shape's outline in local units around its pivot, counter-clockwise; curves get enough
// segments to look round at `pixelsPerUnit` (pixels per local unit on the canvas).
std::vector<Vector2> ShapeOutline(const SpriteData& shape, float pixelsPerUnit);

// Appends the triangles of `shape` drawn with `localToPixels` and fill colour `tint`.
void BuildShapeMesh(const SpriteData& shape, const Affine2& localToPixels, Color tint,
                    float outlinePixels, Mesh& out);

// A convex polygon in pixels filled with one colour per vertex; with `fringePixels` > 0 a fringe
// fading to transparent is added outside its edge (anti-aliasing).
void AddConvexPolygon(Mesh& out, std::span<const Vector2> polygon, std::span<const Color> colors,
                      float fringePixels);

// A convex polygon in pixels with an outline band `outlineWidth` wide inside its edge, and smooth
// edges (UI panels, buttons).
void AddOutlinedPolygon(Mesh& out, std::span<const Vector2> polygon, Color fill, float outlineWidth,
                        Color outline);

// Geometry helpers on convex polygons in pixels (either winding).
std::vector<Vector2> InsetConvex(std::span<const Vector2> polygon, float distance);
// The part of `polygon` where dot(p - point, normal) >= 0.
std::vector<Vector2> ClipConvex(std::span<const Vector2> polygon, Vector2 point, Vector2 normal);
float SignedArea(std::span<const Vector2> polygon);

}  // namespace crashlab
