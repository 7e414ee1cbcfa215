/*
 * Creates sprites and gives access to the SpriteData they hold by shared pointer. The factories
 * start from NewShape, which hands out a fresh id, and then add what their kind needs: a radius,
 * hull points, decoded pixels or SVG text. The With... methods leave the original alone and return
 * a sprite on a changed copy that keeps the id. PNG pixels are decoded at loading, while SVG text
 * is kept and turned into pixels by Rasterize at the size asked for.
 */
#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

#include "SdlSurfaces.h"
#include "SvgSize.h"
#include "platform/core/Log.h"
#include "platform/render/PngCodec.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

// The atomic counter keeps ids distinct when sprites are made on several threads. They start at 1,
// so 0, the default in ShapeKey, is not handed out.
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::shared_ptr<SpriteData> NewShape(SpriteShape shape, Vector2 size) {
    auto data = std::make_shared<SpriteData>();
    data->id = NextId();
    data->shape = shape;
    // Negative sizes become zero, so the factories can clamp against data->size without a range
    // whose upper end lies below its lower end.
    data->size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    return data;
}

// Positive when the path o, a, b turns left, zero when the three lie on one line: (0, 0), (1, 0),
// (0, 1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain: the convex hull, counter-clockwise, without collinear points.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    // The chains below need the points from left to right, and unique removes only duplicates that
    // stand side by side.
    std::sort(points.begin(), points.end(),
              [](Vector2 p, Vector2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return {};
    // The two chains together can hold more entries than there are points, as the end points
    // belong to both.
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The second pass runs back from right to left for the upper chain; `lower` stops it from
    // popping points of the finished lower chain.
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry goes: a square with a
    // point in its middle fills five slots and keeps four corners. Points on one line leave two
    // and give an empty hull.
    hull.resize(k - 1);
    return hull.size() >= 3 ? hull : std::vector<Vector2>{};
}

// Whether the root element gives the picture a size (width and height, or a view box). SDL_image
// leaks the parsed document of an SVG without one, so such text is refused before it gets there.
bool DeclaresSize(std::string_view svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return false;
    const size_t close = svg.find('>', open);
    const std::string_view tag =
        svg.substr(open, close == std::string_view::npos ? close : close - open);
    auto has = [&](std::string_view attribute) {
        for (size_t at = tag.find(attribute); at != std::string_view::npos;
             at = tag.find(attribute, at + 1)) {
            // The tag begins with "<svg", so a match cannot be at position 0 and at - 1 stays in
            // range. Asking for white space before the name keeps "stroke-width=" from passing as
            // "width=".
            const char before = tag[at - 1];
            if (before == ' ' || before == '\n' || before == '\t' || before == '\r') return true;
        }
        return false;
    };
    return (has("width=") && has("height=")) || has("viewBox=");
}

}  // namespace

SurfacePtr RasterizeSvg(const std::string& svg, int width, int height) {
    // The stream reads the string's memory without copying it, so `svg` has to live until the
    // stream is closed.
    SDL_RWops* in = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!in) return nullptr;
    // Unlike the other loaders, the sized SVG loader leaves the stream open.
    SurfacePtr surface(IMG_LoadSizedSVG_RW(in, width, height));
    SDL_RWclose(in);
    return surface;
}

Sprite Sprite::Box(Vector2 size) {
    return Sprite(NewShape(SpriteShape::Box, size));
}

Sprite Sprite::RoundedBox(Vector2 size, float cornerRadius) {
    auto data = NewShape(SpriteShape::RoundedBox, size);
    // Corners may at most meet in the middle of the shorter side: a 2 by 1 box allows a radius up
    // to 0.5.
    data->cornerRadius = std::clamp(cornerRadius, 0.0f, std::min(data->size.x, data->size.y) / 2);
    return Sprite(std::move(data));
}

Sprite Sprite::Circle(float diameter) {
    return Sprite(NewShape(SpriteShape::Circle, {diameter, diameter}));
}

Sprite Sprite::Capsule(Vector2 size) {
    return Sprite(NewShape(SpriteShape::Capsule, size));
}

Sprite Sprite::Ring(float diameter, float thickness) {
    auto data = NewShape(SpriteShape::Ring, {diameter, diameter});
    // At the upper limit, the radius, the hole closes.
    data->thickness = std::clamp(thickness, 0.0f, data->size.x / 2);
    return Sprite(std::move(data));
}

Sprite Sprite::Polygon(std::vector<Vector2> points) {
    auto hull = ConvexHull(std::move(points));
    if (hull.empty()) return Sprite();
    Vector2 lo = hull[0], hi = hull[0];
    for (Vector2 p : hull) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A hull from (1, 1) to (3, 2) has size (2, 1) and gets the pivot (-0.5, -1): the pivot leaves
    // the 0..1 range when the origin is outside the box.
    auto data = NewShape(SpriteShape::Polygon, hi - lo);
    // The points stay around the origin; the pivot says where the origin lies in the box.
    data->pivot = {data->size.x > 0 ? -lo.x / data->size.x : 0.5f,
                   data->size.y > 0 ? -lo.y / data->size.y : 0.5f};
    data->points = std::move(hull);
    return Sprite(std::move(data));
}

std::optional<Sprite> Sprite::FromPng(std::span<const std::uint8_t> bytes, std::string* error) {
    auto picture = DecodePng(bytes, error);
    if (!picture) return std::nullopt;
    return FromPicture(std::move(*picture));
}

