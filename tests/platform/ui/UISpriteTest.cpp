/*
 * Checks how sprites take their size, look and fill shape. The fixture installs an atlas with
 * fixed native sizes before each test, and sizing calls are then judged by the width and height
 * they leave on the widget. Fill tests set a direction and an amount, call FillPolygon again after
 * each change, and examine the returned vertices. PolygonArea turns such an outline into an area
 * that can be compared with the expected share.
 */
#include "platform/ui/UISprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UISpriteAtlas.h"
#include "platform/ui/UITexture.h"

namespace crashlab::testing {
namespace {

class SpriteFixture : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        auto atlas = std::make_shared<UIFixedSpriteAtlas>();
        atlas->sizes["doll3"] = {200, 300};
        atlas->sizes["vehicle1"] = {400, 100};
        atlas->sizes["icon"] = {60, 40};
        UISprites::SetAtlas(atlas);
    }
    // The atlas is set through a static call and does not belong to the fixture object, so it has
    // to be taken out again or it would carry over into later tests.
    void TearDown() override { UISprites::SetAtlas(nullptr); }
};

// One scale serves both sides: the smallest of maxW / width, maxH / height and 1, where a limit of
// 0 is left out. For doll3 in 90 x 150 that is min(90 / 200, 150 / 300) = 0.45, giving 90 x 135.
// For the icon both ratios are above 1, so it stays at 60 x 40.
TEST_F(SpriteFixture, ScaledDownToFitKeepsProportionsAndNeverEnlarges) {
    struct Case {
        const char* sprite;
        float maxW, maxH;
        Vector2 size;
    } cases[] = {
        {"doll3", 90, 150, {90, 135}},    // width limits
        {"doll3", 120, 120, {80, 120}},   // height limits
        {"vehicle1", 120, 0, {120, 30}},  // width only
        {"vehicle1", 0, 50, {200, 50}},   // height only
        {"icon", 120, 120, {60, 40}},     // already small: unchanged
    };
    for (const Case& c : cases) {
        auto* s = Add<UISprite>(c.sprite);
        s->spriteName = c.sprite;
        ASSERT_TRUE(s->ScaleToFit(c.maxW, c.maxH)) << c.sprite;
        EXPECT_NEAR(s->width, c.size.x, 1e-3f) << c.sprite << " " << c.maxW << "x" << c.maxH;
        EXPECT_NEAR(s->height, c.size.y, 1e-3f) << c.sprite << " " << c.maxW << "x" << c.maxH;
    }
}

TEST_F(SpriteFixture, UnknownSpritesKeepTheirSize) {
    auto* s = Add<UISprite>("Missing");
    s->spriteName = "prop99";
    s->SetSize(10, 20);
    EXPECT_FALSE(s->nativeSize());
    EXPECT_FALSE(s->MakePixelPerfect());
    EXPECT_FALSE(s->ScaleToFit(5, 5));
    // All three calls failed, and none of them may have touched the size on the way. The same
    // widget then sizes itself normally once its name is in the atlas.
    EXPECT_EQ(s->size(), Vector2(10, 20));
    s->spriteName = "icon";
    EXPECT_TRUE(s->MakePixelPerfect());
    EXPECT_EQ(s->size(), Vector2(60, 40));
}

TEST_F(SpriteFixture, RuntimePicturesFitLikeAtlasSprites) {
    auto* thumb = Add<UITexture>("Thumbnail");
    EXPECT_FALSE(thumb->MakePixelPerfect());
    // The pixel list needs width x height entries to match the picture's stated size.
    Picture picture{400, 300, std::vector<Rgba>(400 * 300, Rgba{255, 0, 0, 255})};
    thumb->texture = Sprite::FromPicture(picture);
    ASSERT_TRUE(thumb->MakePixelPerfect());
    EXPECT_EQ(thumb->size(), Vector2(400, 300));
    ASSERT_TRUE(thumb->ScaleToFit(90, 90));
    EXPECT_NEAR(thumb->width, 90, 1e-3f);
    // The width limits here: 90 / 400 = 0.225, and 300 x 0.225 = 67.5.
    EXPECT_NEAR(thumb->height, 67.5f, 1e-3f);
}

TEST(UISpriteNames, OnlyPlainFileStemsAreSpriteNames) {
    for (const char* ok : {"btn_xanh", "bt_no collect", "doll12", "kit-3", "a.b"})
        EXPECT_TRUE(UISprites::IsValidName(ok)) << ok;
    // Separators, a leading dot, control characters and the empty name are refused, while a dot or
    // a space inside a name is accepted.
    for (const char* bad : {"", "../secret", "ui/btn", ".hidden", "a\\b", "x\n"})
        EXPECT_FALSE(UISprites::IsValidName(bad)) << bad;
}

// Shoelace formula: sums the cross products of neighbouring corners, with the modulo joining the
// last corner to the first. The absolute value makes the result the same for clockwise and
// counter-clockwise outlines, which matters because invert can turn the sweep around. An empty
// list gives 0.
float PolygonArea(const std::vector<UIFillVertex>& v) {
    float a = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector2& p = v[i].position;
        const Vector2& q = v[(i + 1) % v.size()].position;
        a += p.x * q.y - q.x * p.y;
    }
    return std::abs(a) / 2;
}

