/*
 * Checks the classifying of code points as letters or digits, the decoding of UTF-8 and the
 * encoding of single code points. ForEachCodePoint is tested at the level of its steps, each with
 * a code point, a validity flag and a byte range, while DecodeUtf8 gives a whole string or
 * nothing. The same ill-formed inputs go through both, so the two must agree on what is valid.
 * Encoding is checked against fixed bytes and then by decoding those bytes again.
 */
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace crashlab {
namespace {

TEST(Unicode, IsLetterOrDigitFollowsDotNetCategories) {
    struct Case {
        char32_t codePoint;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {U'A', true, "Latin upper"},
        {U'z', true, "Latin lower"},
        {U'7', true, "ASCII digit"},
        {U'_', false, "underscore"},
        {U' ', false, "space"},
        {U'-', false, "hyphen"},
        {U'.', false, "full stop"},
        {U'\u00E9', true, "é precomposed"},
        {U'\u0416', true, "Cyrillic Zhe"},
        {U'\u044F', true, "Cyrillic ya"},
        {U'\u1EA0', true, "Vietnamese A with dot below, precomposed"},
        {U'\u1EC7', true, "Vietnamese e with circumflex and dot below"},
        {U'\u01B0', true, "Vietnamese u with horn"},
        {U'\u0301', false, "combining acute (Mn)"},
        {U'\u0323', false, "combining dot below (Mn)"},
        {U'\u4E2D', true, "CJK ideograph"},
        {U'\u3042', true, "Hiragana"},
        {U'\u0663', true, "Arabic-Indic digit three"},
        {U'\u0628', true, "Arabic letter beh"},
        {U'\uFF15', true, "fullwidth digit five"},
        {U'\uFF21', true, "fullwidth A"},
        {U'\U0001F600', false, "emoji"},
        {U'\u00B2', false, "superscript two (No)"},
        {U'\u2160', false, "Roman numeral one (Nl)"},
        {U'\u02B0', true, "modifier letter small h (Lm)"},
        {U'\u01C5', true, "titlecase Dz (Lt)"},
        {U'\U0002000B', true, "CJK extension B ideograph"},
        {char32_t{0xD800}, false, "lone surrogate"},
        {char32_t{0x110000}, false, "past the last code point"},
        {char32_t{0xFFFFFFFF}, false, "far past the last code point"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsLetterOrDigit(c.codePoint), c.expected) << c.what;
}

// Decoding does not normalize: the two spellings of the same Vietnamese word give four code points
// when precomposed and six with separate marks.
TEST(Unicode, DecodesWellFormedText) {
    struct Case {
        std::string text;
        std::u32string codePoints;
    };
    const Case cases[] = {
        {"", U""},
        {"Crash", U"Crash"},
        {"Жук", U"\u0416\u0443\u043A"},
        {"Việt", U"Vi\u1EC7t"},                         // precomposed
        {"Vie\xCC\xA3\xCC\x82t", U"Vie\u0323\u0302t"},  // e + dot below + circumflex
        {"中文", U"\u4E2D\u6587"},
        {"\xD9\xA3\xEF\xBC\x95", U"\u0663\uFF15"},  // Arabic-Indic 3, fullwidth 5
        {"ok😀", U"ok\U0001F600"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    };
    for (const Case& c : cases) {
        auto decoded = DecodeUtf8(c.text);
        // Ends the test before the optional is read, since reading an empty one is undefined.
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.codePoints) << c.text;
    }
}

TEST(Unicode, ReportsEachIllFormedSequence) {
    struct Step {
        char32_t codePoint;
        bool valid;
        // Both count bytes in the input, not code points. Each step starts where the one before it
        // ended, so together they cover the whole text.
        std::size_t offset, length;
    };
    struct Case {
        std::string text;
        std::vector<Step> steps;
        const char* what;
    };
    // A cut-off but possible start counts as one step: E4 B8 before \"x\" is reported once with
    // length 2. A0 can never follow ED, so there each of the three bytes is its own step. The
    // literal \"a\\xFF\" is split from \"b\" because a hex escape takes in all hex digits that
    // follow, and b is one.
    const Case cases[] = {
        {"a\xFF"
         "b",
         {{U'a', true, 0, 1}, {0xFFFD, false, 1, 1}, {U'b', true, 2, 1}},
         "byte that never appears in UTF-8"},
        {"\xE4\xB8x", {{0xFFFD, false, 0, 2}, {U'x', true, 2, 1}}, "truncated three-byte sequence"},
        {"\xC3", {{0xFFFD, false, 0, 1}}, "truncated at the end"},
        {"\xC0\xAF", {{0xFFFD, false, 0, 1}, {0xFFFD, false, 1, 1}}, "overlong slash"},
        {"\xED\xA0\x80",
         {{0xFFFD, false, 0, 1}, {0xFFFD, false, 1, 1}, {0xFFFD, false, 2, 1}},
         "encoded surrogate"},
        {"\xF4\x90\x80\x80",
         {{0xFFFD, false, 0, 1},
          {0xFFFD, false, 1, 1},
          {0xFFFD, false, 2, 1},
          {0xFFFD, false, 3, 1}},
         "past U+10FFFF"},
        {"\x80z", {{0xFFFD, false, 0, 1}, {U'z', true, 1, 1}}, "stray continuation byte"},
        {"\xC3\xA9", {{0xE9, true, 0, 2}}, "valid two-byte sequence"},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        // This callback returns nothing, so the walk goes on past bad sequences to the end of the
        // text.
        bool allValid = ForEachCodePoint(c.text, [&](const DecodedCodePoint& step) {
            steps.push_back({step.codePoint, step.valid, step.offset, step.length});
        });
        // Guards the loop below, which indexes both vectors with the same counter.
        ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
        bool expectValid = true;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].codePoint, c.steps[i].codePoint) << c.what << " step " << i;
            EXPECT_EQ(steps[i].valid, c.steps[i].valid) << c.what << " step " << i;
            EXPECT_EQ(steps[i].offset, c.steps[i].offset) << c.what << " step " << i;
            EXPECT_EQ(steps[i].length, c.steps[i].length) << c.what << " step " << i;
            // The expected result is built from the table: one invalid step is enough to make the
            // walk return false and DecodeUtf8 return nothing.
            expectValid = expectValid && c.steps[i].valid;
        }
        EXPECT_EQ(allValid, expectValid) << c.what;
        EXPECT_EQ(DecodeUtf8(c.text).has_value(), expectValid) << c.what;
    }
}

