/*
 * Exercises a scrolling list through pointer drags, the wheel and direct calls. Position is how
 * far the content has been moved from where it was laid out, so it grows as a vertical list is
 * pushed up, and the clip offset is its negative. Pointer moves shift the content at once, while
 * momentum, spring-back and the report of having stopped need frames to run. Tests that call no
 * frame after a drag can therefore compare exact positions.
 */
#include "platform/ui/UIScrollView.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILayout.h"

namespace crashlab::testing {
namespace {

// A 300 × 200 view at the centre with ten 280 × 50 rows, 60 apart, the first at the top: the
// content spans y 100 .. -490, so the position may go from 0 to 390.
class UIScroll : public UIFixture {
  protected:
    UIScrollView* scroll = nullptr;
    std::vector<UIWidget*> rows;
    int stopped = 0;

    void SetUp() override {
        UIFixture::SetUp();
        auto* view = AddAt("List", {0, 0}, {300, 200});
        scroll = view->gameObject()->AddComponent<UIScrollView>();
        // Row i is centred at 75 - 60 * i, so row 0 covers y 50..100 and row 9 ends at -490. The
        // content is 590 tall in a view of 200, which leaves 390 to scroll.
        for (int i = 0; i < 10; ++i)
            rows.push_back(AddAt("Row" + std::to_string(i), {0, 75.0f - 60 * i}, {280, 50},
                                 &view->transform()));
        scroll->onStoppedMoving += [this] { ++stopped; };
    }
    float RowY(int i) { return rows[i]->worldRect().center().y; }
    // Splits the drag into equal moves, the last of which lands on the release point, so letting
    // go adds no distance. No frame runs in here. The cast keeps the division in floats; in
    // integers, each step but the last would be zero.
    void DragBy(Vector2 from, Vector2 delta, int moves = 4) {
        Down(from);
        for (int i = 1; i <= moves; ++i) Move(from + delta * (static_cast<float>(i) / moves));
        Up(from + delta);
    }
};

TEST_F(UIScroll, LimitsComeFromTheContentAndTheView) {
    EXPECT_EQ(scroll->contentBounds(), (UIRect{-140, -490, 140, 100}));
    UIRect limits = scroll->positionLimits();
    EXPECT_FLOAT_EQ(limits.yMin, 0);
    EXPECT_FLOAT_EQ(limits.yMax, 390);
    EXPECT_FLOAT_EQ(limits.xMin, limits.xMax);  // vertical list: x stays
}

TEST_F(UIScroll, DraggingMovesTheContentWithTheFinger) {
    DragBy({0, -50}, {30, 100});
    EXPECT_EQ(scroll->position(), Vector2(0, 100));  // only the vertical part
    EXPECT_FLOAT_EQ(RowY(0), 175);
    // The clip window moves against the content, hence the opposite sign.
    EXPECT_EQ(scroll->clipOffset(), Vector2(0, -100));
    // Row 0 is out of the view now and cannot be hit; row 2 has moved up to y 55.
    EXPECT_EQ(root->HitTest(Screen({0, 175})), nullptr);
    EXPECT_EQ(root->HitTest(Screen({0, 55})), rows[2]);
}

TEST_F(UIScroll, AButtonInsideTakesTapsButADragScrollsInstead) {
    auto* button = rows[1]->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    Tap({0, 15});
    EXPECT_EQ(clicks, 1);

    Down({0, 15});
    EXPECT_TRUE(button->pressed());
    Move({0, 20});  // within the drag threshold: still a press
    EXPECT_TRUE(button->pressed());
    Move({0, 75});
    EXPECT_FALSE(button->pressed());  // the scroll view took the pointer
    EXPECT_TRUE(scroll->isDragging());
    Up({0, 75});
    EXPECT_EQ(clicks, 1);
    // The full 60 units from the press count, including the first 5 that were still within the
    // threshold.
    EXPECT_FLOAT_EQ(scroll->position().y, 60);
}

TEST_F(UIScroll, MomentumCarriesOnAfterReleaseAndStopsOnce) {
    Down({0, 0});
    // Frames between the moves let time pass, which the view needs to measure a speed for the
    // release.
    Frame();
    for (int i = 1; i <= 3; ++i) {
        Move({0, 20.0f * i});
        Frame();
    }
    Up({0, 60});
    EXPECT_GT(scroll->velocity().y, 100);
    EXPECT_EQ(stopped, 0);
    // Long enough for the speed to die away. The stop must then be reported once and not repeated
    // while the list rests.
    Frames(400);
    EXPECT_GT(scroll->position().y, 100);
    EXPECT_LE(scroll->position().y, 390);
    EXPECT_FALSE(scroll->isMoving());
    EXPECT_EQ(stopped, 1);
    Frames(10);
    EXPECT_EQ(stopped, 1);
}

TEST_F(UIScroll, MomentumRunsInRealTimeWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Down({0, 0});
    Frame();
    for (int i = 1; i <= 3; ++i) {
        Move({0, 20.0f * i});
        Frame();
    }
    Up({0, 60});
    Frames(30);
    // The drag itself accounts for 60 units, so anything beyond that came from momentum. If it ran
    // on scaled time, the list would stay at 60.
    EXPECT_GT(scroll->position().y, 80);
}

TEST_F(UIScroll, PulledPastTheEndItResistsAndSpringsBack) {
    // Without momentum, the spring alone moves the list after the release.
    scroll->momentum = false;
    DragBy({0, 0}, {0, -100});
    // Half of the pull beyond the top edge shows.
    EXPECT_FLOAT_EQ(scroll->position().y, -50);
    Frames(120);
    EXPECT_FLOAT_EQ(scroll->position().y, 0);
    // Springing back counts as movement, so its end is reported as well.
    EXPECT_EQ(stopped, 1);
}

TEST_F(UIScroll, PositionAndClipOffsetSaveAndRestore) {
    DragBy({0, 0}, {0, 150});
    // Leaves the list wherever momentum has taken it, so that the saved values are not round
    // numbers tied to the drag.
    Frames(5);
    Vector2 savedPosition = scroll->position();
    Vector2 savedClip = scroll->clipOffset();
    float rowY = RowY(3);

    scroll->ResetPosition();
    EXPECT_EQ(scroll->position(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(RowY(0), 75);

    scroll->SetPosition(savedPosition);
    EXPECT_FLOAT_EQ(RowY(3), rowY);
    scroll->ResetPosition();
    // Restoring the clip offset alone must bring the rows back just as the position did.
    scroll->SetClipOffset(savedClip);
    EXPECT_FLOAT_EQ(RowY(3), rowY);
}

TEST_F(UIScroll, ResetPositionAlignsTheContentTopWithTheView) {
    for (UIWidget* r : rows) {
        Vector3 p = r->transform().localPosition();
        r->transform().SetLocalPosition({p.x, p.y - 40, p.z});
    }
    scroll->ResetPosition();
    // The rows now start 40 lower, at y 60, so the content has to move up by 40 to meet the view's
    // top at 100. Reset means aligned, not position zero.
    EXPECT_FLOAT_EQ(scroll->position().y, 40);
    EXPECT_FLOAT_EQ(rows[0]->worldRect().yMax, 100);
}

TEST_F(UIScroll, WheelStepsAndDragsForwardedFromOutside) {
    root->Scroll(Screen({0, 0}), {0, -1});
    EXPECT_FLOAT_EQ(scroll->position().y, scroll->wheelStep);
    // Enough steps to run past the end. The wheel stops dead at the limit, unlike a drag, which
    // may pull beyond it.
    for (int i = 0; i < 20; ++i) root->Scroll(Screen({0, 0}), {0, -1});
    EXPECT_FLOAT_EQ(scroll->position().y, 390);  // held at the end
    Frame();
    EXPECT_EQ(stopped, 1);

    // A handle beside the list drags it.
    auto* handle = AddAt("Handle", {300, 0}, {60, 200});
    handle->gameObject()->AddComponent<UIDragScrollView>()->scrollView = scroll;
    scroll->momentum = false;
    DragBy({300, 0}, {0, -200});
    // A downward drag of 200 from the end at 390 stays within the limits, so it applies in full.
    EXPECT_FLOAT_EQ(scroll->position().y, 190);
}

TEST_F(UIScroll, HorizontalListsIgnoreVerticalMovement) {
    scroll->movement = UIScrollMovement::Horizontal;
    // Row 0 starts at x -10 - 140 = -150, flush with the view's left edge. The rest of the content
    // lies to the right, so scrolling on gives negative x positions.
    for (int i = 0; i < 10; ++i) rows[i]->transform().SetLocalPosition({-10.0f + 300 * i, 0, 0});
    DragBy({0, 0}, {-200, 80});
    EXPECT_EQ(scroll->position(), Vector2(-200, 0));
}

TEST_F(UIScroll, ContentThatFitsNeedNotDrag) {
    // Inactive rows do not count as content. The two left span y -10..100, 110 units in a view of
    // 200.
    for (int i = 2; i < 10; ++i) rows[i]->gameObject()->SetActive(false);
    scroll->disableDragIfFits = true;
    DragBy({0, 0}, {0, 100});
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->position(), Vector2(0, 0));
}

}  // namespace
}  // namespace crashlab::testing