TEST_F(SpriteFixture, LinearFillsCoverTheirShare) {
    auto* bar = AddAt<UIFilledSprite>("Power", {0, 0}, {200, 40});
    bar->SetFillAmount(0.25f);
    std::vector<UIFillVertex> v = bar->FillPolygon();
    ASSERT_EQ(v.size(), 4u);
    // The bar spans x -100 to 100, so a quarter fill is 50 wide and ends at -50. Vertices 0 and 2
    // are opposite corners, and uv follows the same share, so the picture is cut off rather than
    // squeezed.
    EXPECT_FLOAT_EQ(v[0].position.x, -100);
    EXPECT_FLOAT_EQ(v[2].position.x, -50);
    EXPECT_FLOAT_EQ(v[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 1);

    bar->invert = true;
    v = bar->FillPolygon();
    // Inverted, the quarter sits at the far end, from 50 to 100, and its uv starts at 0.75.
    EXPECT_FLOAT_EQ(v[0].position.x, 50);
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.75f);

    bar->invert = false;
    bar->fillDirection = UIFillDirection::Vertical;
    bar->SetFillAmount(0.5f);
    v = bar->FillPolygon();
    // Half of the 40-unit height, from -20 up to 0.
    EXPECT_FLOAT_EQ(v[2].position.y, 0);
    EXPECT_FLOAT_EQ(PolygonArea(v), 200 * 20);

    bar->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
    // A negative amount is clamped to 0, and an amount of 0 yields no vertices at all rather than
    // a flat polygon.
    EXPECT_TRUE(bar->FillPolygon().empty());
}

TEST_F(SpriteFixture, RadialFillSweepsClockwiseFromTwelve) {
    auto* dial = AddAt<UIFilledSprite>("Gauge", {0, 0}, {100, 100});
    dial->fillDirection = UIFillDirection::Radial360;
    for (float f : {0.125f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        dial->SetFillAmount(f);
        std::vector<UIFillVertex> v = dial->FillPolygon();
        // On a square, equal angles from the centre sweep equal areas at these stops.
        EXPECT_NEAR(PolygonArea(v), 10000 * f, 1e-2f) << f;
        // The polygon is a fan: vertex 0 is the centre, vertex 1 the start of the sweep at the
        // middle of the top edge.
        EXPECT_EQ(v[0].position, Vector2(0, 0));
        EXPECT_NEAR(v[1].position.x, 0, 1e-4f);
        EXPECT_NEAR(v[1].position.y, 50, 1e-4f);
    }
    dial->SetFillAmount(0.25f);
    std::vector<UIFillVertex> v = dial->FillPolygon();
    EXPECT_NEAR(v.back().position.x, 50, 1e-4f);  // a quarter ends at three o'clock
    EXPECT_NEAR(v.back().position.y, 0, 1e-4f);
    dial->invert = true;
    v = dial->FillPolygon();
    EXPECT_NEAR(v.back().position.x, -50, 1e-4f);  // counter-clockwise: nine o'clock
    EXPECT_NEAR(v.back().uv.x, 0, 1e-4f);
}

TEST_F(SpriteFixture, RadialFillOfARoundShapeFollowsItsOutline) {
    // A disc: every point of the sweep lies on the circle, and the area is the disc's share.
    auto* ring = AddAt<UIFilledSprite>("Ring", {0, 0}, {100, 100});
    ring->fillDirection = UIFillDirection::Radial360;
    ring->cornerRadius = 50;
    const float disc = 3.14159265f * 50 * 50;
    for (float f : {0.3f, 0.75f, 1.0f}) {
        ring->SetFillAmount(f);
        std::vector<UIFillVertex> v = ring->FillPolygon();
        ASSERT_GT(v.size(), 3u);
        // Starts at 1 because vertex 0 is the fan's centre, not a point of the outline.
        for (size_t i = 1; i < v.size(); ++i)
            EXPECT_NEAR(v[i].position.magnitude(), 50, 1e-3f) << f << " " << i;
        // Straight segments between points on the circle cut off thin slivers, so the area is
        // allowed to differ by one percent of the disc.
        EXPECT_NEAR(PolygonArea(v), disc * f, disc * 0.01f) << f;
    }
    // A pill keeps its straight sides: three o'clock on a 200 x 60 shape with radius 30.
    auto* pill = AddAt<UIFilledSprite>("Pill", {0, 0}, {200, 60});
    pill->fillDirection = UIFillDirection::Radial360;
    pill->cornerRadius = 30;
    pill->SetFillAmount(0.25f);
    std::vector<UIFillVertex> v = pill->FillPolygon();
    EXPECT_NEAR(v.back().position.x, 100, 1e-3f);
    EXPECT_NEAR(v.back().position.y, 0, 1e-3f);
    // The sweep starts at the top edge, half of the 60-unit height above the centre.
    EXPECT_NEAR(v[1].position.y, 30, 1e-3f);
}

TEST_F(SpriteFixture, PanelsTakeTheScreenLook) {
    auto* panel = Add<UISprite>("Panel");
    panel->spriteName = "icon";
    panel->MakePanel();
    EXPECT_TRUE(panel->spriteName.empty());
    EXPECT_FLOAT_EQ(panel->cornerRadius, 12);
    // The last argument is the alpha: 235 leaves a panel slightly see-through, where the dialog
    // below uses 255.
    EXPECT_EQ(panel->color, Color::FromRGBA8(0x2B, 0x2D, 0x42, 235));

    // A box over a page: the same look, nothing of the page showing through.
    auto* dialog = Add<UISprite>("Dialog");
    dialog->spriteName = "icon";
    dialog->MakeDialogPanel();
    EXPECT_TRUE(dialog->spriteName.empty());
    EXPECT_FLOAT_EQ(dialog->cornerRadius, 12);
    EXPECT_EQ(dialog->color, Color::FromRGBA8(0x2B, 0x2D, 0x42, 255));
}

}  // namespace
}  // namespace crashlab::testing
