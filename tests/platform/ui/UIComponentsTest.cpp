/*
 * Turns JSON screen descriptions into live objects and checks that component types, fields, enum
 * names, object references and child objects arrive as written. The fixture fills a registry, and
 * that registry tells the template parser which components exist and which fields they take. Two
 * tests go the whole way: parse, instantiate under the UI root, then look the objects up and read
 * or click them. The last one stops at the parser and reads its error text.
 */
#include "platform/ui/UIComponents.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITest.h"

namespace crashlab::testing {
namespace {

class UIContent : public UIFixture {
  protected:
    ComponentRegistry registry;
    // The base SetUp creates the root that Build later uses as the parent. Registration runs under
    // a log capture, so an error logged there fails whichever test is running.
    void SetUp() override {
        UIFixture::SetUp();
        LogCapture log;
        RegisterUIComponents(registry);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    // Returns null when the text does not parse. The EXPECT only records the failure and carries
    // on, so callers need their own ASSERT before they use the result.
    GameObject* Build(std::string_view json) {
        std::string error;
        auto parsed = Template::Parse(json, "screen.json", &error, {&registry, nullptr});
        EXPECT_TRUE(parsed.has_value()) << error;
        return parsed ? Instantiate(*parsed, &root->transform()) : nullptr;
    }
};

TEST_F(UIContent, AScreenFromATemplateLaysOutAndClicks) {
    GameObject* screen = Build(R"({
        "name": "Menu",
        "components": [{"type": "UIWidget", "anchorX": "Stretch", "anchorY": "Stretch",
                        "raycastTarget": false}],
        "children": [
          {"name": "Play", "position": [-20, 30, 0],
           "components": [{"type": "UISprite", "spriteName": "btn_xanh", "width": 240,
                           "height": 72, "anchorX": "Right", "anchorY": "Bottom",
                           "pivot": [1, 0], "depth": 3},
                          {"type": "UIButton", "pressedScale": 0.9}],
           "children": [{"name": "Label", "components": [
             {"type": "UILabel", "anchorX": "Stretch", "anchorY": "Stretch", "text": "[E37115]Play[-]",
              "fontSize": 30, "bold": true, "color": "#F1FAEE", "overflow": "Shrink"}]}]},
          {"name": "Spinner", "components": [
             {"type": "TweenRotation", "to": [0, 0, -360], "style": "Loop", "duration": 0.8,
              "ignoreTimeScale": true, "tweenGroup": 4}]}
        ]})");
    ASSERT_NE(screen, nullptr);
    auto* play = UITest::FindWidget<UISprite>("Menu/Play");
    ASSERT_NE(play, nullptr);
    // The pivot [1, 0] puts the sprite's bottom right corner at [-20, 30] from the parent's bottom
    // right corner, (640, -360). That corner lands on (620, -330); 240 to the left is 380 and 72
    // up is -258.
    EXPECT_EQ(play->worldRect(), (UIRect{380, -330, 620, -258}));
    EXPECT_EQ(play->depth, 3);
    auto* label = UITest::FindWidget<UILabel>("Play/Label");
    ASSERT_NE(label, nullptr);
    // The colour tags are in the text but not in plainText.
    EXPECT_EQ(label->plainText(), "Play");
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->overflow, UIOverflow::Shrink);
    EXPECT_FLOAT_EQ(label->fontSize(), 30);

    auto* button = play->GetComponent<UIButton>();
    EXPECT_FLOAT_EQ(button->pressedScale, 0.9f);
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    EXPECT_TRUE(UITest::Click("Play"));
    EXPECT_EQ(clicks, 1);

    auto* spin = UITest::FindWidget<TweenRotation>("Spinner");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->style, TweenStyle::Loop);
    EXPECT_EQ(spin->tweenGroup, 4);
    EXPECT_EQ(spin->to, Vector3(0, 0, -360));
}

TEST_F(UIContent, ReferencesAndPrivateStateComeFromContent) {
    GameObject* zoom = Build(R"({
        "name": "Zoom",
        "components": [{"type": "UIWidget", "width": 400, "height": 40},
                       {"type": "UISlider", "thumb": "Thumb", "value": 0.25, "numberOfSteps": 5},
                       {"type": "UIButton", "isEnabled": false}],
        "children": [{"name": "Thumb", "components": [{"type": "UIWidget", "width": 40,
                                                         "height": 40}]}]})");
    ASSERT_NE(zoom, nullptr);
    auto* slider = zoom->GetComponent<UISlider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Content names the thumb by a string; after instantiation the reference is the new child
    // object itself.
    EXPECT_EQ(slider->thumb.get(), zoom->transform().Find("Thumb")->gameObject());
    EXPECT_FALSE(zoom->GetComponent<UIButton>()->isEnabled());
    Frame();  // Start puts the thumb on the value
    // The track is 400 wide and centred on 0, so it starts at -200, and a quarter of the way along
    // is -200 + 0.25 * 400 = -100.
    EXPECT_FLOAT_EQ(slider->thumb->GetComponent<UIWidget>()->worldRect().center().x, -100);
}

TEST_F(UIContent, UnknownFieldsAndMembersAreTemplateErrors) {
    std::string error;
    auto bad = Template::Parse(
        R"({"name": "X", "components": [{"type": "UILabel", "anchorX": "Middle", "txt": "a"}]})",
        "bad.json", &error, {&registry, nullptr});
    EXPECT_FALSE(bad.has_value());
    // One known field with a bad enum member and one unknown field: both must be named in the same
    // error string, so parsing may not stop at the first problem.
    EXPECT_NE(error.find("anchorX"), std::string::npos) << error;
    EXPECT_NE(error.find("txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace crashlab::testing
