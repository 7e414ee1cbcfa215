/*
 * Pins down the text that Format produces for patterns with numbered placeholders and that
 * FormatNumber produces for a single value and format. The number tests are tables, and those that
 * expect no error go through one shared helper. Rounding is the point to watch: digit pictures
 * such as \"0.00\" first cut the value to a fixed count of significant digits and round halves
 * away from zero, while F and N round the exact stored value with ties to even. Unusable input
 * never stops the output; it logs one error, and the tests count errors with LogCapture.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

// The type placed in value is part of the case: 0.1f and 0.1 take different paths, and so do the
// integer 0 and the double 0.0. Changing a literal's suffix changes what the row tests.
struct NumberCase {
    FormatArg value;
    const char* format;
    const char* expected;
};

// Runs a table through FormatNumber and checks that none of it logs an error.
void ExpectNumbers(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        // Made anew for each row, so that an unexpected error is reported against the format that
        // caused it.
        LogCapture log;
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << "format \"" << c.format << "\"";
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "format \"" << c.format << "\"";
    }
}

TEST(FormatComposite, GameStrings) {
    LogCapture log;
    // The percent sign stands outside the placeholder, so it is copied and does not scale the
    // value: 12.5 with the picture \"0\" rounds to 13 and the text reads \"13%\". Inside the
    // picture, \"0%\" would multiply by 100.
    EXPECT_EQ(Format("{0}Level Bonus({1}+{2:0}%{3}):", "[323232]", 5, 12.5, "[-]"),
              "[323232]Level Bonus(5+13%[-]):");
    EXPECT_EQ(Format("({0:0}/{1:0})", 2.5f, 3.5f), "(3/4)");
    EXPECT_EQ(Format("{0} không tìm thấy doll prefab id={1}.", "Doll", 7),
              "Doll không tìm thấy doll prefab id=7.");
    EXPECT_EQ(Format("wifiStatus: {0}   isConnecting: {1}", 3, true),
              "wifiStatus: 3   isConnecting: True");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(FormatComposite, PlaceholdersEscapesAndAlignment) {
    // Holds finished text instead of a pattern and arguments, because the rows differ in the
    // number and types of their arguments.
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Must come before the table: Format runs while the rows are being built, so a capture
    // declared later would miss its errors.
    LogCapture log;
    // A width pads but never cuts: 42 in width 5 gains three spaces, while 12345 in width 3 stays
    // whole. A negative width aligns left. In \"{0:0}}}\" the first closing brace ends the
    // placeholder and the remaining pair is an escaped brace, which gives \"4}\".
    const Case cases[] = {
        {Format("{1}{0}{1}", "a", "b"), "bab"},
        {Format("{0}{0}{0}", 7), "777"},
        {Format("{{0}} = {0}", 5), "{0} = 5"},
        {Format("}}{{"), "}{"},
        {Format("no placeholders"), "no placeholders"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0, -4 }]", "ab"), "[ab  ]"},
        {Format("[{0,3}]", 12345), "[12345]"},
        {Format("[{0,6:0.0}]", 3.14159), "[   3.1]"},
        {Format("[{0,-6:0.0}|{1,3}]", -3.14159, false), "[-3.1  |False]"},
        // Width counts UTF-16 units: é is one, an emoji is a surrogate pair.
        {Format("[{0,4}]", "é"), "[   é]"},
        {Format("[{0,4}]", "😀"), "[  😀]"},
        {Format("{0:0}}}", 4), "4}"},
        {Format("{0:'{{'0'}}'}", 4), "{4}"},
        {Format("{0}|{1}|{2}", 'x', std::string("str"), std::string_view("view")), "x|str|view"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(FormatComposite, BadPlaceholdersStayAsWrittenAndLogOnce) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // The arguments are \"x\", \"y\" and 1.5, so indexes 0 to 2 exist and {3} does not. A bad
    // placeholder is left in place and good ones around it are still filled in. The row with {3},
    // {99} and an unclosed {4 has three faults but still expects one error.
    const Case cases[] = {
        {"Value {0", "Value {0"},
        {"Value {0:0.0", "Value {0:0.0"},
        {"{3} and {0}", "{3} and x"},
        {"{0 and {1}", "{0 and y"},
        {"a } b {0}", "a } b x"},
        {"{x}{0}", "{x}x"},
        {"{}{0}", "{}x"},
        {"{-1}", "{-1}"},
        {"{0,}", "{0,}"},
        {"{0,abc}", "{0,abc}"},
        {"{2:D2}", "{2:D2}"},  // D is for integers only
        {"{2:X}", "{2:X}"},
        {"{2:F1000}", "{2:F1000}"},
        {"{3} {99} {4", "{3} {99} {4"},
        {"{9999999}", "{9999999}"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Format(c.pattern, "x", "y", 1.5), c.expected) << c.pattern;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.pattern;
        // The log entry has to quote the whole pattern, which lets a reader of the log find the
        // string at fault.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.pattern)) << c.pattern;
    }
}

// With no format, a floating-point value prints the fewest digits that read back as the same
// value, which is why 0.1 + 0.2 shows all its digits. Small values turn to exponent form between
// 0.0001 and 0.00001, and the exponent has at least two digits, as in 1E-05.
TEST(FormatNumbers, DefaultText) {
    ExpectNumbers({
        {0, "", "0"},
        {-42, "", "-42"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {std::numeric_limits<std::uint64_t>::max(), "", "18446744073709551615"},
        {std::uint8_t{200}, "", "200"},
        {true, "", "True"},
        {false, "", "False"},
        {0.1, "", "0.1"},
        {0.1 + 0.2, "", "0.30000000000000004"},
        {1.0 / 3.0, "", "0.3333333333333333"},
        {-0.0, "", "-0"},
        {2.5, "", "2.5"},
        {1e17, "", "1E+17"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {1.5e-10, "", "1.5E-10"},
        {std::numeric_limits<double>::max(), "", "1.7976931348623157E+308"},
        {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
        // A float prints its own shortest digits, not the widened double's.
        {0.1f, "", "0.1"},
        {1.1f, "", "1.1"},
        {123456.7f, "", "123456.7"},
        {-0.0f, "", "-0"},
        {1e9f, "", "1E+09"},
        {std::numeric_limits<float>::max(), "", "3.4028235E+38"},
    });
}

TEST(FormatNumbers, CustomRoundsHalfAwayFromZeroOnFifteenDigits) {
    // Rounding takes two steps. 1.005 first becomes 1.00500000000000 at 15 digits, then the half
    // goes away from zero to 1.01. For a float the first step keeps 7 digits, so 16777216 becomes
    // 16777220. Each comma at the end of the integer part divides by 1000, so 1500000 with \"0,,\"
    // is 1.5 and prints as 2.
    ExpectNumbers({
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {0.5, "0", "1"},
        {-2.5, "0", "-3"},
        {-0.5, "0", "-1"},
        {2.5f, "0", "3"},
        {-2.5f, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {1234.5, "0", "1235"},
        // 1.005 and 2.675 are stored a hair low, but their 15-digit forms end in 5.
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        // One ulp below a half: 15 digits read 0.500000000000000, which rounds up.
        {0.49999999999999994, "0", "1"},
        // Digits past the fifteenth come out as zeros.
        {1.0 / 3.0, "0.00000000000000000", "0.33333333333333300"},
        {1e20, "0", "100000000000000000000"},
        // A float takes 7 digits of its own value: 0.1f is 0.100000001 as a double.
        {0.1f, "0.000000000", "0.100000000"},
        {16777216.0f, "0", "16777220"},
        {12.5f, "0", "13"},
        // Negative values that round to zero keep their sign, as in .NET Core.
        {-0.1, "0", "-0"},
        {-0.0, "0.0", "-0.0"},
        // Integers round their exact digits.
        {1500000, "0,,", "2"},
    });
}

TEST(FormatNumbers, CustomPictures) {
    // A 0 forces a digit and a # prints one only where it is needed, so zero under \"#\" gives an
    // empty text. Sections split by semicolons serve positive, negative and zero values, and the
    // negative section drops the minus sign, so -5 gives \"(5)\". An empty negative section falls
    // back to the first with the sign kept. A value that rounds to zero moves to the zero section:
    // -0.001 under \"0.0;(0.0);zero\" gives \"zero\".
    ExpectNumbers({
        {7, "00", "07"},
        {123, "00", "123"},
        {3.14159, "0.0", "3.1"},
        {3.14159, "00.00", "03.14"},
        {3.14159, "#.##", "3.14"},
        {3.0, "#.##", "3"},
        {0.5, "#.##", ".5"},
        {0.5, "0.##", "0.5"},
        {0.0, "#", ""},
        {0, "#.##", ""},
        {0, "0.00", "0.00"},
        {42, "#", "42"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234, "0,0", "1,234"},
        {1234567, "#,#", "1,234,567"},
        {5, "000,000", "000,005"},
        {-1234567, "#,##0", "-1,234,567"},
        {1234567, "0,,.00", "1.23"},
        {5, "0%", "500%"},
        {0.256, "0%", "26%"},
        {0.255, "0.0%", "25.5%"},
        {0.125, "0%", "13%"},
        {3, "0\"%\"", "3%"},
        {5, "0' pts'", "5 pts"},
        {5, "\\#0", "#5"},
        {5, "x0y", "x5y"},
        {-5, "0;(0)", "(5)"},
        {5, "0;(0)", "5"},
        {0, "0;(0);zero", "zero"},
        {-5, "0;", "-5"},
        {-0.001, "0.0;(0.0);zero", "zero"},
        {-2, "0;minus 0;zero;ignored", "minus 2"},
        {0.75, "0.0", "0.8"},
        {99.96, "0.0", "100.0"},
        {-99.96, "0", "-100"},
    });
}

// Differs from the digit pictures on purpose: 2.675 is stored slightly low, so F2 gives 2.67 where
// \"0.00\" gives 2.68. Sharing one rounding routine between the two would break one of these
// tables. With no digit count, F and N print two decimals. A float is taken at its exact value, so
// 0.1f with F10 shows 0.1000000015.
TEST(FormatNumbers, StandardFixedRoundsExactValueTiesToEven) {
    ExpectNumbers({
        // Stored values: 0.05 and 0.45 sit a hair above the half, 0.15 and 0.35 below; 0.25 and
        // 0.75 are exact ties and go to the even digit.
        {0.05, "F1", "0.1"},
        {0.15, "F1", "0.1"},
        {0.25, "F1", "0.2"},
        {0.35, "F1", "0.3"},
        {0.45, "F1", "0.5"},
        {0.75, "F1", "0.8"},
        {0.95, "F1", "0.9"},
        {0.005, "F2", "0.01"},
        {0.015, "F2", "0.01"},
        {0.025, "F2", "0.03"},
        {0.075, "F2", "0.07"},
        {0.095, "F2", "0.10"},
        {0.125, "F2", "0.12"},
        {0.375, "F2", "0.38"},
        {1.005, "F2", "1.00"},
        {2.675, "F2", "2.67"},
        {0.5, "F0", "0"},
        {1.5, "F0", "2"},
        {2.5, "F0", "2"},
        {-2.5, "F0", "-2"},
        {0.0046, "F2", "0.00"},
        {-0.001, "F2", "-0.00"},
        {3.14159, "F", "3.14"},
        {3.14159, "f3", "3.142"},
        {16777216.0f, "F0", "16777216"},
        {0.1f, "F10", "0.1000000015"},
        {42, "F1", "42.0"},
        {-7, "F0", "-7"},
        {1234567.891, "N2", "1,234,567.89"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N0", "-1,234"},
        {999.999, "N2", "1,000.00"},
        {0.5, "N", "0.50"},
        {1234, "N", "1,234.00"},
        {-1234567, "N0", "-1,234,567"},
        {123, "N0", "123"},
    });
}

TEST(FormatNumbers, StandardIntegerAndGeneral) {
    // D counts digits without the sign, so -5 with D3 gives -005. The int64 minimum matters
    // because its magnitude does not fit in an int64, so it cannot simply be negated. G turns to
    // exponent form when the precision cannot hold the integer part: 12345 with G2 gives 1.2E+04.
    // The case of the letter carries over to the exponent.
    ExpectNumbers({
        {5, "D2", "05"},
        {-5, "D3", "-005"},
        {123, "D2", "123"},
        {0, "D", "0"},
        {std::numeric_limits<std::int64_t>::min(), "D20", "-09223372036854775808"},
        {12345, "G", "12345"},
        {12345, "G2", "1.2E+04"},
        {12355, "G3", "1.24E+04"},
        {3.14159, "G3", "3.14"},
        {12345.0, "G2", "1.2E+04"},
        {12345.0, "g3", "1.23e+04"},
        {0.0001234, "G2", "0.00012"},
        {2.5, "G1", "2"},
        {0.1, "R", "0.1"},
        {0.1f, "R", "0.1"},
        // Non-finite values print their symbol whatever the format.
        {std::numeric_limits<double>::quiet_NaN(), "0.0", "NaN"},
        {std::numeric_limits<double>::quiet_NaN(), "D2", "NaN"},
        {std::numeric_limits<double>::infinity(), "F2", "Infinity"},
        {-std::numeric_limits<float>::infinity(), "0", "-Infinity"},
        // Strings and bools ignore formats.
        {true, "0.00", "True"},
        {"text", "N2", "text"},
    });
}

// Unlike Format, which leaves the placeholder as written, a direct call to FormatNumber still
// prints the value in its default form. The letters depend on the type: R suits 0.1 but not the
// integer 7, and D suits integers but not 3.5.
TEST(FormatNumbers, UnusableFormatLogsAndFallsBackToDefault) {
    struct Case {
        FormatArg value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {3.5, "D2", "3.5"}, {7, "R", "7"}, {7, "X2", "7"}, {7, "Q", "7"}, {2.5f, "F5000", "2.5"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(FormatNumber(c.value, c.format), c.expected) << c.format;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.format;
    }
}

}  // namespace
}  // namespace crashlab
