// Sprites drawn into a small headless canvas: where their transforms put them, in which order,
// in the art style's bands, over the sky gradient, and desaturated for slow motion.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/SpriteRenderer.h"

namespace crashlab {
namespace {

using testing::Describe;
using testing::Luminance;
using testing::Near;
using testing::RenderTest;
using testing::ToRgba;

// Each test builds a small scene of sprites, lets Draw run one frame, and compares single pixels
// of the returned picture with the colours expected there. SetUp provides the canvas and the main
// camera first, so a test only adds sprites, or changes the camera it gets from Camera::main().
// Table-driven tests draw every case into the same scene and therefore destroy their sprites at
// the end of each pass. Plain sprites are used where colours must match exactly, and tolerances
// where blending or interpolation rounds.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
// The background MakeCamera clears to by default, so a pixel equal to this was covered by no
// sprite.
const Rgba kBlack{0, 0, 0, 255};

// 100 × 100 pixels showing x and y from -5 to 5: ten pixels per unit, the world origin at the
// canvas centre, canvas pixel (50 + 10x, 50 - 10y) for a world point (x, y).
class SpriteRenderTest : public RenderTest {
  protected:
    void SetUp() override {
        UseCanvas(100, 100);
        MakeCamera({0, 0, -10}, 5);
    }
    // The colour of the pixel at world point (x, y).
    static Rgba AtWorld(const Picture& p, float x, float y) {
        // The cast drops the fraction, and y is subtracted because canvas rows count downwards:
        // (1, 2) reads pixel (60, 30). Keep x below 5 and y above -5, since x = 5 would already
        // ask for column 100 of a canvas that ends at 99.
        return p.At(static_cast<int>(50 + 10 * x), static_cast<int>(50 - 10 * y));
    }
};

TEST_F(SpriteRenderTest, SpriteIsDrawnWhereItsTransformPutsIt) {
    struct Case {
        const char* what;
        Vector3 position;
        float degrees;
        Vector3 scale;
        Sprite sprite;
        std::vector<Vector2> inside, outside;  // world points
    };
    // Plain() takes the outline away, so points close to an edge still have the exact tint.
    const Sprite box = Sprite::Box({2, 2}).Plain();
    // The points lie just either side of the expected edges. Moved to (1, 2), the two-unit box
    // covers x 0 to 2 and y 1 to 3, so (0.2, 1.2) is in and (-0.3, 2) is out. Scaled by (2, 0.5)
    // it reaches 2 units sideways but only 0.5 up, which leaves (0, 0.7) out. The 45° bar also
    // fixes the direction of the turn: a clockwise one would cover (1.5, -1.5) instead of (1.5,
    // 1.5).
    const Case cases[] = {
        {"moved",
         {1, 2, 0},
         0,
         {1, 1, 1},
         box,
         {{1, 2}, {0.2f, 1.2f}, {1.8f, 2.8f}},
         {{-0.3f, 2}, {1, 3.3f}, {0, 0}}},
        {"scaled",
         {0, 0, 0},
         0,
         {2, 0.5f, 1},
         box,
         {{1.8f, 0}, {-1.8f, 0.3f}},
         {{0, 0.7f}, {2.3f, 0}}},
        {"turned 90° anticlockwise",
         {0, 0, 0},
         90,
         {1, 1, 1},
         Sprite::Box({4, 1}).Plain(),
         {{0, 1.8f}, {0, -1.8f}},
         {{1.8f, 0}, {-1.8f, 0}}},
        {"turned 45°",
         {0, 0, 0},
         45,
         {1, 1, 1},
         Sprite::Box({6, 0.6f}).Plain(),
         {{1.5f, 1.5f}, {-1.5f, -1.5f}},
         {{1.5f, -1.5f}, {-1.5f, 1.5f}}},
        {"pivot at the bottom-left corner",
         {-2, -2, 0},
         0,
         {1, 1, 1},
         box.WithPivot({0, 0}),
         {{-1.8f, -1.8f}, {-0.2f, -0.2f}},
         {{-2.3f, -2.3f}, {0.3f, 0.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* r = MakeSprite(c.sprite, kRed, c.position);
        r->transform().SetEulerAngles({0, 0, c.degrees});
        r->transform().SetLocalScale(c.scale);
        const Picture p = Draw();
        for (Vector2 w : c.inside)
            EXPECT_EQ(AtWorld(p, w.x, w.y), ToRgba(kRed)) << "inside at " << w.x << "," << w.y;
        for (Vector2 w : c.outside)
            EXPECT_EQ(AtWorld(p, w.x, w.y), kBlack) << "outside at " << w.x << "," << w.y;
        // A sprite left behind could cover the outside points of the next case.
        Destroy(r->gameObject());
    }
}

TEST_F(SpriteRenderTest, ChildSpritesFollowTheirParentsPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({2, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 2, 1});
    // One unit along the parent's x axis, which points up after the turn, doubled by the scale.
    MakeSprite(Sprite::Box({1, 1}).Plain(), kGreen, {1, 0, 0}, 0, &parent->transform());
    const Picture p = Draw();
    EXPECT_EQ(AtWorld(p, 2, 2), ToRgba(kGreen));
    // The box's own one-unit size is doubled too, so around its centre (2, 2) it covers 1 to 3 on
    // both axes.
    EXPECT_EQ(AtWorld(p, 2.8f, 2.8f), ToRgba(kGreen)) << "the box is two units wide";
    // This is the parent's own position, where the child would be if its local offset were
    // ignored.
    EXPECT_EQ(AtWorld(p, 2, 0), kBlack);
    EXPECT_EQ(AtWorld(p, 4, 0), kBlack) << "not along the world x axis";
}

TEST_F(SpriteRenderTest, FlipMirrorsAboutThePivot) {
    // A right triangle whose right angle is at the bottom-left corner of its box.
    const Sprite wedge = Sprite::Polygon({{0, 0}, {3, 0}, {0, 3}}).Plain();
    struct Case {
        bool flipX, flipY;
        Vector2 filledCorner, emptyCorner;
    };
    // The slanted side runs along x + y = 3, so (0.4, 0.4) is filled while (2.6, 2.6) is empty
    // although it lies in the same 3 × 3 box. A flip changes the sign of the coordinates because
    // the pivot is at the origin; mirroring about the box's centre would keep the wedge at x 0 to
    // 3 and miss (-0.4, 0.4).
    const Case cases[] = {
        {false, false, {0.4f, 0.4f}, {2.6f, 2.6f}},
        {true, false, {-0.4f, 0.4f}, {-2.6f, 2.6f}},
        {false, true, {0.4f, -0.4f}, {2.6f, -2.6f}},
        {true, true, {-0.4f, -0.4f}, {-2.6f, -2.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        SpriteRenderer* r = MakeSprite(wedge, kBlue);
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        const Picture p = Draw();
        EXPECT_EQ(AtWorld(p, c.filledCorner.x, c.filledCorner.y), ToRgba(kBlue));
        EXPECT_EQ(AtWorld(p, c.emptyCorner.x, c.emptyCorner.y), kBlack);
        Destroy(r->gameObject());
    }
}

TEST_F(SpriteRenderTest, SortingDecidesWhichOverlappingSpriteIsOnTop) {
    // The defaults make {} mean equal keys, which leaves the hierarchy to decide.
    struct Keys {
        int layer = 0, order = 0;
        float z = 0;
    };
    struct Case {
        const char* what;
        Keys red, blue;  // red is created first
        Color onTop;
    };
    // The cases step through the keys by priority: layer, order, depth, then place in the
    // hierarchy. The camera stands at z = -10 looking along +z, so a smaller z is nearer: -1 is 9
    // units away and 2 is 12.
    const Case cases[] = {
        {"higher order on top", {0, 5}, {0, 1}, kRed},
        {"higher order on top, created later", {0, 1}, {0, 5}, kBlue},
        {"sorting layer before order", {1, -10}, {0, 10}, kRed},
        {"nearer the camera on top at equal keys", {0, 0, -1}, {0, 0, 2}, kRed},
        {"farther away below even when created later", {0, 0, 3}, {0, 0, 4}, kRed},
        {"later in the hierarchy on top at equal keys and depth", {}, {}, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* red = MakeSprite(Sprite::Box({4, 4}).Plain(), kRed, {0, 0, c.red.z});
        red->sortingLayer = c.red.layer;
        red->sortingOrder = c.red.order;
        SpriteRenderer* blue = MakeSprite(Sprite::Box({4, 4}).Plain(), kBlue, {0, 0, c.blue.z});
        blue->sortingLayer = c.blue.layer;
        blue->sortingOrder = c.blue.order;
        EXPECT_EQ(AtWorld(Draw(), 0, 0), ToRgba(c.onTop));
        Destroy(red->gameObject());
        Destroy(blue->gameObject());
    }
}

TEST_F(SpriteRenderTest, HiddenRenderersDrawNothing) {
    // The five sprites stand three units apart and are two units wide, so none can hide or stand
    // in for another at its centre.
    SpriteRenderer* disabled = MakeSprite(Sprite::Box({2, 2}).Plain(), kRed, {-3, 0});
    disabled->SetEnabled(false);
    SpriteRenderer* inactive = MakeSprite(Sprite::Box({2, 2}).Plain(), kRed, {0, 0});
    inactive->gameObject()->SetActive(false);
    SpriteRenderer* clear = MakeSprite(Sprite::Box({2, 2}).Plain(), {1, 0, 0, 0}, {3, 0});
    SpriteRenderer* culled = MakeSprite(Sprite::Box({2, 2}).Plain(), kRed, {0, 3});
    culled->gameObject()->layer = 8;
    // Only bit 8 is cleared, so this mask hides the layer 8 sprite and cannot be the reason the
    // others are missing.
    Camera::main()->cullingMask = ~(1 << 8);
    SpriteRenderer* empty = MakeSprite(Sprite(), kRed, {0, -3});
    const Picture p = Draw();
    for (SpriteRenderer* r : {disabled, inactive, clear, culled, empty}) {
        const Vector3 at = r->transform().position();
        EXPECT_EQ(AtWorld(p, at.x, at.y), kBlack) << r->name();
    }
}

TEST_F(SpriteRenderTest, HalfTransparentSpriteBlendsOverWhatIsBehind) {
    MakeSprite(Sprite::Box({4, 4}).Plain(), kBlue, {}, 0);
    MakeSprite(Sprite::Box({4, 4}).Plain(), {1, 0, 0, 0.5f}, {}, 1);
    // Half of red is 127.5 and the other half of the blue shows through, so both channels end near
    // 128.
    const Rgba mixed = AtWorld(Draw(), 0, 0);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
}

TEST_F(SpriteRenderTest, ShapesHaveADarkOutlineAShadeBandAndAHighlightBand) {
    // At the 720-row reference size, where the outline is 2.5 pixels wide: 72 pixels per unit,
    // the 6 × 6 unit box 432 pixels across.
    UseCanvas(720, 720);
    // Its luminance is about 195, which puts the limits below at roughly 210 for the highlight,
    // 185 for the shade and 137 for the outline.
    const Color fill = Color::FromRGBA8(0xF2, 0xC1, 0x4E);
    SpriteRenderer* r = MakeSprite(Sprite::Box({6, 6}), fill);
    // Hides the fixture's AtWorld, whose factors hold only for the 100-pixel canvas. The camera
    // still shows 10 units, now over 720 pixels.
    auto AtWorld = [](const Picture& p, float x, float y) {
        return p.At(static_cast<int>(360 + 72 * x), static_cast<int>(360 - 72 * y));
    };
    // The bands belong to the sprite and not to the screen: at 180° the highlight is looked for
    // below the centre and the shade above it.
    for (float degrees : {0.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        r->transform().SetEulerAngles({0, 0, degrees});
        const Picture p = Draw();
        // Heights in the sprite's own frame, from its bottom (-3) to its top (3).
        const float up = degrees == 0 ? 1.0f : -1.0f;
        const Rgba middle = AtWorld(p, 0, 0);
        const Rgba highlight = AtWorld(p, 0, up * 1.4f);
        const Rgba shade = AtWorld(p, 0, up * -2.4f);
        // The box's left edge is at column 360 - 216 = 144, and 1.5 pixels further in reads column
        // 145, within the outline. The box is symmetric, so the same point serves both angles.
        const Rgba edge = AtWorld(p, -3 + 1.5f / 72, 0);
        EXPECT_TRUE(Near(middle, ToRgba(fill)))
            << "the fill keeps the colour: " << Describe(middle);
        EXPECT_GT(Luminance(highlight), Luminance(middle) + 15) << Describe(highlight);
        EXPECT_LT(Luminance(shade), Luminance(middle) - 10) << Describe(shade);
        EXPECT_LT(Luminance(edge), Luminance(middle) * 0.7f) << "outline " << Describe(edge);
        EXPECT_GT(Luminance(edge), 20) << "never pure black";
        EXPECT_GT(edge.r, edge.b) << "a darker shade of the fill, not grey";
    }
}

TEST_F(SpriteRenderTest, ImageSpriteShowsItsPixelsTheRightWayRound) {
    // 20 × 10 pixels at 10 pixels per unit: 2 × 1 units, red on the left, green on the right.
    Picture picture{20, 10, std::vector<Rgba>(200, ToRgba(kRed))};
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) picture.pixels[y * 20 + x] = ToRgba(kGreen);
    picture.pixels[0] = ToRgba(kBlue);  // top-left corner
    // Ten pixels per unit is also the canvas's scale, so picture pixels and canvas pixels match
    // one to one and can be compared exactly.
    const Sprite sprite = Sprite::FromPicture(picture, 10);
    EXPECT_EQ(sprite.size(), (Vector2{2, 1}));
    SpriteRenderer* r = MakeSprite(sprite, Color::white());
    Picture p = Draw();
    EXPECT_EQ(AtWorld(p, -0.5f, 0), ToRgba(kRed));
    EXPECT_EQ(AtWorld(p, 0.5f, 0), ToRgba(kGreen));
    // Centred on the origin, the 2 × 1 unit sprite starts one unit left and half a unit up, at
    // pixel (50 - 10, 50 - 5).
    EXPECT_EQ(p.At(40, 45), ToRgba(kBlue)) << "top-left pixel at the top-left";
    r->flipX = true;
    p = Draw();
    EXPECT_EQ(AtWorld(p, -0.5f, 0), ToRgba(kGreen));
    EXPECT_EQ(AtWorld(p, 0.5f, 0), ToRgba(kRed));
    // The tint multiplies the picture.
    r->color = {1, 0.5f, 1, 1};
    p = Draw();
    // The flip is still on, so green is on the left and is halved to 128, while the red on the
    // right has no green to lose.
    EXPECT_TRUE(Near(AtWorld(p, -0.5f, 0), {0, 128, 0, 255})) << Describe(AtWorld(p, -0.5f, 0));
    EXPECT_TRUE(Near(AtWorld(p, 0.5f, 0), {255, 0, 0, 255})) << Describe(AtWorld(p, 0.5f, 0));
}

TEST_F(SpriteRenderTest, BackgroundGradientFillsTheViewBehindEverything) {
    const Color top = Color::FromRGBA8(0x3B, 0x2E, 0x5A),
                bottom = Color::FromRGBA8(0xE8, 0x6F, 0x6F);
    GameObject* sky = GameObject::Create("Sky");
    sky->transform().SetPosition({40, 40, -5});  // its position does not matter
    auto* gradient = sky->AddComponent<BackgroundGradient>();
    gradient->gradientTop = top;
    gradient->gradientBot = bottom;
    // By sorting order alone the sky at 100 would cover the sprite at -100.
    gradient->sortingOrder = 100;
    MakeSprite(Sprite::Box({2, 2}).Plain(), kGreen, {}, -100);
    const Picture p = Draw();
    // Equal colours at the left, middle and right show that the gradient spans the full width and
    // changes only with height. The tolerance is needed because a row's centre lies half a pixel
    // inside the view, where the blend has already begun.
    for (int x : {0, 50, 99}) {
        EXPECT_TRUE(Near(p.At(x, 0), ToRgba(top), 2)) << x << " " << Describe(p.At(x, 0));
        EXPECT_TRUE(Near(p.At(x, 99), ToRgba(bottom), 3)) << x << " " << Describe(p.At(x, 99));
    }
    const Rgba middle = p.At(10, 50);
    EXPECT_TRUE(Near(middle, ToRgba(Color::Lerp(top, bottom, 0.5f)), 3)) << Describe(middle);
    EXPECT_EQ(p.At(50, 50), ToRgba(kGreen)) << "sprites draw over the sky whatever their order";
}

// Paints the canvas's top-left 10 × 10 pixels, away from the test's sprite, and counts its calls
// so that a test can tell when it is no longer drawn.
class CountingOverlay : public RenderOverlay {
  public:
    Color color;
    int calls = 0;
    void DrawOverlay(Canvas& canvas) override {
        ++calls;
        canvas.FillRect({0, 0, 10, 10}, color);
    }
};

TEST_F(SpriteRenderTest, SlowMotionDesaturatesTheWorldButNotTheOverlays) {
    MakeSprite(Sprite::Box({4, 4}).Plain(), kRed);
    CountingOverlay overlay;
    overlay.color = kBlue;
    // The overlay is a local registered by address, so it has to be removed before the test
    // returns.
    render.AddOverlay(&overlay);
    render.SetSaturation(0);
    Picture p = Draw();
    const Rgba grey = AtWorld(p, 0, 0);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // Pure red has a luminance of 0.2126 × 255, about 54.
    EXPECT_NEAR(grey.r, 54, 2) << "the red's luminance";
    EXPECT_EQ(p.At(5, 5), ToRgba(kBlue)) << "the interface keeps its colours";
    render.SetSaturation(0.8f);
    // At 0.8 a fifth of the grey is mixed in: red is about 0.8 × 255 + 0.2 × 54 = 215, and green
    // about 0.2 × 54 = 11.
    const Rgba slight = AtWorld(Draw(), 0, 0);
    EXPECT_GT(slight.r, 200);
    EXPECT_GT(slight.g, 5);
    EXPECT_LT(slight.g, 30);
    render.SetSaturation(1);
    EXPECT_EQ(AtWorld(Draw(), 0, 0), ToRgba(kRed));
    render.RemoveOverlay(&overlay);
    // Taken after the removal, so one more frame must leave the count unchanged.
    const int calls = overlay.calls;
    Draw();
    EXPECT_EQ(overlay.calls, calls);
}

TEST_F(SpriteRenderTest, CamerasDrawInDepthOrderAndDepthOnlyCamerasKeepWhatIsBelow) {
    // Fetched before MakeCamera adds a second camera with the same tag.
    Camera* world = Camera::main();
    world->backgroundColor = kBlue;
    world->cullingMask = 1 << 0;
    Camera* effects = MakeCamera({0, 0, -10}, 10);
    effects->depth = 1;
    // Clearing only depth keeps the blue already drawn by the first camera, which comes earlier
    // because of its lower depth.
    effects->clearFlags = CameraClearFlags::Depth;
    effects->cullingMask = 1 << 5;
    SpriteRenderer* onTop = MakeSprite(Sprite::Box({2, 2}).Plain(), kGreen);
    onTop->gameObject()->layer = 5;
    const Picture p = Draw();
    EXPECT_EQ(p.At(5, 5), ToRgba(kBlue)) << "the first camera's background stays";
    EXPECT_EQ(p.At(50, 50), ToRgba(kGreen));
    // The second camera shows 20 units across: the two-unit box is 10 pixels wide.
    EXPECT_EQ(p.At(53, 50), ToRgba(kGreen));
    // At five pixels per unit the box covers 45 to 55. The first camera would have drawn it from
    // 40 to 60, so blue here and at row 42 shows that only the second camera drew it.
    EXPECT_EQ(p.At(57, 50), ToRgba(kBlue));
    EXPECT_EQ(p.At(50, 42), ToRgba(kBlue));
}

}  // namespace
}  // namespace crashlab
