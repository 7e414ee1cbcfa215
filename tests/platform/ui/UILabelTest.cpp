#include "platform/ui/UILabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/UITextLayout.h"

namespace crashlab::testing {
namespace {

// With the fixed metrics a code point is half the font size wide: at 20 units, 10 per character,
// and lines are 25 units apart.
std::vector<std::string> LineTexts(const UILabel& label) {
    std::vector<std::string> out;
    std::string plain = label.plainText();
    for (const UITextLine& l : label.Layout().lines)
        out.push_back(plain.substr(l.begin, l.end - l.begin));
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    float width;
    std::vector<std::string> lines;
};

class LabelWrap : public UIFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LabelWrap, BreaksLinesToTheWidth) {
    const WrapCase& c = GetParam();
    auto* label = Add<UILabel>("Label");
    label->SetFontSize(20);
    label->SetSize(c.width, 400);
    label->SetText(c.text);
    EXPECT_EQ(LineTexts(*label), c.lines) << c.text;
    for (const UITextLine& l : label->Layout().lines) EXPECT_LE(l.width, c.width + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LabelWrap,
    ::testing::Values(
        WrapCase{"fits_on_one_line", "Play again", 100, {"Play again"}},
        WrapCase{"breaks_at_spaces", "one two three", 80, {"one two", "three"}},
        WrapCase{"trailing_space_does_not_count", "abcd efgh", 40, {"abcd", "efgh"}},
        WrapCase{"newline_forces_a_break", "a\nb", 400, {"a", "b"}},
        WrapCase{"blank_line_is_kept", "a\n\nb", 400, {"a", "", "b"}},
        WrapCase{"word_wider_than_line_is_split", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
        // The fixed metrics count the mark as a character of its own, so "abce+mark" is too
        // wide; the split must fall before the e, not between it and its mark.
        WrapCase{
            "combining_mark_stays_with_its_letter", "abce\xCC\x81z", 40, {"abc", "e\xCC\x81z"}},
        WrapCase{"breaks_after_hyphen", "well-known", 60, {"well-", "known"}},
        WrapCase{"cyrillic_wraps_by_words", "Привет мир", 60, {"Привет", "мир"}},
        WrapCase{"ideographs_break_between_characters",
                 "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
                 20,
                 {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xB8\x96\xE7\x95\x8C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFixture, LabelColourRunsFollowTheirTextAcrossLines) {
    auto* label = Add<UILabel>("Label");
    label->SetFontSize(20);
    label->SetSize(60, 400);
    label->color = Color::white();
    label->SetText("ab [FF0000]cd ef[-] gh");
    const UITextBlock& block = label->Layout();
    ASSERT_EQ(block.lines.size(), 2u);
    // "ab cd" then "ef gh": the red run is split over both lines.
    ASSERT_EQ(block.lines[0].runs.size(), 2u);
    EXPECT_EQ(block.lines[0].runs[0].text, "ab ");
    EXPECT_EQ(block.lines[0].runs[1].text, "cd");
    EXPECT_FLOAT_EQ(block.lines[0].runs[1].x, 30);
    EXPECT_EQ(block.lines[0].runs[1].color, Color(1, 0, 0, 1));
    ASSERT_EQ(block.lines[1].runs.size(), 2u);
    EXPECT_EQ(block.lines[1].runs[0].text, "ef");
    EXPECT_EQ(block.lines[1].runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(block.lines[1].runs[1].text, " gh");
    EXPECT_EQ(block.lines[1].runs[1].color, Color::white());
    EXPECT_FLOAT_EQ(block.lines[1].top, 25);
    EXPECT_EQ(label->text(), "ab [FF0000]cd ef[-] gh");
}

TEST_F(UIFixture, LabelWithMarkupOffShowsTagsAndMeasuresThem) {
    auto* label = Add<UILabel>("Name");
    label->SetFontSize(20);
    label->wrap = false;
    label->supportEncoding = false;
    label->SetText("[FF0000]Bob");
    EXPECT_EQ(label->plainText(), "[FF0000]Bob");
    ASSERT_EQ(label->runs().size(), 1u);
    EXPECT_FLOAT_EQ(label->Layout().width, 110);
}

TEST_F(UIFixture, LabelFontSizeNeverGoesBelowTheMinimum) {
    LogCapture log;
    auto* label = Add<UILabel>("Tiny");
    label->SetFontSize(12);
    EXPECT_FLOAT_EQ(label->fontSize(), UILabel::kMinFontSize);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tiny"));
    label->SetFontSize(30);
    EXPECT_FLOAT_EQ(label->fontSize(), 30);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(UIFixture, LabelOverflowModes) {
    auto* label = Add<UILabel>("Body");
    label->SetFontSize(40);  // 20 per character, 50 per line
    label->SetSize(100, 100);
    label->SetText("aaaa bbbb cccc dddd");  // four lines at 40

    label->overflow = UIOverflow::Overflow;
    EXPECT_EQ(label->Layout().lines.size(), 4u);
    EXPECT_EQ(label->size(), Vector2(100, 100));

    label->overflow = UIOverflow::Clamp;
    EXPECT_EQ(label->Layout().lines.size(), 2u);

    label->overflow = UIOverflow::ResizeHeight;
    EXPECT_EQ(label->size(), Vector2(100, 200));
    EXPECT_EQ(label->Layout().lines.size(), 4u);

    label->overflow = UIOverflow::ResizeFreely;
    EXPECT_EQ(label->size(), Vector2(380, 50));  // one line of 19 characters

    // Shrinking steps the size down until the text fits: at 20 units, "aaaa bbbb" (90) and
    // "cccc dddd" make two lines of 25, 50 in all.
    label->overflow = UIOverflow::Shrink;
    EXPECT_LT(label->effectiveFontSize(), 40);
    EXPECT_LE(label->Layout().height, 100);
    EXPECT_GE(label->effectiveFontSize(), UILabel::kMinFontSize);
    // Text that cannot fit stops at the minimum size.
    label->SetText(std::string(200, 'x'));
    EXPECT_FLOAT_EQ(label->effectiveFontSize(), UILabel::kMinFontSize);
}

TEST_F(UIFixture, LabelAlignmentPlacesLines) {
    auto* label = Add<UILabel>("Title");
    label->SetFontSize(20);
    label->SetSize(200, 100);
    label->SetText("abcd");  // 40 wide, 25 high
    struct Case {
        UITextAlign h;
        UITextVAlign v;
        Vector2 origin;  // top-left of the line in the label's own space (pivot at its centre)
    } cases[] = {
        {UITextAlign::Left, UITextVAlign::Top, {-100, 50}},
        {UITextAlign::Center, UITextVAlign::Middle, {-20, 12.5f}},
        {UITextAlign::Right, UITextVAlign::Bottom, {60, -25}},
    };
    for (const Case& c : cases) {
        label->alignment = c.h;
        label->verticalAlignment = c.v;
        EXPECT_EQ(label->LineOrigin(label->Layout().lines[0]), c.origin);
    }
    label->alignment = UITextAlign::Left;
    label->verticalAlignment = UITextVAlign::Top;
    EXPECT_EQ(label->EndOfText(), Vector2(-60, 37.5f));
}

TEST_F(UIFixture, LabelLayoutFollowsBoundMetrics) {
    // Metrics twice as wide: the cached layout must notice the new binding.
    struct Wide final : UITextMetrics {
        float Width(std::string_view t, float size, bool) const override {
            return static_cast<float>(t.size()) * size;
        }
        float LineHeight(float size, bool) const override { return size; }
    };
    auto* label = Add<UILabel>("Label");
    label->SetFontSize(20);
    label->SetSize(90, 100);
    label->SetText("ab cd");
    EXPECT_EQ(label->Layout().lines.size(), 1u);
    UITextMeasure::SetMetrics(std::make_shared<Wide>());
    EXPECT_EQ(label->Layout().lines.size(), 2u);
    UITextMeasure::SetMetrics(nullptr);
    EXPECT_EQ(label->Layout().lines.size(), 1u);
}

}  // namespace
}  // namespace crashlab::testing
