/*
 * Draws small UI scenes into an off-screen canvas and judges them by the colour of single pixels.
 * A test first picks a canvas size, then builds widgets, draws a picture and samples it at UI
 * points that the root converts to pixels. Expected colours are opaque because the world behind
 * the UI is black. The last test stands apart from the fixture: it builds its own engine to check
 * that process-wide text and sprite bindings end with it.
 */
#include "platform/ui/UIRenderPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISpriteAtlas.h"
#include "platform/ui/UITextMetrics.h"
#include "platform/ui/UITexture.h"

namespace crashlab::testing {
namespace {

// Clamps and rounds each channel to a byte, so 0.5 becomes lround(127.5) = 128. Alpha is fixed at
// 255, whatever the colour's own alpha is.
Rgba Byte(Color c) {
    auto ch = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    // Alpha is left out of the comparison. The tolerance of 3 steps per channel absorbs rounding
    // in blending and filtering.
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // The channels are bytes, which a stream would print as characters; the casts make them
    // numbers.
    return ::testing::AssertionFailure()
           << "(" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ") vs ("
           << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ")";
}

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// The UI drawn over a black world into an off-screen canvas.
class UIRender : public RenderTest {
  protected:
    UIRoot* root = nullptr;

    // Sets the canvas and the input module's screen size together. The root follows the latter, so
    // changing the canvas alone would lay the UI out for a different screen than the one drawn.
    void Use(int width, int height) {
        UseCanvas(width, height);
        Input::SetScreenSize(width, height);
    }
    void SetUp() override {
        MakeCamera();
        root = GameObject::Create("UI")->AddComponent<UIRoot>();
    }
    // The position is relative to the parent, which is the root itself when none is given.
    UISprite* Box(const char* name, Vector2 at, Vector2 size, Color color,
                  Transform* parent = nullptr) {
        auto* s = GameObject::Create(name, parent ? parent : &root->transform())
                      ->AddComponent<UISprite>();
        s->SetSize(size.x, size.y);
        s->transform().SetLocalPosition(at);
        s->color = color;
        return s;
    }
    // A pixel at a UI point.
    Rgba At(const Picture& p, Vector2 ui) {
        // The conversion uses the root's present size and scale, so the picture must have been
        // drawn at that same size.
        Vector2 s = root->UIToScreen(ui);
        return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

TEST_F(UIRender, PanelsDrawByDepthAtEveryScreenSize) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2520, 1080}}) {
        Use(w, h);
        auto* low = Box("Low", {0, 0}, {400, 300}, kRed);
        // Low covers x -200..200 and High covers 0..200, so the sample point {150, 0} lies in both
        // and shows whichever is drawn last.
        auto* high = Box("High", {100, 0}, {200, 100}, kGreen);
        low->depth = 2;  // above High despite coming first...
        high->depth = 1;
        auto* corner = Box("Corner", {}, {100, 100}, kBlue);
        corner->Place(UIAnchor::TopRight, {-10, -10});
        Picture p = Draw();
        ASSERT_EQ(p.width, w);
        EXPECT_TRUE(Near(At(p, {150, 0}), Byte(kRed))) << w;
        high->depth = 3;  // ...until its depth is higher
        p = Draw();
        EXPECT_TRUE(Near(At(p, {150, 0}), Byte(kGreen))) << w;
        // The corner box sits 10 units in from the top-right corner of the real screen.
        const float s = root->scale();
        // The box spans 10 to 110 units from the right and top edges. 60 units in is its centre,
        // and 5 units in falls into the gap beside it.
        EXPECT_TRUE(Near(p.At(static_cast<int>(w - 60 * s), static_cast<int>(60 * s)), Byte(kBlue)))
            << w;
        EXPECT_TRUE(
            Near(p.At(static_cast<int>(w - 5 * s), static_cast<int>(5 * s)), Rgba{0, 0, 0, 255}))
            << w;
        // Clears the widgets before the next size, since the root lives on through the loop.
        for (UISprite* b : {low, high, corner}) Destroy(b->gameObject());
    }
}

