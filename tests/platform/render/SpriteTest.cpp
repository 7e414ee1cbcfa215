// Sprites as data: shapes, pictures from PNG bytes and SVG files from the content folder,
// rasterised at the size asked for.
#include "platform/render/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/ScratchDir.h"
#include "platform/core/Log.h"
#include "platform/render/PngCodec.h"

namespace crashlab {
namespace {

TEST(SpriteTest, FromPngIsCentredAtAHundredPixelsPerUnit) {
    Picture picture{40, 20, std::vector<Rgba>(800, Rgba{10, 20, 30, 255})};
    auto png = EncodePng(picture);
    ASSERT_TRUE(png);
    auto sprite = Sprite::FromPng(*png);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->shape(), SpriteShape::Image);
    EXPECT_EQ(sprite->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
    EXPECT_FLOAT_EQ(sprite->size().x, 0.4f);
    EXPECT_FLOAT_EQ(sprite->size().y, 0.2f);
    EXPECT_FALSE(sprite->isVector());
    auto back = sprite->Rasterize(999, 999);
    ASSERT_TRUE(back) << "a PNG picture comes back at its own size";
    EXPECT_TRUE(*back == picture);

    std::string error;
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    EXPECT_FALSE(Sprite::FromPng(junk, &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
}

TEST(SpriteTest, ContentSvgRasterisesSharplyAtEachSizeAskedFor) {
    auto gear = Sprite::Load("sprites/effects/gear.svg", 60);
    ASSERT_TRUE(gear);
    EXPECT_TRUE(gear->isVector());
    EXPECT_EQ(gear->name(), "gear");
    // 120 × 120 pixels in the file at 60 pixels per unit.
    EXPECT_FLOAT_EQ(gear->size().x, 2);
    EXPECT_FLOAT_EQ(gear->size().y, 2);
    for (int size : {32, 256}) {
        SCOPED_TRACE(size);
        std::string error;
        auto picture = gear->Rasterize(size, size, &error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, size);
        EXPECT_EQ(picture->height, size);
        EXPECT_EQ(picture->At(0, 0).a, 0) << "outside the gear stays transparent";
        // The axle hole at the centre is the outline's dark grey #4A4F57.
        const Rgba centre = picture->At(size / 2, size / 2);
        EXPECT_EQ(centre.a, 255);
        EXPECT_NEAR(centre.r, 0x4A, 6);
        EXPECT_NEAR(centre.g, 0x4F, 6);
        EXPECT_NEAR(centre.b, 0x57, 6);
        // Just inside the rim of teeth (0.4 of the radius out) lies the steel body.
        const Rgba body = picture->At(size / 2, size / 2 + size * 2 / 10 + 1);
        EXPECT_GT(body.r, 0x60) << "body " << int(body.r);
    }
}

TEST(SpriteTest, SvgSizeComesFromTheRootElement) {
    // Sizes in pixels at 96 per inch, rounded up to whole pixels; a dimension the root leaves
    // out (or gives as a percentage) comes from the view box.
    struct Case {
        const char* attributes;
        float width, height;
    };
    const Case cases[] = {
        {R"(width="50" height="20")", 50, 20},
        {R"(width="50.2" height="20.5")", 51, 21},
        {R"(viewBox="0 0 64 32")", 64, 32},
        {R"(viewBox="-10,-10 64.5,33")", 65, 33},
        {R"(width="72pt" height="0.5in")", 96, 48},
        {R"(width="120px" height="3cm" viewBox="0 0 9 9")", 120, 114},
        {R"(width="6pc" height="12.7mm")", 96, 48},
        {R"(width="40" viewBox="0 0 80 60")", 40, 60},
        {"width='30' height='14'", 30, 14},
        {R"(width="50%" height="50%" viewBox="0 0 200 100")", 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string svg = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") +
                                c.attributes +
                                R"(><rect width="4" height="4" fill="#AB2227"/></svg>)";
        std::string error;
        auto sprite = Sprite::FromSvg(svg, 10, &error);
        ASSERT_TRUE(sprite) << error;
        EXPECT_NEAR(sprite->size().x * 10, c.width, 1e-3f);
        EXPECT_NEAR(sprite->size().y * 10, c.height, 1e-3f);
    }
}

TEST(SpriteTest, UnusableFilesAreLoggedAndGiveNoSprite) {
    testing::ScratchDir dir;
    const auto write = [&](const char* name, std::string_view text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    };
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "missing.svg", "missing.svg"},
        {write("words.svg", "not a picture at all"), "SVG"},
        {write("empty.svg", "<svg xmlns='http://www.w3.org/2000/svg'></svg>"), "SVG"},
        {write("picture.png", "not really"), "not a PNG"},
        {write("picture.gif", "GIF89a"), ".svg or .png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        LogCapture log;
        EXPECT_FALSE(Sprite::Load(c.file));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST(SpriteTest, PolygonsAreConvexAroundTheirPivot) {
    // A concave arrow: its notch is filled by the hull.
    const Sprite arrow = Sprite::Polygon({{-1, -1}, {0, -0.2f}, {1, -1}, {0, 2}});
    ASSERT_FALSE(arrow.empty());
    EXPECT_EQ(arrow.data()->points.size(), 3u);
    EXPECT_FLOAT_EQ(arrow.size().x, 2);
    EXPECT_FLOAT_EQ(arrow.size().y, 3);
    EXPECT_FLOAT_EQ(arrow.pivot().x, 0.5f);
    EXPECT_NEAR(arrow.pivot().y, 1.0f / 3, 1e-6f);
    EXPECT_TRUE(Sprite::Polygon({{0, 0}, {1, 1}, {2, 2}}).empty()) << "a line is no shape";
    EXPECT_TRUE(Sprite::Polygon({{0, 0}, {0, 0}, {1, 0}}).empty());
    // Moving the pivot moves the points with it, so the shape stays where it was in its box.
    const Sprite corner = arrow.WithPivot({0, 0});
    EXPECT_EQ(corner.data()->points[0], (Vector2{0, 0}));
}

TEST(SpriteTest, CopiesShareTheirPictureAndVariantsAreNew) {
    const Sprite box = Sprite::Box({2, 1});
    const Sprite copy = box;
    EXPECT_EQ(copy, box);
    const Sprite plain = box.Plain();
    EXPECT_NE(plain, box);
    EXPECT_FALSE(plain.style().outline);
    EXPECT_TRUE(box.style().outline) << "the original keeps its style";
    EXPECT_EQ(Sprite().shape(), SpriteShape::Box);
    EXPECT_TRUE(Sprite().empty());
    EXPECT_FALSE(Sprite().Rasterize(4, 4));
}

}  // namespace
}  // namespace crashlab
