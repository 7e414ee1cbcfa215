#pragma once
// Engine-internal: how a shape sprite is placed for the shape cache. A shape is painted once for
// each look it takes on screen and then copied; its look is everything about it but where it
// stands: the shape, the fill colour, the saturation step, the outline width, and the linear
// part of its map to pixels (rotation, scale, mirroring) rounded finely enough that no edge moves
// by more than a third of a pixel. Where it stands is rounded to whole pixels.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/core/Affine2.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace crashlab {

struct ShapeKey {
    // Copies of a sprite share its id; their pivot and style may differ.
    std::uint64_t sprite = 0;
    float pivotX = 0, pivotY = 0;
    std::uint8_t style = 0;
    std::uint32_t tint = 0;  // RGBA, 8 bits each
    std::int32_t saturationStep = 0;
    std::int32_t outline = 0;  // 1/64 pixel
    std::int32_t angleSteps = 0, angle = 0;
    std::int32_t scaleX = 0, scaleY = 0;  // log2 of the scale in 1/512 steps
    std::int32_t shear = 0;               // 1/512 of the x scale
    bool mirrored = false;
    bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const;
};

struct ShapePlacement {
    ShapeKey key;
    // The map the cached picture is painted with: the rounded linear part, the pivot at (0, 0).
    Affine2 linear;
    // The pixel the pivot goes to.
    int pivotX = 0, pivotY = 0;
};

// nullopt when the map flattens the shape to nothing.
std::optional<ShapePlacement> PlaceShape(const SpriteData& shape, const Affine2& map, Color tint,
                                         int saturationStep, float outlinePixels);

}  // namespace crashlab