Sprite Sprite::FromPicture(Picture picture, float pixelsPerUnit, Vector2 pivot) {
    pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    // The size has to be read before the picture is moved from below. At 100 pixels per unit, 200
    // by 100 pixels become 2 by 1 units.
    auto data = NewShape(SpriteShape::Image,
                         {picture.width / pixelsPerUnit, picture.height / pixelsPerUnit});
    data->pixelsPerUnit = pixelsPerUnit;
    data->pivot = pivot;
    data->picture = std::make_shared<const Picture>(std::move(picture));
    return Sprite(std::move(data));
}

std::optional<Sprite> Sprite::FromSvg(std::string_view svg, float pixelsPerUnit,
                                      std::string* error) {
    pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    if (!DeclaresSize(svg)) {
        Fail(error, "cannot read the SVG picture: its <svg> element gives no size");
        return std::nullopt;
    }
    std::string text(svg);
    // The picture's own size, read from its root element: the picture itself is made when it is
    // first drawn, at the size drawn. Only a root the reader does not follow is rasterised once
    // at its natural size to learn it.
    std::optional<Vector2> pixels = SvgPixelSize(text);
    if (!pixels) {
        // Zero for both sides asks SDL_image for the natural size.
        SurfacePtr natural = RasterizeSvg(text, 0, 0);
        if (!natural || natural->w <= 0 || natural->h <= 0) {
            Fail(error, std::string("cannot read the SVG picture: ") +
                            (natural ? "it has no size" : IMG_GetError()));
            return std::nullopt;
        }
        pixels = Vector2{static_cast<float>(natural->w), static_cast<float>(natural->h)};
    }
    auto data =
        NewShape(SpriteShape::Image, {pixels->x / pixelsPerUnit, pixels->y / pixelsPerUnit});
    data->pixelsPerUnit = pixelsPerUnit;
    data->svg = std::move(text);
    return Sprite(std::move(data));
}

std::optional<Sprite> Sprite::Load(const std::filesystem::path& file, float pixelsPerUnit) {
    // Relative paths count from the content folder, not from the working directory.
    const std::filesystem::path path = file.is_relative() ? Files::ContentFolder() / file : file;
    std::string error;
    auto bytes = Files::ReadAll(path, &error);
    std::optional<Sprite> sprite;
    if (bytes) {
        const std::string extension = path.extension().string();
        if (extension == ".svg") {
            sprite = FromSvg(*bytes, pixelsPerUnit, &error);
        } else if (extension == ".png") {
            auto picture = DecodePng(
                {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, &error);
            if (picture) sprite = FromPicture(std::move(*picture), pixelsPerUnit);
        } else {
            error = "pictures are .svg or .png files";
        }
    }
    // The failures above meet here, so one log line reports whichever message was set.
    if (!sprite) {
        Log::Error("cannot load the sprite " + path.string() + ": " + error);
        return std::nullopt;
    }
    return sprite->WithName(path.stem().string());
}

Sprite Sprite::WithPivot(Vector2 pivot) const {
    if (!data_) return {};
    auto copy = std::make_shared<SpriteData>(*data_);
    if (copy->shape == SpriteShape::Polygon) {
        // Polygon points are stored around the pivot: move them with it.
        const Vector2 shift{(copy->pivot.x - pivot.x) * copy->size.x,
                            (copy->pivot.y - pivot.y) * copy->size.y};
        for (Vector2& p : copy->points) p += shift;
    }
    copy->pivot = pivot;
    return Sprite(std::move(copy));
}

Sprite Sprite::WithStyle(ShapeStyle style) const {
    if (!data_) return {};
    auto copy = std::make_shared<SpriteData>(*data_);
    copy->style = style;
    return Sprite(std::move(copy));
}

Sprite Sprite::WithName(std::string name) const {
    if (!data_) return {};
    auto copy = std::make_shared<SpriteData>(*data_);
    copy->name = std::move(name);
    return Sprite(std::move(copy));
}

// The getters from here on accept an empty sprite and answer with defaults, such as zero size and
// a centred pivot.
SpriteShape Sprite::shape() const {
    return data_ ? data_->shape : SpriteShape::Box;
}
Vector2 Sprite::size() const {
    return data_ ? data_->size : Vector2{};
}
Vector2 Sprite::pivot() const {
    return data_ ? data_->pivot : Vector2{0.5f, 0.5f};
}
float Sprite::pixelsPerUnit() const {
    return data_ ? data_->pixelsPerUnit : 100;
}
const std::string& Sprite::name() const {
    // An empty sprite still needs a string that outlives the call, since a reference is returned.
    static const std::string none;
    return data_ ? data_->name : none;
}
ShapeStyle Sprite::style() const {
    return data_ ? data_->style : ShapeStyle{};
}
bool Sprite::isVector() const {
    return data_ && !data_->svg.empty();
}

std::optional<Picture> Sprite::Rasterize(int width, int height, std::string* error) const {
    if (!data_ || data_->shape != SpriteShape::Image) {
        Fail(error, "only pictures can be rasterised");
        return std::nullopt;
    }
    // Decoded pictures come back as a copy at their own size; width and height count only for SVG,
    // which is why they are checked after this.
    if (data_->picture) return *data_->picture;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Fail(error, "cannot rasterise at " + std::to_string(width) + "x" + std::to_string(height));
        return std::nullopt;
    }
    SurfacePtr surface = RasterizeSvg(data_->svg, width, height);
    auto picture = surface ? PictureOf(surface.get()) : std::nullopt;
    if (!picture) Fail(error, std::string("cannot rasterise the SVG picture: ") + IMG_GetError());
    return picture;
}

}  // namespace crashlab