// The step for which the callback returns false has already been delivered, so b is in the result,
// but c and the bad byte after it are never reached.
TEST(Unicode, WalkStopsWhenTheCallbackSaysSo) {
    std::u32string seen;
    ForEachCodePoint("abc\xFF", [&](const DecodedCodePoint& step) {
        seen.push_back(step.codePoint);
        return step.codePoint != U'b';
    });
    EXPECT_EQ(seen, U"ab");
}

TEST(Unicode, AppendUtf8EncodesScalarValues) {
    struct Case {
        char32_t codePoint;
        std::string bytes;
        bool valid;
    };
    // Rows sit on both sides of each change in length: 7F takes one byte and 80 two, 7FF two and
    // 800 three, FFFF three. For E9 the bits 11101001 split into 00011 and 101001, which gives C3
    // A9. Surrogates and values above 10FFFF append EF BF BD, the bytes of U+FFFD, and return
    // false.
    const Case cases[] = {
        {U'A', "A", true},
        {0x7F, "\x7F", true},
        {0x80, "\xC2\x80", true},
        {0xE9, "\xC3\xA9", true},
        {0x7FF, "\xDF\xBF", true},
        {0x800, "\xE0\xA0\x80", true},
        {0x4E2D, "\xE4\xB8\xAD", true},
        {0xFFFF, "\xEF\xBF\xBF", true},
        {0x1F600, "\xF0\x9F\x98\x80", true},
        {0x10FFFF, "\xF4\x8F\xBF\xBF", true},
        {0xD800, "\xEF\xBF\xBD", false},
        {0xDFFF, "\xEF\xBF\xBD", false},
        {0x110000, "\xEF\xBF\xBD", false},
    };
    for (const Case& c : cases) {
        // Starts with some text to show that the function appends and keeps what is already there,
        // also when it returns false.
        std::string out = "x";
        EXPECT_EQ(AppendUtf8(out, c.codePoint), c.valid)
            << std::hex << static_cast<std::uint32_t>(c.codePoint);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<std::uint32_t>(c.codePoint);
        // Invalid rows are left out because their bytes decode to U+FFFD and not to the code point
        // that was passed in.
        if (c.valid) {
            auto back = DecodeUtf8(c.bytes);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, std::u32string(1, c.codePoint));
        }
    }
}

}  // namespace
}  // namespace crashlab
