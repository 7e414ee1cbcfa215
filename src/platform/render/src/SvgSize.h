#pragma once
// Engine-internal: the size of an SVG picture read from its root element, so that a picture can
// be loaded without rasterising it (pictures are made when first drawn, at the size drawn).
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace crashlab {

// The picture's own size in whole pixels, as SDL_image gives it when rasterising at the
// natural size: `width` and `height` in pixels at 96 per inch (px, pt, pc, mm, cm, in or no
// unit), a dimension that is left out, zero or a percentage taken from the `viewBox`, each
// rounded up. nullopt when the root element says something else (other units, values that do
// not parse): the caller then asks the rasteriser.
std::optional<Vector2> SvgPixelSize(std::string_view svg);

}  // namespace crashlab
