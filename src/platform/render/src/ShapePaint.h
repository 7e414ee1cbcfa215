#pragma once
// Engine-internal: a shape sprite in the game's style painted with cairo, for the shape cache.
// The layers are those of ShapeMesh.h (outline, shaded fill, soft highlight) in the same
// proportions and colours; the edges that the mesh softens with fading fringes get cairo's
// antialiasing instead, and the shade band is one linear gradient. Every layer is painted
// opaque, one over the other; the picture's alpha is scaled afterwards, so a half-transparent
// sprite still fades evenly.
#include <cairo.h>

#include "MeshRaster.h"
#include "platform/core/Affine2.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace crashlab {

// The style's colours for one fill colour, as they are drawn (saturation applied).
struct ShapeColors {
    Color ink, shade, fill, light;
};

// The pixels the shape can touch when drawn with `map`.
PixelBox ShapeBounds(const SpriteData& shape, const Affine2& map);

void PaintShape(cairo_t* cr, const SpriteData& shape, const Affine2& map, const ShapeColors& colors,
                float outlinePixels);

}  // namespace crashlab
