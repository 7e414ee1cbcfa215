#pragma once
// Drawing in pixels on the current render target: the window, the headless canvas or an
// off-screen capture. The render system hands one to every renderer and overlay; the UI toolkit
// draws its widgets with it. Coordinates are target pixels from the top-left corner, y down.
//
// Every colour drawn is first desaturated by `saturation` (1 = as given, 0 = grey), pictures
// included; the render system sets it for the game world and leaves overlays at 1.
// Triangles are batched; the batch is sent whenever the picture or the clip changes.
#include <memory>
#include <span>
#include <string_view>

#include "platform/core/Affine2.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace crashlab {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct CanvasVertex {
    Vector2 position;  // pixels
    Color color;
};

class Canvas {
  public:
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const;
    int height() const;

    float saturation() const;
    void SetSaturation(float value);  // clamped to 0..1
    // The style's outline width for shapes drawn on this target, in pixels (2.5 at 720 rows),
    // unless one is set: a picture of a few objects framed close (an item's picture) wants the
    // outline the world has at that zoom, not one from its height. 0 returns to the rule.
    float outlinePixels() const;
    void SetOutlinePixels(float pixels);

    // Fills the whole target (ignores the clip).
    void Clear(Color color);
    void FillTriangles(std::span<const CanvasVertex> vertices, std::span<const int> indices);
    // A convex polygon with smooth edges (a one-pixel fading fringe) unless antialias is off.
    void FillConvexPolygon(std::span<const Vector2> points, Color color, bool antialias = true);
    void FillRect(PixelRect rect, Color color);
    void FillVerticalGradient(PixelRect rect, Color top, Color bottom);
    // UI panels and buttons: a rectangle with round corners, optionally with an outline inside
    // its edge.
    void FillRoundedRect(PixelRect rect, float radius, Color fill, float outlineWidth = 0,
                         Color outline = Color::clear());

    // A sprite whose local units (around its pivot, y up) are carried to pixels by `localToPixels`:
    // shapes in the art style, pictures as textured quads. `tint` is the fill colour of shapes and
    // multiplies pictures. SVG pictures are rasterised for the size drawn, or for `rasterPixels`
    // along their longer side when given (many copies at slightly different sizes, such as
    // particles, then share one picture).
    void DrawSprite(const Sprite& sprite, const Affine2& localToPixels, Color tint,
                    float rasterPixels = 0);
    // A sprite stretched over a rectangle (UI images). `source` picks a part of a picture, as
    // fractions of it from the top-left (filled sprites draw a part); shapes ignore it.
    void DrawSpriteInRect(const Sprite& sprite, PixelRect rect, Color tint,
                          PixelRect source = {0, 0, 1, 1});

    // Text, see TextPainter.
    void DrawText(std::string_view utf8, Vector2 topLeft, float pixelSize, bool bold, Color color);

    // Drawing outside the clip rectangles (intersected as they nest) is dropped.
    void PushClip(PixelRect rect);
    void PopClip();

    // Sends the batched triangles to the target.
    void Flush();

    // Engine use: the target behind the canvas.
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    friend struct CanvasFactory;
    explicit Canvas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace crashlab
