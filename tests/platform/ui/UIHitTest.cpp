/*
 * Checks which widget a pointer reaches and in what order widgets are drawn. Tests place
 * overlapping rectangles by centre and size, then probe single points chosen to lie in some
 * rectangles and outside others. Depth decides first and hierarchy order breaks ties; the topmost
 * hit is what the pointer gets, while the draw list runs from the bottom up.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/UIRoot.h"

namespace crashlab::testing {
namespace {

class UIHit : public UIFixture {
  protected:
    // Takes a point in UI units and converts it, because the root's hit test works in screen
    // coordinates.
    UIWidget* At(Vector2 ui) { return root->HitTest(Screen(ui)); }
};

TEST_F(UIHit, HigherDepthWinsAndEqualDepthFollowsHierarchyOrder) {
    auto* back = AddAt("Back", {0, 0}, {400, 400});
    auto* front = AddAt("Front", {100, 0}, {200, 200});
    auto* later = AddAt("Later", {-100, 0}, {200, 200});
    // Front covers x 0 to 200 and Later x -200 to 0, both with y within 100, so (0, 180) reaches
    // only Back.
    EXPECT_EQ(At({150, 0}), front);  // same depth: later sibling on top
    EXPECT_EQ(At({-150, 0}), later);
    EXPECT_EQ(At({0, 180}), back);
    EXPECT_EQ(At({300, 0}), nullptr);

    front->depth = 5;
    later->depth = 5;
    back->depth = 10;  // now over both, although earlier in the hierarchy
    EXPECT_EQ(At({150, 0}), back);
    back->depth = 0;
    // The two rectangles share just the edge x = 0, so this also relies on edges counting as
    // inside.
    EXPECT_EQ(At({0, 0}), later);  // both at depth 5 overlap at 0,0: the later one

    // Depth is global in the root: a deep child of an early object can cover later siblings.
    auto* badge = AddAt("Badge", {-100, 0}, {50, 50}, &back->transform());
    // Depth 6 beats Later's 5 although the parent, Back, is at 0: a child's depth is not limited
    // by its parent's.
    badge->depth = 6;
    EXPECT_EQ(At({-100, 0}), badge);
}

TEST_F(UIHit, InactiveDisabledAndUntouchableWidgetsLetThePointerThrough) {
    auto* under = AddAt("Under", {0, 0}, {400, 400});
    auto* over = AddAt("Over", {0, 0}, {200, 200});
    over->depth = 1;
    ASSERT_EQ(At({0, 0}), over);

    over->gameObject()->SetActive(false);
    EXPECT_EQ(At({0, 0}), under);
    over->gameObject()->SetActive(true);

    over->SetEnabled(false);
    EXPECT_EQ(At({0, 0}), under);
    over->SetEnabled(true);

    over->raycastTarget = false;
    EXPECT_EQ(At({0, 0}), under);
    over->raycastTarget = true;

    // A child of an inactive parent is gone too.
    auto* child = AddAt("Child", {0, 0}, {50, 50}, &over->transform());
    child->depth = 2;
    EXPECT_EQ(At({0, 0}), child);
    over->gameObject()->SetActive(false);
    EXPECT_EQ(At({0, 0}), under);
    EXPECT_FALSE(root->IsOverUI(Screen({300, 300})));
}

// The view reaches y = 50 and Outside starts at y = 95, so it is clipped entirely. The view takes
// no pointer itself, yet it still clips.
TEST_F(UIHit, ClippingHidesChildrenOutsideTheViewFromThePointer) {
    auto* view = AddAt("View", {0, 0}, {200, 100});
    view->clipChildren = true;
    view->raycastTarget = false;
    auto* inside = AddAt("Inside", {0, 0}, {50, 50}, &view->transform());
    auto* outside = AddAt("Outside", {0, 120}, {50, 50}, &view->transform());
    EXPECT_EQ(At({0, 0}), inside);
    EXPECT_EQ(At({0, 120}), nullptr);
    EXPECT_FALSE(outside->HitTest(Screen({0, 120})));
    EXPECT_TRUE(inside->HitTest(Screen({0, 0})));
    view->clipChildren = false;
    EXPECT_EQ(At({0, 120}), outside);
}

// Turned by 90 degrees, the 200 by 20 bar covers x within 10 and y within 100. Scaled by 2
// instead, it reaches x = 200, so 190 hits where the unscaled bar would end at 100.
TEST_F(UIHit, RotatedAndScaledWidgetsAreHitInTheirOwnShape) {
    auto* bar = AddAt("Bar", {0, 0}, {200, 20});
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(At({0, 90}), bar);
    EXPECT_EQ(At({90, 0}), nullptr);
    bar->transform().SetLocalEulerAngles({0, 0, 0});
    bar->transform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(At({190, 0}), bar);
}

TEST_F(UIHit, DrawListIsOrderedByDepthThenHierarchy) {
    auto* a = AddAt("A", {0, 0}, {10, 10});
    auto* b = AddAt("B", {0, 0}, {10, 10});
    auto* c = AddAt("C", {0, 0}, {10, 10}, &a->transform());
    a->depth = 3;
    b->depth = 1;
    c->depth = 1;
    auto invisible = AddAt("Invisible", {0, 0}, {10, 10});
    // Fully transparent widgets are left out of the list, hence three entries for four widgets.
    invisible->alpha = 0;
    std::vector<UIVisit> list = root->DrawList();
    ASSERT_EQ(list.size(), 3u);
    // C is drawn before its own parent A, since depth outranks parenthood.
    EXPECT_EQ(list[0].widget, c);  // depth 1, earlier in the hierarchy than B
    EXPECT_EQ(list[1].widget, b);
    EXPECT_EQ(list[2].widget, a);
}

}  // namespace
}  // namespace crashlab::testing
