/*
 * Drives a text field through the root's pointer, text and key injection and checks its value, its
 * label and the events it raises. Injected text reaches the field only while it has the focus,
 * which it gains by a press or Focus and loses on Enter or a press elsewhere. The label mirrors
 * the value, or shows the placeholder in its own colour when the field is empty and unfocused.
 */
#include "platform/ui/UIInput.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITest.h"

namespace crashlab::testing {
namespace {

class UIInputs : public UIFixture {
  protected:
    UIInput* input = nullptr;
    UILabel* label = nullptr;
    std::vector<std::string> changes, submits;

    void SetUp() override {
        UIFixture::SetUp();
        auto* field = AddAt("Name", {0, 0}, {400, 64});
        label = Add<UILabel>("Text", field);
        label->SetAnchor(UIAnchor::Stretch);
        // The colour typed text must come back to after the placeholder's colour has been shown.
        label->color = Color(0.2f, 0.2f, 0.2f, 1);
        input = field->gameObject()->AddComponent<UIInput>();
        input->label = label;
        input->placeholder = "Level name";
        input->onChange += [this](const std::string& v) { changes.push_back(v); };
        input->onSubmit += [this](const std::string& v) { submits.push_back(v); };
        // No frame has run yet, so the placeholder is put on the label by hand.
        input->UpdateLabel();
    }
};

TEST_F(UIInputs, APressFocusesAndTypedUtf8IsAppended) {
    EXPECT_EQ(label->text(), "Level name");
    EXPECT_EQ(label->color, input->placeholderColor);
    root->InjectText("ignored");  // nothing has the focus yet
    EXPECT_EQ(input->value(), "");

    Tap({0, 0});
    ASSERT_TRUE(input->isFocused());
    EXPECT_EQ(root->focus(), input);
    EXPECT_EQ(label->text(), "");  // the placeholder goes while typing
    root->InjectText("Crash ");
    UITest::Type("тест ");
    root->InjectText("\xF0\x9F\x98\x80");  // 😀, four bytes
    EXPECT_EQ(input->value(), "Crash тест 😀");
    EXPECT_EQ(label->text(), "Crash тест 😀");
    EXPECT_EQ(label->color, Color(0.2f, 0.2f, 0.2f, 1));
    // One change per injected string, not per character; the text sent before the focus raised
    // none.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UIInputs, BackspaceRemovesOneCodePoint) {
    input->Focus();
    // The characters take one, two, three and four bytes in UTF-8, so removing single bytes would
    // leave broken text. The fifth Backspace finds an empty value and raises no change.
    root->InjectText("aé€😀");
    std::vector<std::string> expected = {"aé€", "aé", "a", "", ""};
    for (const std::string& e : expected) {
        root->InjectKey(UIKey::Backspace);
        EXPECT_EQ(input->value(), e);
    }
    EXPECT_EQ(changes.back(), "");
    EXPECT_EQ(changes.size(), 5u);  // one for the typing, four for the deletions
}

TEST_F(UIInputs, LimitControlCharactersAndBrokenUtf8) {
    input->characterLimit = 5;
    input->Focus();
    root->InjectText("ab\x01\n\tc\x7F");
    EXPECT_EQ(input->value(), "abc");
    // The lone lead byte is dropped but the bracket after it is kept, as it is a valid character
    // of its own.
    root->InjectText("\xC3(\xE2\x82");  // a truncated two-byte and three-byte sequence
    EXPECT_EQ(input->value(), "abc(");
    root->InjectText("日本語");
    // Four of the five places are taken, so only the first of three characters fits. The limit
    // counts code points, not bytes, and SetValue is cut by it too.
    EXPECT_EQ(input->value(), "abc(日");  // five code points
    input->SetValue("123456789");
    EXPECT_EQ(input->value(), "12345");

    // Zero does not block typing: both digits below get in. The filter works character by
    // character, so a refused letter does not reject the rest of the string.
    input->characterLimit = 0;
    input->acceptCharacter = [](char32_t c) { return c >= '0' && c <= '9'; };
    input->SetValue("");
    root->InjectText("4a2");
    EXPECT_EQ(input->value(), "42");
}

TEST_F(UIInputs, EnterSubmitsAndPressingElsewhereBlurs) {
    Tap({0, 0});
    root->InjectText("Hill");
    root->InjectKey(UIKey::Enter);
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(submits[0], "Hill");
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(root->focus(), nullptr);
    // Without the focus this goes nowhere, and the submitted value stays.
    root->InjectText("x");
    EXPECT_EQ(input->value(), "Hill");

    Tap({0, 0});
    EXPECT_TRUE(input->isFocused());
    Tap({500, 300});  // empty space
    EXPECT_FALSE(input->isFocused());

    input->SetValue("");
    EXPECT_EQ(label->text(), "Level name");  // unfocused and empty again
}

TEST_F(UIInputs, TheValueIsShownWithoutReadingColourTags) {
    input->Focus();
    root->InjectText("[FF0000]Boss[-]");
    // With tags read, plainText would be just Boss.
    EXPECT_EQ(label->plainText(), "[FF0000]Boss[-]");
    EXPECT_FALSE(label->supportEncoding);
}

}  // namespace
}  // namespace crashlab::testing
