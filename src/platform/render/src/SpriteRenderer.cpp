/*
 * Places a sprite in the world and draws it. Draw chains the stretch and mirroring from
 * LocalAdjustment with the view's map to the canvas, while bounds works out the world box from the
 * same drawn size and flips.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/CameraView.h"
#include "platform/render/Canvas.h"

namespace crashlab {
namespace {

// From the sprite's own local units to the units drawn: stretching to `size`, then mirroring.
Affine2 LocalAdjustment(const SpriteRenderer& r) {
    const Vector2 own = r.sprite.size(), drawn = r.drawnSize();
    // A side of zero length keeps the factor 1 instead of dividing by zero. A sprite 2 wide drawn
    // 3 wide and flipped gets -1.5.
    const float sx = own.x > 0 ? drawn.x / own.x : 1, sy = own.y > 0 ? drawn.y / own.y : 1;
    return Affine2::Scale({r.flipX ? -sx : sx, r.flipY ? -sy : sy});
}

}  // namespace

Bounds SpriteRenderer::bounds() const {
    const Vector2 s = drawnSize(), pivot = sprite.pivot();
    const float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    const Vector2 corners[4] = {{x0, y0}, {x0 + s.x, y0}, {x0, y0 + s.y}, {x0 + s.x, y0 + s.y}};
    const Transform& t = transform();
    const Vector3 position = t.position(), scale = t.lossyScale();
    const Quaternion rotation = t.rotation();
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vector2 c : corners) {
        // Flipping mirrors about the pivot, not the middle: with the pivot at the left edge, a
        // width of 2 then covers -2 to 0.
        const float x = flipX ? -c.x : c.x, y = flipY ? -c.y : c.y;
        const Vector3 w = position + rotation * Vector3{x * scale.x, y * scale.y, 0};
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (sprite.empty() || color.a <= 0) return;
    const auto map = context.view.LocalToCanvas(transform());
    if (!map) return;
    context.canvas.DrawSprite(sprite, *map * LocalAdjustment(*this), color);
}

}  // namespace crashlab
