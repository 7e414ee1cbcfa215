#include "platform/ui/UIButton.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITest.h"

namespace crashlab::testing {
namespace {

class UIButtons : public UIFixture {
  protected:
    // A sprite button with a label child, as screens build them.
    UIButton* MakeButton(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        auto* sprite = AddAt<UISprite>(name, at, {200, 64}, parent);
        sprite->spriteName = "btn_xanh";
        auto* label = Add<UILabel>("Label", sprite);
        label->SetAnchor(UIAnchor::Stretch);
        label->SetText("OK");
        return sprite->gameObject()->AddComponent<UIButton>();
    }
};

TEST_F(UIButtons, ClickByNameRunsListenersAndTheBoundHandler) {
    UIButton* play = MakeButton("Play", {0, 0});
    int listened = 0, bound = 0, rebound = 0;
    play->onClick += [&] { ++listened; };
    play->Bind([&] { ++bound; });
    EXPECT_TRUE(UITest::Click("Play"));
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(bound, 1);

    // Binding again replaces the handler; listeners stay.
    play->Bind([&] { ++rebound; });
    EXPECT_TRUE(UITest::Click("UI/Play"));
    EXPECT_EQ(listened, 2);
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(rebound, 1);
    EXPECT_EQ(UITest::LabelText("Play/Label"), "OK");
}

TEST_F(UIButtons, DisabledButtonsIgnoreClicksButStillBlockWhatIsBehind) {
    UIButton* behind = MakeButton("Behind", {0, 0});
    UIButton* front = MakeButton("Front", {0, 0});
    int behindClicks = 0, frontClicks = 0;
    behind->onClick += [&] { ++behindClicks; };
    front->onClick += [&] { ++frontClicks; };
    front->SetIsEnabled(false);

    LogCapture log;
    EXPECT_FALSE(UITest::Click("Front"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
    EXPECT_FALSE(UITest::Click("Behind"));  // covered by Front
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "covered by 'Front'"));
    Tap({0, 0});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(behindClicks, 0);
    EXPECT_FALSE(front->Click());

    front->SetIsEnabled(true);
    EXPECT_TRUE(UITest::Click("Front"));
    EXPECT_EQ(frontClicks, 1);
    front->gameObject()->SetActive(false);
    EXPECT_FALSE(UITest::Click("Front"));  // not found among active objects
    EXPECT_TRUE(UITest::Click("Behind"));
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(UIButtons, AClickNeedsPressAndReleaseOnTheSameButton) {
    UIButton* a = MakeButton("A", {-200, 0});
    UIButton* b = MakeButton("B", {200, 0});
    int aClicks = 0, bClicks = 0;
    a->onClick += [&] { ++aClicks; };
    b->onClick += [&] { ++bClicks; };

    Down({-200, 0});
    EXPECT_TRUE(a->pressed());
    Up({200, 0});  // released over B
    EXPECT_FALSE(a->pressed());
    EXPECT_EQ(aClicks + bClicks, 0);

    // Pressing on the label inside the button presses the button.
    Down({-260, 10});
    Up({-260, 10});
    EXPECT_EQ(aClicks, 1);

    // Sliding off and back on before release still clicks, as long as it is not a drag that
    // something took (nothing here takes drags).
    Down({-200, 0});
    Move({0, 0});
    Move({-200, 0});
    Up({-200, 0});
    EXPECT_EQ(aClicks, 2);
}

TEST_F(UIButtons, PressedButtonsDrawSmallerAndDarkerButHitTestUnchanged) {
    UIButton* ok = MakeButton("Ok", {0, 0});
    auto* sprite = ok->GetComponent<UISprite>();
    Down({95, 0});  // near the right edge
    ASSERT_TRUE(ok->pressed());
    std::vector<UIVisit> drawn = root->DrawList();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].frame.toRoot.ApplyBounds(drawn[0].frame.rect).width(),
                200 * ok->pressedScale, 1e-3f);
    EXPECT_EQ(drawn[0].tint, ok->pressedTint);
    EXPECT_EQ(drawn[1].tint, ok->pressedTint);  // the label is tinted with its button
    EXPECT_NEAR(sprite->worldRect().width(), 200, 1e-3f);
    int clicks = 0;
    ok->onClick += [&] { ++clicks; };
    Up({98, 0});  // inside the unscaled rectangle, outside the drawn one
    EXPECT_EQ(clicks, 1);

    ok->SetIsEnabled(false);
    EXPECT_EQ(root->DrawList()[0].tint, ok->disabledTint);
}

TEST_F(UIButtons, HoverFollowsTheMouse) {
    UIButton* ok = MakeButton("Ok", {0, 0});
    Move({500, 300});
    EXPECT_FALSE(ok->hovered());
    Move({0, 0});
    EXPECT_TRUE(ok->hovered());
    EXPECT_EQ(root->DrawList()[0].tint, ok->hoverTint);
    Move({500, 300});
    EXPECT_FALSE(ok->hovered());
    // A finger leaves when lifted.
    Down({0, 0}, 3);
    EXPECT_TRUE(ok->hovered());
    Up({0, 0}, 3);
    EXPECT_FALSE(ok->hovered());
}

TEST_F(UIButtons, AHandlerMayDestroyItsOwnButton) {
    UIButton* close = MakeButton("Close", {0, 0});
    int after = 0;
    close->onClick += [&] { Destroy(close->gameObject()); };
    close->Bind([&] { ++after; });
    EXPECT_TRUE(UITest::Click("Close"));
    EXPECT_EQ(after, 1);
    Frame();
    EXPECT_EQ(UITest::Find("Close"), nullptr);
}

}  // namespace
}  // namespace crashlab::testing
