/*
 * Drives a slider with simulated presses, drags and releases, then compares its value with the
 * thumb's position, the bar's fill and the changes it announced. The fixture rebuilds the widgets
 * before each test, connects thumb and bar to the slider, and collects onChange values in a list.
 * Pointer positions share the track's centred coordinates, so a horizontal value can be worked out
 * as (x + 200) / 400.
 */
#include "platform/ui/UISlider.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIScrollView.h"

namespace crashlab::testing {
namespace {

// A 400-unit track at the centre (x -200 .. 200) with a thumb and a fill bar.
class UISliders : public UIFixture {
  protected:
    UISlider* slider = nullptr;
    UIWidget* thumb = nullptr;
    UIFilledSprite* bar = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        UIFixture::SetUp();
        auto* track = AddAt("Zoom", {0, 0}, {400, 40});
        bar = Add<UIFilledSprite>("Fill", track);
        bar->SetAnchor(UIAnchor::Stretch);
        thumb = AddAt("Thumb", {0, 0}, {40, 40}, &track->transform());
        slider = track->gameObject()->AddComponent<UISlider>();
        slider->thumb = thumb->gameObject();
        slider->foreground = bar;
        slider->onChange += [this](float v) { changes.push_back(v); };
    }
    float ThumbX() { return thumb->worldRect().center().x; }
};

TEST_F(UISliders, PressingTheTrackJumpsAndDraggingTheThumbFollows) {
    Down({100, 0});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(ThumbX(), 100);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.75f);
    Move({-100, 5});
    EXPECT_TRUE(slider->isDragging());
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Move({-500, 0});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FLOAT_EQ(ThumbX(), -200);
    Up({-500, 0});
    EXPECT_FALSE(slider->isDragging());
    // The release repeats the clamped position of the last move, so the value stays 0 and no
    // fourth entry is announced.
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.25f, 0}));
}

TEST_F(UISliders, PressingTheThumbItselfMovesTheSlider) {
    slider->SetValue(0.5f);
    Down({0, 0});  // the thumb is on top of the track
    Move({50, 0});
    Up({50, 0});
    // The pointer ends 250 units from the left end of the 400-unit track: 250 / 400 = 0.625.
    EXPECT_FLOAT_EQ(slider->value(), 0.625f);
}

TEST_F(UISliders, StepsSnapTheValue) {
    slider->numberOfSteps = 5;  // 0, 0.25, 0.5, 0.75, 1
    struct {
        float at, value;
    } cases[] = {{-200, 0}, {-120, 0.25f}, {-60, 0.25f}, {10, 0.5f}, {110, 0.75f}, {190, 1}};
    // The nearest stop wins: -120 lies at 0.2 of the track and goes up to 0.25, while -60 lies at
    // 0.35 and goes down to 0.25.
    for (auto c : cases) {
        Tap({c.at, 0});
        EXPECT_FLOAT_EQ(slider->value(), c.value) << "at " << c.at;
    }
    // The last tap left the value at 1, and 0.98 snaps to 1 again. Clearing the list first makes
    // any new announcement visible.
    changes.clear();
    slider->SetValue(0.98f);
    EXPECT_TRUE(changes.empty());  // snapped to the value it already had
}

TEST_F(UISliders, VerticalSlidersReadTheHeight) {
    slider->direction = UISliderDirection::BottomToTop;
    auto* w = slider->GetComponent<UIWidget>();
    // The long side must now be the height: y = -100 is then 100 units above the bottom, and 100 /
    // 400 = 0.25.
    w->SetSize(40, 400);
    Tap({0, -100});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(thumb->worldRect().center().y, -100);
    EXPECT_EQ(bar->fillDirection, UIFillDirection::Vertical);
}

TEST_F(UISliders, ASliderInsideAScrollViewKeepsItsDrag) {
    auto* view = AddAt("List", {0, 0}, {600, 400});
    auto* scroll = view->gameObject()->AddComponent<UIScrollView>();
    // Both axes are free, so a position still at (0, 0) after the diagonal drag cannot be
    // explained by a locked axis.
    scroll->movement = UIScrollMovement::Unrestricted;
    slider->transform().SetParent(&view->transform(), false);
    Down({0, 0});
    Move({100, 60});
    Up({100, 60});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(scroll->position(), Vector2(0, 0));
}

}  // namespace
}  // namespace crashlab::testing
