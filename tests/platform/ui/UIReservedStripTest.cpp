// The strip reserved along the bottom edge (the advert banner): roots that keep clear of it lay
// their children out above it and get the room back when it goes; the root that draws it does
// not move; hit tests follow the moved widgets.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace crashlab::testing {
namespace {

class ReservedStrip : public UIFixture {};

TEST_F(ReservedStrip, TheLayoutAreaShrinksByTheStripAndGrowsBack) {
    struct Case {
        const char* what;
        int width, height;
        float strip;  // UI units
    };
    for (Case c : {Case{"wide", 1280, 720, 60}, Case{"tall", 720, 1280, 45},
                   Case{"wide, scaled", 1920, 1080, 37}}) {
        SCOPED_TRACE(c.what);
        root->SetScreenSize(c.width, c.height);
        const UIRect full = root->rect();
        UIWidget* bottom = Add<UIWidget>("Bottom");
        bottom->Place(UIAnchor::Bottom, {0, 10});
        bottom->SetSize(200, 50);
        UIWidget* filler = Add<UIWidget>("Filler");
        filler->SetAnchor(UIAnchorX::Stretch, UIAnchorY::Stretch);
        UIWidget* middle = Add<UIWidget>("Middle");
        middle->SetSize(100, 100);
        const float s = root->scale();

        EXPECT_EQ(root->layoutRect().yMin, full.yMin);
        const float bottomBefore = bottom->screenRect().yMax;
        EXPECT_NEAR(bottomBefore, c.height - 10 * s, 0.01f);

        UIRoot::SetReservedBottom(c.strip);
        EXPECT_FLOAT_EQ(UIRoot::reservedBottom(), c.strip);
        EXPECT_NEAR(root->layoutRect().yMin, full.yMin + c.strip, 1e-3f);
        EXPECT_EQ(root->layoutRect().yMax, full.yMax);
        EXPECT_EQ(root->rect().yMin, full.yMin);  // the screen itself is whole
        // The widget keeps its 10 units above the strip; a stretched one ends at the strip.
        EXPECT_NEAR(bottom->screenRect().yMax, c.height - (c.strip + 10) * s, 0.01f);
        EXPECT_NEAR(filler->screenRect().yMax, c.height - c.strip * s, 0.01f);
        EXPECT_NEAR(filler->screenRect().yMin, 0, 0.01f);
        // A centred one stays on the screen's centre: centred screens are made to fit beside it.
        EXPECT_NEAR(middle->screenRect().center().y, c.height / 2.0f, 0.01f);

        UIRoot::SetReservedBottom(0);
        EXPECT_NEAR(bottom->screenRect().yMax, bottomBefore, 1e-3f);
        EXPECT_NEAR(filler->screenRect().yMax, static_cast<float>(c.height), 0.01f);
        Destroy(bottom->gameObject());
        Destroy(filler->gameObject());
        Destroy(middle->gameObject());
        Frame();
    }
}

TEST_F(ReservedStrip, TheRootThatDrawsTheStripStaysOnTheEdgeAndHitsFollowTheMovedWidgets) {
    UIRoot* strip = GameObject::Create("StripRoot")->AddComponent<UIRoot>();
    strip->readInput = false;
    strip->keepClearOfBottomStrip = false;
    auto* band = GameObject::Create("Band", &strip->transform())->AddComponent<UIWidget>();
    band->Place(UIAnchor::Bottom);
    band->SetSize(728, 60);
    UIWidget* button = Add<UIWidget>("Button");
    button->Place(UIAnchor::Bottom, {0, 0});
    button->SetSize(100, 40);

    UIRoot::SetReservedBottom(60);
    EXPECT_NEAR(band->screenRect().yMax, 720, 0.01f);
    EXPECT_NEAR(button->screenRect().yMax, 660, 0.01f);
    EXPECT_EQ(root->HitTest({640, 640}), button);   // 20 px above the strip: the moved button
    EXPECT_EQ(root->HitTest({640, 700}), nullptr);  // where it stood before: nothing
    UIRoot::SetReservedBottom(0);
    EXPECT_EQ(root->HitTest({640, 700}), button);
}

}  // namespace
}  // namespace crashlab::testing
