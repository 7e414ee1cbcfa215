/*
 * Feeds raw input events and checks that the root delivers them to buttons and text fields. Events
 * wait in the input module until a frame runs, so each test feeds first, then calls Frame, then
 * looks at the result. How events are grouped between frames is therefore part of what is tested.
 * Pointer positions are in pixels, converted from UI points through the root's current scale.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"

namespace crashlab::testing {
namespace {

// The root reading the input module, as in the game.
class UIRootInput : public UIFixture {
  protected:
    UIButton* button = nullptr;
    int clicks = 0;

    // The base setup has to come first, because the root and the widget helpers are used right
    // after it. The button covers 200 by 80 units around the origin.
    void SetUp() override {
        UIFixture::SetUp();
        root->readInput = true;
        button = AddAt("Go", {0, 0}, {200, 80})->gameObject()->AddComponent<UIButton>();
        button->onClick += [this] { ++clicks; };
    }
    Vector2 Pixels(Vector2 ui) const { return root->UIToScreen(ui); }
};

// The press and the release are seen in separate frames. The click is counted once the release has
// been handled, and the pressed state ends with it.
TEST_F(UIRootInput, MousePressAndReleaseAcrossFramesClick) {
    Input::Feed(InputEvent::MouseMove(Pixels({0, 0})));
    Input::Feed(InputEvent::MouseDown(0, Pixels({0, 0})));
    Frame();
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(button->hovered());
    Input::Feed(InputEvent::MouseUp(0, Pixels({0, 0})));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
}

// Both events are queued before the frame, so the button is already up when the root looks.
// Reading just the current button state would miss the tap.
TEST_F(UIRootInput, ATapWithinOneFrameStillClicks) {
    Input::Feed(InputEvent::MouseMove(Pixels({10, 5})));
    Input::Feed(InputEvent::MouseDown(0, Pixels({10, 5})));
    Input::Feed(InputEvent::MouseUp(0, Pixels({10, 5})));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRootInput, FollowsTheInputScreenSize) {
    Input::SetScreenSize(1920, 1080);
    // The new size reaches the root during a frame, so one must run before the pointer events.
    // Pixel {960, 540} is then the middle of the screen, where the button is.
    Frame();
    EXPECT_FLOAT_EQ(root->scale(), 1.5f);
    Input::Feed(InputEvent::MouseMove({960, 540}));
    Input::Feed(InputEvent::MouseDown(0, {960, 540}));
    Input::Feed(InputEvent::MouseUp(0, {960, 540}));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRootInput, AHigherRootUnderThePointerTakesThePress) {
    auto* popupRoot = GameObject::Create("Popups")->AddComponent<UIRoot>();
    popupRoot->sortingOrder = 10;
    // The cover is a bare widget with no click handler. Being on the root with the higher order
    // and under the pointer is enough to keep the press from the button below.
    auto* cover = GameObject::Create("Cover", &popupRoot->transform())->AddComponent<UIWidget>();
    cover->SetAnchor(UIAnchor::Stretch);
    Input::Feed(InputEvent::MouseMove(Pixels({0, 0})));
    Input::Feed(InputEvent::MouseDown(0, Pixels({0, 0})));
    Input::Feed(InputEvent::MouseUp(0, Pixels({0, 0})));
    Frame();
    EXPECT_EQ(clicks, 0);
    // An inactive widget is not hit, so the same press now falls through to the lower root.
    cover->gameObject()->SetActive(false);
    Input::Feed(InputEvent::MouseDown(0, Pixels({0, 0})));
    Input::Feed(InputEvent::MouseUp(0, Pixels({0, 0})));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRootInput, EditingKeysReachTheFocusedField) {
    auto* field = AddAt("Field", {0, 200}, {300, 64});
    auto* label = Add<UILabel>("Text", field);
    auto* input = field->gameObject()->AddComponent<UIInput>();
    input->label = label;
    std::string submitted;
    input->onSubmit += [&](const std::string& v) { submitted = v; };
    input->Focus();
    root->InjectText("abc");
    // The text must land before the key is handled: "abc" loses its last letter and leaves "ab".
    Input::Feed(InputEvent::KeyDown(KeyCode::Backspace));
    Frame();
    EXPECT_EQ(input->value(), "ab");
    Input::Feed(InputEvent::KeyUp(KeyCode::Backspace));
    // Return both submits the value and gives up the focus.
    Input::Feed(InputEvent::KeyDown(KeyCode::Return));
    Frame();
    EXPECT_EQ(submitted, "ab");
    EXPECT_FALSE(input->isFocused());
}

TEST_F(UIRootInput, TypedTextReachesOnlyAFocusedFieldInTheFrameItWasTyped) {
    auto* field = AddAt("Field", {0, 200}, {300, 64});
    auto* input = field->gameObject()->AddComponent<UIInput>();
    input->label = Add<UILabel>("Text", field);
    // Text typed with no field focused is dropped with its frame, not kept for the next field that
    // gains focus.
    Input::Feed(InputEvent::Text("lost"));  // nothing has focus yet
    Frame();
    input->Focus();
    Input::Feed(InputEvent::Text("Đ"));
    Input::Feed(InputEvent::Text("ua 1"));
    EXPECT_EQ(Input::inputString(), "Đua 1") << "one frame's typing, in order";
    Frame();
    EXPECT_EQ(input->value(), "Đua 1");
    // A frame without typing empties the input string. Were it kept, the focused field would
    // append the same text again.
    Frame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(input->value(), "Đua 1") << "typing is read once";
}

}  // namespace
}  // namespace crashlab::testing
