#pragma once
// Engine-internal: pictures painted with cairo, for software targets and for the shape cache.
//
// Meshes (triangles with a colour per vertex, see ShapeMesh.h) are painted triangle by
// triangle, each antialiased and added onto the picture: where two triangles share an edge their
// partial pixels add up to a whole one, so no seam shows and no triangle is ever left out.
// Triangles of one colour go in one path; a triangle whose colours vary is painted as linear
// gradients (its colour is an affine function of the position).
//
// cairo keeps premultiplied pixels and SDL blends straight ones, so each finished picture is
// converted once, here, and is then ready for SDL_BLENDMODE_BLEND.
#include <SDL.h>
#include <cairo.h>

#include <functional>

#include "SdlSurfaces.h"
#include "ShapeMesh.h"

namespace crashlab {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The whole pixels the mesh's triangles touch.
PixelBox MeshBounds(const Mesh& mesh);
// The whole pixels around a polygon, with `margin` pixels more on every side.
PixelBox PolygonBounds(std::span<const Vector2> polygon, float margin);
PixelBox Intersect(PixelBox a, PixelBox b);

// How a painted picture's pixels are kept: straight alpha for SDL's blending, or cairo's own
// premultiplied alpha for compositing with cairo (see TargetCompositor.h).
enum class Alpha { Straight, Premultiplied };

// A new ARGB8888 surface of `area`'s size, transparent, on which `paint` draws with cairo in
// target pixels (the context is moved by -area.x, -area.y); then it is faded by `opacity` and,
// for straight alpha, turned to straight alpha. Null when memory runs out.
SurfacePtr PaintPicture(PixelBox area, float opacity, const std::function<void(cairo_t*)>& paint,
                        Alpha alpha = Alpha::Straight);

// The mesh painted into `area`, vertex colours as given.
SurfacePtr RasterizeMesh(const Mesh& mesh, PixelBox area, Alpha alpha = Alpha::Straight);
// The same onto a cairo context (adds to what is there).
void AddMesh(cairo_t* cr, const Mesh& mesh);

// A closed polygon as a path of its own.
void AddPolygonPath(cairo_t* cr, std::span<const Vector2> polygon);
void SetColor(cairo_t* cr, Color c);

}  // namespace crashlab