TEST_F(UIRender, AlphaFadesTheSubtreeAndScrollViewsClip) {
    Use(1280, 720);
    auto* panel = Box("Panel", {0, 0}, {400, 400}, Color::white());
    panel->alpha = 0.5f;
    Picture p = Draw();
    // White at half alpha over black gives 127.5, rounded to 128.
    EXPECT_TRUE(Near(At(p, {0, 0}), {128, 128, 128, 255}));

    panel->alpha = 1;
    // A clear colour hides the panel's own picture without hiding its children, as colour is not
    // passed down. Setting alpha to zero instead would take the red box away too.
    panel->color = Color::clear();
    panel->gameObject()->AddComponent<UIScrollView>();
    // Reaches from y 50 to 250 while the view ends at 200, so without clipping the sample at 220
    // would be red.
    auto* inside = Box("Inside", {0, 150}, {100, 200}, kRed, &panel->transform());
    (void)inside;
    p = Draw();
    EXPECT_TRUE(Near(At(p, {0, 180}), Byte(kRed)));
    EXPECT_TRUE(Near(At(p, {0, 220}), {0, 0, 0, 255}));  // beyond the view's top edge at 200
}

TEST_F(UIRender, RuntimePicturesDrawTinted) {
    Use(1280, 720);
    auto* thumb = GameObject::Create("Thumb", &root->transform())->AddComponent<UITexture>();
    // White pixels leave the tint unchanged when multiplied, so the result is exactly the widget's
    // colour.
    Picture white{8, 8, std::vector<Rgba>(64, Rgba{255, 255, 255, 255})};
    thumb->texture = Sprite::FromPicture(white);
    thumb->SetSize(200, 100);
    thumb->color = kBlue;
    Picture p = Draw();
    // The 8 by 8 picture is stretched over 200 by 100 units, reaching x 100 and y 50. One sample
    // sits just inside a corner, the next just past the right edge.
    EXPECT_TRUE(Near(At(p, {90, 40}), Byte(kBlue)));
    EXPECT_TRUE(Near(At(p, {110, 0}), {0, 0, 0, 255}));
}

TEST_F(UIRender, FilledBarsAndLabelsDraw) {
    Use(1280, 720);
    auto* bar = GameObject::Create("Power", &root->transform())->AddComponent<UIFilledSprite>();
    bar->SetSize(400, 40);
    bar->color = kGreen;
    // A quarter of 400 units filled from the left covers x -200..-100, so -150 is green and 50
    // stays empty.
    bar->SetFillAmount(0.25f);
    auto* label = GameObject::Create("Score", &root->transform())->AddComponent<UILabel>();
    label->SetSize(600, 80);
    label->transform().SetLocalPosition({0, 200, 0});
    label->SetFontSize(48);
    label->color = Color::white();
    label->SetText("[FF0000]HHHH[-]HHHH");
    Picture p = Draw();
    EXPECT_TRUE(Near(At(p, {-150, 0}), Byte(kGreen)));
    EXPECT_TRUE(Near(At(p, {50, 0}), {0, 0, 0, 255}));
    // Some red and some white pixels on the label's line.
    int red = 0, white = 0;
    // The label is centred at y 200, which is pixel row 360 - 200 = 160, and its 600 units span
    // columns 340 to 940.
    for (int x = 340; x < 940; ++x)
        for (int y = 130; y < 190; ++y) {
            Rgba c = p.At(x, y);
            // Dim pixels on glyph edges count for neither colour. The limit of 50 asks for a
            // visible amount of each and does not depend on exact glyph shapes.
            if (c.r > 200 && c.g < 60) ++red;
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
}

}  // namespace
}  // namespace crashlab::testing

namespace crashlab::testing {
namespace {

TEST(UIRenderBindings, TheEnginesEndUnbindsWhatItsPassBound) {
    // The bindings are static, so a leftover from an earlier test would show here instead of being
    // blamed on this engine.
    ASSERT_TRUE(UITextMeasure::UsingFixedMetrics());
    ASSERT_EQ(UISprites::Atlas(), nullptr);
    {
        // Locals are destroyed in reverse order: the render system goes before the engine, and the
        // clock outlives both.
        TestClock clock;
        Engine engine(&clock);
        RenderSystem render(engine);
        ASSERT_TRUE(render.UseHeadlessCanvas(320, 180));
        GameObject::Create("UI")->AddComponent<UIRoot>();
        clock.Advance(1.0 / 60);
        engine.Tick();
        EXPECT_NE(engine.FindSystem<UIRenderPass>(), nullptr);
        EXPECT_NE(UISprites::Atlas(), nullptr);
        // Real metrics are bound just where text can be painted; otherwise the fixed ones stay in
        // use.
        EXPECT_EQ(UITextMeasure::UsingFixedMetrics(), !TextPainter::Available());
    }
    EXPECT_TRUE(UITextMeasure::UsingFixedMetrics());
    EXPECT_EQ(UISprites::Atlas(), nullptr);
}

}  // namespace
}  // namespace crashlab::testing
