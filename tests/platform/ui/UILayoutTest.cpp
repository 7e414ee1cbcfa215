/*
 * Checks where widgets land on the screen and how opaque they come out. A table of screen sizes
 * drives two parameterised tests: the first proves the root's scale and area, and the second
 * relies on that scale to turn UI units into expected pixel rectangles. The remaining tests run on
 * the fixture's root and follow position, scale, rotation and alpha from parent to child. UI
 * coordinates have y up with the origin at the centre, while screen rectangles have y down from
 * the top-left corner, so expected values change sign between the two.
 */
#include "platform/ui/UILayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UIFixture.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace crashlab::testing {
namespace {

// Compares edge by edge with a small tolerance, because the rectangles come out of float products
// with scales such as 0.8 or 600/720. The expectations are non-fatal, so one failure still reports
// the other edges, and the text names the case that produced it.
void ExpectRectNear(const UIRect& actual, const UIRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.xMin, expected.xMin, 1e-3f) << what;
    EXPECT_NEAR(actual.yMin, expected.yMin, 1e-3f) << what;
    EXPECT_NEAR(actual.xMax, expected.xMax, 1e-3f) << what;
    EXPECT_NEAR(actual.yMax, expected.yMax, 1e-3f) << what;
}

struct ScreenCase {
    const char* name;
    int width, height;
    // The smaller of the two ratios of screen to reference size, with the reference sides swapped
    // on a tall screen. For 1024x768 they are 1024/1280 = 0.8 and 768/720 = 1.07, giving 0.8; for
    // 600x1280 they are 600/720 and 1280/1280, giving 600/720.
    float scale;  // expected pixels per UI unit
};

