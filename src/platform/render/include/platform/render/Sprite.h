#pragma once
// What a sprite renderer (or a UI widget) draws: a shape in the game's flat vector style, or a
// picture. Shapes get the art style's dark outline, a shade band at the bottom and one soft
// highlight band near the top, tinted by the renderer's colour. Pictures come from SVG files
// (rasterised at the size they are drawn, so they stay sharp) or from PNG bytes.
//
// Sizes are in world units; for pictures `pixelsPerUnit` relates their pixels to world units
// (100 by default, so a 400 × 200 picture is 4 × 2 units). The pivot is the point of the sprite
// that sits at its transform's position, as a fraction of the size from the bottom-left corner.
//
// A Sprite is a cheap shared handle: copies draw the same picture and compare equal.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Picture.h"

namespace crashlab {

enum class SpriteShape { Box, RoundedBox, Circle, Capsule, Ring, Polygon, Image };

// How a shape is painted. Pictures carry their own art and ignore it.
struct ShapeStyle {
    bool outline = true;  // the dark outline, a few shades darker than the fill
    bool bands = true;    // the shade band and the highlight band
};

struct SpriteData;

class Sprite {
  public:
    // No sprite: renderers draw nothing.
    Sprite() = default;

    static Sprite Box(Vector2 size);
    static Sprite RoundedBox(Vector2 size, float cornerRadius);
    static Sprite Circle(float diameter);
    // Half circles close the two ends of the longer side (a vertical capsule when height > width).
    static Sprite Capsule(Vector2 size);
    // A circle outline `thickness` wide (explosion rings, spinners).
    static Sprite Ring(float diameter, float thickness);
    // A convex outline, points in world units around the pivot (the origin). A concave outline is
    // replaced by its convex hull; fewer than three distinct points give no sprite.
    static Sprite Polygon(std::vector<Vector2> points);

    // A decoded PNG: pivot at the centre, 100 pixels per unit. nullopt when the bytes are not a
    // usable PNG (see DecodePng).
    static std::optional<Sprite> FromPng(std::span<const std::uint8_t> bytes,
                                         std::string* error = nullptr);
    static Sprite FromPicture(Picture picture, float pixelsPerUnit = 100,
                              Vector2 pivot = {0.5f, 0.5f});
    // SVG text; its own width and height (or view box) at `pixelsPerUnit` give the world size.
    static std::optional<Sprite> FromSvg(std::string_view svg, float pixelsPerUnit = 100,
                                         std::string* error = nullptr);
    // An .svg or .png file; a relative path is taken inside the content folder. The sprite is
    // named after the file's stem. Failures are logged and returned as nullopt.
    static std::optional<Sprite> Load(const std::filesystem::path& file, float pixelsPerUnit = 100);

    // Copies with one property changed.
    Sprite WithPivot(Vector2 pivot) const;
    Sprite WithStyle(ShapeStyle style) const;
    Sprite WithName(std::string name) const;
    // The same shape painted as a flat fill: no outline, no bands (particles, dots, UI fills).
    Sprite Plain() const { return WithStyle({false, false}); }

    bool empty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    SpriteShape shape() const;
    Vector2 size() const;   // world units
    Vector2 pivot() const;  // fraction of the size, from the bottom-left corner
    float pixelsPerUnit() const;
    const std::string& name() const;
    ShapeStyle style() const;
    bool isVector() const;  // an SVG picture: sharp at any size

    // A picture at the given size in pixels: SVG pictures are rasterised at that size, PNG
    // pictures are returned at their own size whatever is asked. nullopt for shapes and empty
    // sprites, or when the SVG cannot be rasterised.
    std::optional<Picture> Rasterize(int width, int height, std::string* error = nullptr) const;

    bool operator==(const Sprite& other) const { return data_ == other.data_; }

    // Engine use: the shared description the renderers draw from.
    const SpriteData* data() const { return data_.get(); }

  private:
    explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}
    std::shared_ptr<const SpriteData> data_;
};

// Engine use: everything a Sprite describes. `id` is unique per picture, for texture caches.
struct SpriteData {
    std::uint64_t id = 0;
    std::string name;
    SpriteShape shape = SpriteShape::Box;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    ShapeStyle style;
    float cornerRadius = 0;                  // RoundedBox
    float thickness = 0;                     // Ring
    std::vector<Vector2> points;             // Polygon: convex, counter-clockwise, around the pivot
    std::string svg;                         // Image from SVG
    std::shared_ptr<const Picture> picture;  // Image from pixels
};

}  // namespace crashlab
