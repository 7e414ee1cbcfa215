/*
 * Checks how text with colour tags is split into runs of one colour each. A table feeds
 * ParseColorMarkup one string per case and compares the runs with the expected text and colour,
 * using Hex to make colours readable. A separate test passes text through EscapeColorMarkup before
 * placing it in a tagged sentence, so that brackets in the inserted text remain visible
 * characters.
 */
#include "platform/ui/UITextMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace crashlab {
namespace {

struct Run {
    std::string text;
    std::string hex;  // colour as RRGGBB
};

// Adding 0.5 before the cast rounds to the nearest byte: 0x32 is stored as 50 / 255, and if the
// product came back as 49.999 a bare cast would give 49. The buffer holds six digits and the
// terminator, so channels must stay within 0 to 1.
std::string Hex(Color c) {
    char buf[8];
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

struct MarkupCase {
    const char* name;
    const char* text;
    bool markup;
    std::vector<Run> expected;
};

class ColorMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(ColorMarkup, ParsesIntoColouredRuns) {
    const MarkupCase& c = GetParam();
    // An alpha of 200 instead of 255 makes it noticeable if a tag replaced the whole colour and
    // not just red, green and blue.
    const Color base = Color::FromRGBA8(0x32, 0x32, 0x32, 200);
    UIRichText parsed = ParseColorMarkup(c.text, base, c.markup);
    std::vector<UITextRun> runs = parsed.Runs();
    // An assertion that stops the test, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(runs.size(), c.expected.size()) << c.text;
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.expected[i].text) << c.text << " run " << i;
        EXPECT_EQ(Hex(runs[i].color), c.expected[i].hex) << c.text << " run " << i;
        // Tags recolour; the label's alpha stays on every run.
        EXPECT_FLOAT_EQ(runs[i].color.a, base.a);
        joined += runs[i].text;
    }
    // The plain text must equal the runs put end to end, so consumed tags are missing from it and
    // literal brackets are kept.
    EXPECT_EQ(parsed.plain, joined);
}

// Colours work as a stack: an opening tag pushes, [-] pops, and a pop with nothing pushed is
// swallowed. Neighbouring pieces of equal colour form one run, which is why "[-]a[-][-]b" gives a
// single "ab". The sequence "[[]" stands for one literal bracket. Case names become part of the
// test names, so they must be unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorMarkup,
    ::testing::Values(
        MarkupCase{"plain", "Hello", true, {{"Hello", "323232"}}},
        MarkupCase{"empty", "", true, {}},
        MarkupCase{"one_tag",
                   "Score [E37115]120[-] pts",
                   true,
                   {{"Score ", "323232"}, {"120", "E37115"}, {" pts", "323232"}}},
        MarkupCase{"lower_case_hex", "[e37115]x", true, {{"x", "E37115"}}},
        MarkupCase{
            "nested_tags_pop_in_order",
            "a[FF0000]b[00FF00]c[-]d[-]e",
            true,
            {{"a", "323232"}, {"b", "FF0000"}, {"c", "00FF00"}, {"d", "FF0000"}, {"e", "323232"}}},
        MarkupCase{"pop_at_bottom_of_stack_is_consumed", "[-]a[-][-]b", true, {{"ab", "323232"}}},
        MarkupCase{"unclosed_tag_colours_to_the_end",
                   "x[32BB8F]yz",
                   true,
                   {{"x", "323232"}, {"yz", "32BB8F"}}},
        MarkupCase{"tag_at_end_shows_nothing", "done[FF0000]", true, {{"done", "323232"}}},
        MarkupCase{"five_digits_is_literal", "[12345]x", true, {{"[12345]x", "323232"}}},
        MarkupCase{"non_hex_is_literal", "[GGGGGG]x", true, {{"[GGGGGG]x", "323232"}}},
        MarkupCase{"seven_digits_is_literal", "[1234567]x", true, {{"[1234567]x", "323232"}}},
        MarkupCase{"unknown_tag_is_literal", "[b]bold[/b]", true, {{"[b]bold[/b]", "323232"}}},
        MarkupCase{"unterminated_is_literal", "[FF0000", true, {{"[FF0000", "323232"}}},
        MarkupCase{"literal_then_real_tag", "[[FF0000]x", true, {{"[", "323232"}, {"x", "FF0000"}}},
        MarkupCase{"escaped_bracket", "[[]FF0000]x", true, {{"[FF0000]x", "323232"}}},
        MarkupCase{
            "markup_off_shows_tags", "[FF0000]Admin[-]", false, {{"[FF0000]Admin[-]", "323232"}}},
        MarkupCase{"utf8_inside_tags",
                   "[00FF00]Привет[-] 😀",
                   true,
                   {{"Привет", "00FF00"}, {" 😀", "323232"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorMarkupEscape, RemoteTextInsideMarkedUpSentenceStaysLiteral) {
    // A level name typed by another player, shown inside an authored coloured sentence.
    std::string remote = "[FF0000]Hacked[-][-]";
    // Only the inserted name is escaped; the tags around it must keep working. Unescaped, its own
    // [FF0000] would recolour "Hacked" and its extra pops would end the authored colour early.
    std::string sentence =
        "Delete level [E37115]" + EscapeColorMarkup(remote) + "[-] from database?";
    std::vector<UITextRun> runs = ParseColorMarkup(sentence, Color::white()).Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Delete level ");
    EXPECT_EQ(runs[1].text, remote);
    EXPECT_EQ(Hex(runs[1].color), "E37115");
    EXPECT_EQ(runs[2].text, " from database?");
    EXPECT_EQ(Hex(runs[2].color), "FFFFFF");
}

}  // namespace
}  // namespace crashlab
