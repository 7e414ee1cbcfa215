#pragma once
// Draws a sprite at its transform's world pose: position, rotation about z and scale. `color`
// is the fill colour of shape sprites and multiplies pictures; its alpha fades the whole sprite.
// Flipping mirrors the sprite about its pivot.
#include <optional>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace crashlab {

class SpriteRenderer : public Renderer {
  public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    // Draws the sprite stretched to this size in world units instead of its own.
    std::optional<Vector2> size;

    // The size drawn, before the transform's scale.
    Vector2 drawnSize() const { return size ? *size : sprite.size(); }
    // The world-space box around the drawn sprite.
    Bounds bounds() const;

    void Draw(RenderContext& context) override;
};

}  // namespace crashlab
