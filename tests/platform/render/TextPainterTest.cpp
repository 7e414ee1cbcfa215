// Text: measuring without a window, and drawing exactly where it measures.
#include "platform/render/TextPainter.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderOverlay.h"

namespace crashlab {
namespace {

// Checks text sizes first by measuring alone, with no fixture or canvas, and then against pixels
// that were really drawn. For drawing, a test registers a TextOverlay, which passes its public
// fields to the canvas each time it is called, so changing a field between frames changes the next
// picture. These tests create no camera and no sprites, so whatever is not black in the picture is
// text.
TEST(TextPainterTest, MeasuresWithoutAnyWindowOrCanvas) {
    std::string error;
    ASSERT_TRUE(TextPainter::Available(&error)) << error;
    const Vector2 hello = TextPainter::Measure("Hello", 20);
    EXPECT_GT(hello.x, 30);
    EXPECT_LT(hello.x, 80);
    EXPECT_FLOAT_EQ(hello.y, TextPainter::LineHeight(20));
    EXPECT_GT(TextPainter::LineHeight(20), 20) << "a line is taller than the em size";
    EXPECT_GT(TextPainter::Ascent(20), 10);
    EXPECT_LT(TextPainter::Ascent(20), TextPainter::LineHeight(20));
}

TEST(TextPainterTest, SizesGrowWithTextFontSizeAndWeight) {
    const float hello = TextPainter::Measure("Hello", 20).x;
    EXPECT_GT(TextPainter::Measure("Hello, world", 20).x, hello * 1.8f);
    const float twice = TextPainter::Measure("Hello", 40).x;
    // Widths need not double exactly: any ratio from 1.8 to 2.2 passes.
    EXPECT_NEAR(twice / hello, 2, 0.2f) << "twice the size is about twice as wide";
    EXPECT_GT(TextPainter::Measure("Hello", 20, true).x, hello) << "bold is wider";
    // Lines: the widest sets the width, each adds a line height; an empty text is one empty line.
    const Vector2 two = TextPainter::Measure("Hello\nHello, world", 20);
    EXPECT_FLOAT_EQ(two.x, TextPainter::Measure("Hello, world", 20).x);
    EXPECT_FLOAT_EQ(two.y, 2 * TextPainter::LineHeight(20));
    // An empty label still takes up one line's height, so a layout can rely on the height without
    // a special case.
    EXPECT_EQ(TextPainter::Measure("", 20), (Vector2{0, TextPainter::LineHeight(20)}));
    // Cyrillic and Vietnamese come from the same face.
    EXPECT_GT(TextPainter::Measure("Привет", 20).x, 30);
    EXPECT_GT(TextPainter::Measure("Tiếng Việt", 20).x, 50);
}

class TextOverlay : public RenderOverlay {
  public:
    std::string text;
    Vector2 at;
    float size = 24;
    bool bold = false;
    Color color = Color::white();
    void DrawOverlay(Canvas& canvas) override { canvas.DrawText(text, at, size, bold, color); }
};

class TextDrawTest : public testing::RenderTest {};

TEST_F(TextDrawTest, DrawnTextStaysInsideItsMeasuredBoxInItsColour) {
    UseCanvas(300, 120);
    TextOverlay overlay;
    overlay.text = "Crash Lab 123\nÜber Привет";
    overlay.at = {20, 15};
    overlay.color = Color::FromRGBA8(0xE3, 0x71, 0x15);
    render.AddOverlay(&overlay);
    const Picture p = Draw();
    render.RemoveOverlay(&overlay);

    const Vector2 box = TextPainter::Measure(overlay.text, overlay.size);
    int inked = 0, strongest = 0;
    Rgba strongestColour{};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgba c = p.At(x, y);
            // The background is black, so the sum is 0 where nothing was drawn and even a faint
            // glyph edge counts as ink.
            const int ink = c.r + c.g + c.b;
            if (ink == 0) continue;
            // The box starts at the overlay's position, which is therefore the text's top-left
            // corner and not its baseline.
            const bool inside = x >= 20 && x < 20 + box.x && y >= 15 && y < 15 + box.y;
            ASSERT_TRUE(inside) << "ink outside the measured box at " << x << "," << y;
            ++inked;
            // Edge pixels are mixed with the black background, so the brightest pixel is the one
            // to show the text's full colour.
            if (ink > strongest) {
                strongest = ink;
                strongestColour = c;
            }
        }
    }
    // Without a minimum, a blank picture would pass the box check, having no ink to be outside.
    EXPECT_GT(inked, 400);
    EXPECT_TRUE(testing::Near(strongestColour, {0xE3, 0x71, 0x15, 255}, 3))
        << testing::Describe(strongestColour);
}

TEST_F(TextDrawTest, RepeatedLabelsReuseTheirPicture) {
    UseCanvas(200, 60);
    TextOverlay overlay;
    overlay.text = "Score 100";
    overlay.at = {5, 5};
    render.AddOverlay(&overlay);
    const Picture first = Draw();
    // Only the colour changes between the three draws; text, size and position stay the same.
    overlay.color = Color::FromRGBA8(0x32, 0xBB, 0x8F);
    const Picture green = Draw();
    overlay.color = Color::white();
    const Picture again = Draw();
    render.RemoveOverlay(&overlay);
    // Returning to white after green also shows that the previous draw's colour does not linger.
    EXPECT_TRUE(first == again) << "the same label draws the same pixels every frame";
    EXPECT_FALSE(first == green) << "the colour comes with each draw, not with the picture";
}

}  // namespace
}  // namespace crashlab