class ScreenLayout : public UIFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenLayout, RootFitsTheReferenceAreaAndGrowsOnTheLongSide) {
    const ScreenCase& c = GetParam();
    root->SetScreenSize(c.width, c.height);
    EXPECT_FLOAT_EQ(root->scale(), c.scale);
    UIRect r = root->rect();
    // The side that did not decide the scale gains room: 1024x768 at 0.8 is 1280 by 960 units, 240
    // more in height than the reference.
    EXPECT_NEAR(r.width(), c.width / c.scale, 1e-3f);
    EXPECT_NEAR(r.height(), c.height / c.scale, 1e-3f);
    // The reference area fits whole, upright on a tall screen.
    const bool tall = c.height > c.width;
    EXPECT_EQ(root->portrait(), tall);
    // The slack is on the left because the deciding side equals the reference exactly in theory,
    // and float division may leave it a hair short.
    EXPECT_GE(r.width() + 1e-3f, tall ? UIRoot::kReferenceHeight : UIRoot::kReferenceWidth);
    EXPECT_GE(r.height() + 1e-3f, tall ? UIRoot::kReferenceWidth : UIRoot::kReferenceHeight);
    // Screen and UI points convert both ways; the centre is the origin.
    EXPECT_EQ(root->ScreenToUI({c.width / 2.0f, c.height / 2.0f}), Vector2(0, 0));
    // Unequal coordinates of opposite sign, so that swapped axes or a lost y flip would show up in
    // the round trip.
    Vector2 p{123.5f, -48};
    Vector2 back = root->ScreenToUI(root->UIToScreen(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
}

// Each case starts from a 100 by 50 widget and states its pixel rectangle from the screen's width,
// height and scale. Place lines up the widget's own matching corner or edge with the anchor: at
// the top-left with offset {20, -10} the widget covers 20 to 120 across and 10 to 60 down, in
// units.
TEST_P(ScreenLayout, AnchoredWidgetsKeepTheirDistanceFromTheirEdges) {
    const ScreenCase& c = GetParam();
    root->SetScreenSize(c.width, c.height);
    const float s = c.scale, W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    struct Case {
        const char* what;
        std::function<void(UIWidget&)> set;
        UIRect pixels;  // expected screen rectangle, y down
    } cases[] = {
        {"top-left corner",
         [](UIWidget& w) {
             w.Place(UIAnchor::TopLeft, {20, -10});
         },
         {20 * s, 10 * s, 120 * s, 60 * s}},
        {"top-right corner",
         [](UIWidget& w) {
             w.Place(UIAnchor::TopRight, {-20, -10});
         },
         {W - 120 * s, 10 * s, W - 20 * s, 60 * s}},
        {"bottom-left corner",
         [](UIWidget& w) {
             w.Place(UIAnchor::BottomLeft, {20, 10});
         },
         {20 * s, H - 60 * s, 120 * s, H - 10 * s}},
        {"bottom-right corner",
         [](UIWidget& w) {
             w.Place(UIAnchor::BottomRight, {-20, 10});
         },
         {W - 120 * s, H - 60 * s, W - 20 * s, H - 10 * s}},
        {"top edge",
         [](UIWidget& w) {
             w.Place(UIAnchor::Top, {0, -10});
         },
         {W / 2 - 50 * s, 10 * s, W / 2 + 50 * s, 60 * s}},
        {"right edge",
         [](UIWidget& w) {
             w.Place(UIAnchor::Right, {0, 0});
         },
         {W - 100 * s, H / 2 - 25 * s, W, H / 2 + 25 * s}},
        {"centre",
         [](UIWidget& w) {
             // The widget's centre lies 40 units right of the screen's, so its sides fall at 40 -
             // 50 = -10 and 40 + 50 = 90 from the middle.
             w.Place(UIAnchor::Center, {40, 0});
         },
         {W / 2 - 10 * s, H / 2 - 25 * s, W / 2 + 90 * s, H / 2 + 25 * s}},
        {"centre anchor, corner pivot",
         [](UIWidget& w) {
             w.SetAnchor(UIAnchor::Center);
             // With y up, pivot {0, 1} is the top-left corner. That corner sits on the screen's
             // centre and the widget extends right and down from it.
             w.pivot = {0, 1};
         },
         {W / 2, H / 2, W / 2 + 100 * s, H / 2 + 50 * s}},
        {"full stretch with insets",
         [](UIWidget& w) {
             w.SetAnchor(UIAnchor::Stretch);
             // The arguments are left, right, bottom, top, as the expected rectangle shows: 40
             // units are free above and 20 below.
             w.SetInsets(10, 30, 20, 40);
         },
         {10 * s, 40 * s, W - 30 * s, H - 20 * s}},
        {"bar across the top",
         [](UIWidget& w) {
             w.SetAnchor(UIAnchorX::Stretch, UIAnchorY::Top);
             // Width comes from the stretch, and the height of 80 replaces the 50 set beforehand.
             // The pivot on the top edge makes the bar hang down from the screen's edge instead of
             // straddling it.
             w.pivot = {0.5f, 1};
             w.height = 80;
         },
         {0, 0, W, 80 * s}},
        {"column on the left, offset by its position",
         [](UIWidget& w) {
             w.SetAnchor(UIAnchorX::Left, UIAnchorY::Stretch);
             w.pivot = {0, 0.5f};
             w.width = 64;
             // Along the fixed axis the position shifts the widget as usual: 8 to 8 + 64 = 72
             // units across, with the full screen height.
             w.transform().SetLocalPosition({8, 0, 0});
         },
         {8 * s, 0, 72 * s, H}},
    };
    for (const Case& k : cases) {
        auto* w = Add<UIWidget>(k.what);
        // The common size goes in before the case's setup, so that cases which choose their own
        // width or height override it.
        w->SetSize(100, 50);
        k.set(*w);
        ExpectRectNear(w->screenRect(), k.pixels, std::string(c.name) + ": " + k.what);
        Destroy(w->gameObject());
    }
}

// The last argument turns each case's name into a test name suffix. GoogleTest accepts just
// letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(ScreenCase{"reference_1280x720", 1280, 720, 1},
                                           ScreenCase{"full_hd_1920x1080", 1920, 1080, 1.5f},
                                           ScreenCase{"ultrawide_2560x1080", 2560, 1080, 1.5f},
                                           ScreenCase{"wide_1280x800", 1280, 800, 1},
                                           ScreenCase{"narrow_1024x768", 1024, 768, 0.8f},
                                           ScreenCase{"tall_720x1280", 720, 1280, 1},
                                           ScreenCase{"tall_1080x1920", 1080, 1920, 1.5f},
                                           ScreenCase{"tall_narrow_600x1280", 600, 1280,
                                                      600 / 720.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFixture, ChildrenAnchorInsideTheirParentAndFollowItsPose) {
    auto* panel = AddAt("Panel", {100, 50}, {400, 300});
    auto* close = Add<UIWidget>("Close", panel);
    close->SetSize(40, 40);
    close->Place(UIAnchor::TopRight, {-10, -10});
    // The panel spans x 540..940 and y 160..460 in pixels at the reference size.
    ExpectRectNear(close->screenRect(), {890, 170, 930, 210}, "close button");

    // Scaling the panel scales its children about the panel's pivot.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRectNear(panel->worldRect(), {0, -25, 200, 125}, "scaled panel");
    // In the panel's own space the button covers x 150..190 and y 100..140. Halved and moved by
    // the panel's centre {100, 50}, that gives x 175..195 and y 100..120.
    ExpectRectNear(close->worldRect(), {175, 100, 195, 120}, "scaled child");

    // A plain object between them passes the panel's rectangle on, moved by its position.
    panel->transform().SetLocalScale({1, 1, 1});
    GameObject* group = GameObject::Create("Group", &panel->transform());
    group->transform().SetLocalPosition({-30, 0, 0});
    // The button keeps its local placement under the new parent, so the group's offset of -30
    // shows up in full: 890..930 becomes 860..900.
    close->transform().SetParent(&group->transform(), false);
    ExpectRectNear(close->screenRect(), {860, 170, 900, 210}, "through a plain object");
}

// The world rectangle is the upright box around the turned widget, so 100 by 20 becomes 20 by 100.
// The right end {50, 0} ends up at y 50, which means positive angles turn counter-clockwise.
TEST_F(UIFixture, RotatedWidgetsReportTheirBounds) {
    auto* w = AddAt("Spinner", {0, 0}, {100, 20});
    w->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRectNear(w->worldRect(), {-10, -50, 10, 50}, "quarter turn");
    EXPECT_NEAR(w->LocalToRoot({50, 0}).y, 50, 1e-3f);
}

TEST_F(UIFixture, PlaceCenterPutsTheRectangleCentreOnAPointForAnyAnchor) {
    auto* parent = AddAt("Parent", {0, 0}, {600, 400});
    for (UIAnchor a : {UIAnchor::TopLeft, UIAnchor::Center, UIAnchor::BottomRight}) {
        auto* child = Add<UIWidget>("Child", parent);
        child->SetSize(80, 40);
        // An arbitrary start offset and a different anchor each time: the position that
        // PlaceCenter must write differs per anchor, yet the resulting centre has to be the same.
        child->Place(a, {13, 7});
        UILayout::PlaceCenter(child->transform(), {-120, 60});
        Vector2 c = UILayout::CenterInParent(child->transform());
        EXPECT_NEAR(c.x, -120, 1e-3f);
        EXPECT_NEAR(c.y, 60, 1e-3f);
        // The parent is centred on the root's origin without scaling, so the parent's space and
        // the root's agree: 80 by 40 around {-120, 60}.
        ExpectRectNear(child->worldRect(), {-160, 40, -80, 80}, "placed child");
        Destroy(child->gameObject());
    }
}

TEST_F(UIFixture, AlphaMultipliesDownTheHierarchyButColourDoesNot) {
    auto* panel = AddAt("Panel", {0, 0}, {400, 300});
    panel->alpha = 0.5f;
    panel->color = Color(1, 0, 0, 1);
    auto* icon = Add<UIWidget>("Icon", panel);
    icon->alpha = 0.5f;
    icon->color = Color(1, 1, 1, 0.8f);
    // The panel's alpha, the icon's alpha and the alpha of the icon's own colour multiply: 0.5 *
    // 0.5 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0.2f);
    std::vector<UIVisit> list = root->DrawList();
    ASSERT_EQ(list.size(), 2u);
    // The parent comes before its child in the list, so index 1 is the icon.
    EXPECT_FLOAT_EQ(list[1].alpha, 0.2f);
    EXPECT_EQ(list[1].tint, Color::white());
    // An alpha of zero drops the whole subtree from the draw list, rather than listing it as fully
    // transparent.
    panel->alpha = 0;
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(root->DrawList().empty());
}

}  // namespace
}  // namespace crashlab::testing
