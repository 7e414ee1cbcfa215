/*
 * Pins down how Unix seconds, calendar date-times and text convert into one another, both in the
 * fixed RFC 1123 form and through letter patterns. Tables of inputs and expected results drive the
 * tests, and one table of instants serves both the RFC 1123 round trip and the civil-time round
 * trip. A LogCapture in scope during the calls counts logged errors, which separates two kinds of
 * failure. Text that does not parse gives an empty optional and no error, while a value that
 * cannot be formatted or a pattern letter that is not supported logs one.
 */
#include "platform/text/DateTimeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

// Pairs a count of seconds with its exact text. Two tests walk the table below, so a new row must
// be inside the supported years 1 to 9999 and must survive the trip through text as well as
// through CivilTime.
struct Instant {
    std::int64_t unixSeconds;
    const char* rfc1123;
};

// Checked against an independent calendar.
const Instant kInstants[] = {
    {1798004603, "Wed, 23 Dec 2026 05:43:23 GMT"},
    {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
    {-1, "Wed, 31 Dec 1969 23:59:59 GMT"},
    {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},
    {1772917503, "Sat, 07 Mar 2026 21:05:03 GMT"},
    {253402300799, "Fri, 31 Dec 9999 23:59:59 GMT"},
    {-62135596800, "Mon, 01 Jan 0001 00:00:00 GMT"},
};

TEST(DateTimeRfc1123, FormatsAndParsesBack) {
    LogCapture log;
    for (const Instant& c : kInstants) {
        EXPECT_EQ(FormatRfc1123(c.unixSeconds), c.rfc1123);
        EXPECT_EQ(ParseRfc1123(c.rfc1123), c.unixSeconds) << c.rfc1123;
    }
    // One capture spans the whole loop, so this covers formatting and parsing of each row,
    // including the two rows at the ends of the range.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(DateTimeRfc1123, OutOfRangeFormatsEmptyWithAnError) {
    // The first two values lie one second outside the table's limits: 253402300799 + 1 would be
    // year 10000, and -62135596800 - 1 would fall before year 1. The int64 limits add inputs where
    // careless arithmetic could overflow before a range check.
    for (std::int64_t seconds :
         {std::int64_t{253402300800}, std::int64_t{-62135596801},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        // A new capture for each value makes the count of one apply to that value alone. A shared
        // one would let a silent value hide behind another that logged twice.
        LogCapture log;
        EXPECT_EQ(FormatRfc1123(seconds), "");
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

TEST(DateTimeRfc1123, RejectsAnythingButTheExactForm) {
    // Nearly all rows change one detail of a text that parses in the table above, so a row that is
    // wrongly accepted points straight at the rule that was lost. A new row should likewise break
    // one rule, with the weekday matching the date where the date exists.
    const char* rejected[] = {
        "",
        "Thu, 23 Dec 2026 05:43:23 GMT",  // 23 Dec 2026 is a Wednesday
        "Wen, 23 Dec 2026 05:43:23 GMT",  // no such day name
        "wed, 23 dec 2026 05:43:23 GMT",  // names are case-exact here
        "Wed, 23 Dez 2026 05:43:23 GMT",
        "Wed, 23 Dec 2026 05:43:23 UTC",
        "Wed, 23 Dec 2026 05:43:23 gmt",
        "Wed, 23 Dec 2026 05:43:23",
        "Wed, 23 Dec 2026 05:43:23 GMT ",  // trailing text
        " Wed, 23 Dec 2026 05:43:23 GMT",
        "Wed, 23 Dec 2026 05:43:23 GMT+1",
        "Wed,23 Dec 2026 05:43:23 GMT",
        "Wed, 23 Dec 2026 5:43:23 GMT",  // two-digit fields only
        "Wed, 3 Dec 2026 05:43:23 GMT",
        "Wed, 23 Dec 26 05:43:23 GMT",
        "Wed, 23 Dec 02026 05:43:23 GMT",
        "Thu, 32 Dec 2026 05:43:23 GMT",
        "Mon, 30 Feb 2026 05:43:23 GMT",
        "Sun, 29 Feb 2026 05:43:23 GMT",  // 2026 is not a leap year
        "Wed, 23 Dec 2026 24:00:00 GMT",
        "Wed, 23 Dec 2026 05:60:23 GMT",
        "Wed, 23 Dec 2026 05:43:60 GMT",
        "Sat, 01 Jan 0000 00:00:00 GMT",
        "Wed, 23 Dec 2026 05:43:2x GMT",
        "2026-12-23T05:43:23Z",
        "Wednesday, 23 December 2026 05:43:23 GMT",
    };
    LogCapture log;
    for (const char* text : rejected) EXPECT_FALSE(ParseRfc1123(text).has_value()) << text;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // bad input is expected, not a program error
}

TEST(DateTimePatterns, Formats) {
    // CivilTime is filled in the order year, month, day, hour, minute, second and holds no
    // weekday. The \"Sat\" expected below therefore has to be worked out from the date.
    const CivilTime evening{2026, 3, 7, 21, 5, 3};
    // Hour 0 exercises the 12-hour clock, where midnight reads as 12: \"h:mm t\" gives \"12:01
    // A\", while \"H\" gives 0.
    const CivilTime morning{2026, 12, 23, 0, 1, 5};
    struct Case {
        CivilTime time;
        const char* pattern;
        const char* expected;
    };
    // The length of a letter run picks the form: for 7 March, d gives 7, dd gives 07, ddd gives
    // Sat and dddd gives Saturday. For years, y and yy keep the last two digits (2026 gives 26),
    // while longer runs print the full year padded to the run's length, so yyyyy gives 02026.
    // Quotes and backslashes turn pattern letters into plain text.
    const Case cases[] = {
        {evening, "dd/MM/yyyy HH:mm:ss", "07/03/2026 21:05:03"},
        {evening, "d/M/yyyy H:m:s", "7/3/2026 21:5:3"},
        {morning, "d/M/yyyy H:m:s", "23/12/2026 0:1:5"},
        {evening, "ddd, dd MMM yyyy", "Sat, 07 Mar 2026"},
        {evening, "dddd d MMMM", "Saturday 7 March"},
        {morning, "dddd", "Wednesday"},
        {evening, "hh:mm tt", "09:05 PM"},
        {morning, "h:mm t", "12:01 A"},
        {evening, "yy y yyy yyyyy", "26 26 2026 02026"},
        {CivilTime{5, 1, 1, 0, 0, 0}, "yyyy y", "0005 5"},
        {morning, "mm:ss", "01:05"},
        {morning, "HH:mm:ss", "00:01:05"},
        {evening, "'Day' d", "Day 7"},
        {evening, "\"dd\" dd", "dd 07"},
        {evening, "\\d\\d dd", "dd 07"},
        {evening, "yyyy-MM-ddTHH", "2026-03-07T21"},
        {evening, "'Ngày' dd", "Ngày 07"},
        {evening, "dd·MM", "07·03"},  // UTF-8 bytes are never pattern letters
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.time, c.pattern), c.expected) << c.pattern;
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(DateTimePatterns, FormatReportsWhatItCannotDo) {
    {
        LogCapture log;
        // Unsupported letters are copied as written while the rest is still formatted. Both fff
        // and zzz occur here, yet one error is expected for the call, not one per run.
        EXPECT_EQ(FormatDateTime(CivilTime{2026, 3, 7, 21, 5, 3}, "HH:mm:ss.fff zzz"),
                  "21:05:03.fff zzz");
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    {
        LogCapture log;
        // 30 February is no real date, so the result is empty, not a partly filled text.
        EXPECT_EQ(FormatDateTime(CivilTime{2026, 2, 30, 0, 0, 0}, "dd/MM/yyyy"), "");
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
}

// Fields that the pattern leaves out take the values of 1 January of year 1 at midnight, so
// \"21:05\" read with \"HH:mm\" becomes {1, 1, 1, 21, 5, 0}.
TEST(DateTimePatterns, ParsesExactly) {
    struct Case {
        const char* text;
        const char* pattern;
        // An empty optional here means that the text must be rejected.
        std::optional<CivilTime> expected;
    };
    const CivilTime evening{2026, 3, 7, 21, 5, 3};
    // A single letter such as d takes one or two digits, so \"7\" and \"07\" both pass but \"007\"
    // fails, while dd insists on two. Month and day names match in any letter case here, unlike in
    // ParseRfc1123. A weekday sets no field but must agree with the date.
    const Case cases[] = {
        {"07/03/2026 21:05:03", "dd/MM/yyyy HH:mm:ss", evening},
        {"7/3/2026 21:5:3", "d/M/yyyy H:m:s", evening},
        {"07/03/2026 21:05:03", "d/M/yyyy H:m:s", evening},
        {"Sat, 07 Mar 2026", "ddd, dd MMM yyyy", CivilTime{2026, 3, 7, 0, 0, 0}},
        {"sat, 07 MAR 2026", "ddd, dd MMM yyyy", CivilTime{2026, 3, 7, 0, 0, 0}},
        {"Saturday 7 March 2026", "dddd d MMMM yyyy", CivilTime{2026, 3, 7, 0, 0, 0}},
        {"29/02/2024 00:00:00", "dd/MM/yyyy HH:mm:ss", CivilTime{2024, 2, 29, 0, 0, 0}},
        {"Day 07.03.2026", "'Day' dd.MM.yyyy", CivilTime{2026, 3, 7, 0, 0, 0}},
        {"21:05", "HH:mm", CivilTime{1, 1, 1, 21, 5, 0}},
        {"7/03/2026 21:05:03", "dd/MM/yyyy HH:mm:ss", std::nullopt},    // dd needs two digits
        {"07/03/2026 21:05", "dd/MM/yyyy HH:mm:ss", std::nullopt},      // too short
        {"07/03/2026 21:05:03 ", "dd/MM/yyyy HH:mm:ss", std::nullopt},  // trailing space
        {"07-03-2026 21:05:03", "dd/MM/yyyy HH:mm:ss", std::nullopt},   // wrong separator
        {"07/13/2026 21:05:03", "dd/MM/yyyy HH:mm:ss", std::nullopt},   // month 13
        {"31/04/2026 21:05:03", "dd/MM/yyyy HH:mm:ss", std::nullopt},   // April has 30 days
        {"29/02/2100 00:00:00", "dd/MM/yyyy HH:mm:ss", std::nullopt},   // 2100 is no leap year
        {"07/03/2026 24:00:00", "dd/MM/yyyy HH:mm:ss", std::nullopt},
        {"007/03/2026 21:05:03", "d/M/yyyy H:m:s", std::nullopt},
        {"07/03/+026 21:05:03", "dd/MM/yyyy HH:mm:ss", std::nullopt},
        {"Fri, 07 Mar 2026", "ddd, dd MMM yyyy", std::nullopt},  // wrong weekday
        {"07 07", "dd dd", CivilTime{1, 1, 7, 0, 0, 0}},
        {"07 08", "dd dd", std::nullopt},  // the same field twice must agree
        {"", "dd/MM/yyyy", std::nullopt},
    };
    LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(ParseDateTime(c.text, c.pattern), c.expected) << c.text;
    // The rejected rows count too: text that does not fit a supported pattern must fail without
    // logging.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Formatting supports yy, hh and tt, but parsing does not. The fault lies in the pattern, which
// comes from the code and not from the input, so it is logged even though the text looks
// plausible.
TEST(DateTimePatterns, UnsupportedParseLetterIsAProgramError) {
    LogCapture log;
    EXPECT_FALSE(ParseDateTime("07/03/26", "dd/MM/yy").has_value());
    EXPECT_FALSE(ParseDateTime("09 PM", "hh tt").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(DateTimeCivil, ValidityAndUnixSeconds) {
    struct Case {
        CivilTime time;
        bool valid;
    };
    // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 does. Month 257 is
    // 256 + 1 and would pass for January if it were cut down to eight bits before the check.
    const Case cases[] = {
        {{2000, 2, 29, 0, 0, 0}, true},     {{1900, 2, 29, 0, 0, 0}, false},
        {{2024, 2, 29, 0, 0, 0}, true},     {{2023, 2, 29, 0, 0, 0}, false},
        {{2026, 4, 31, 0, 0, 0}, false},    {{2026, 0, 1, 0, 0, 0}, false},
        {{2026, 13, 1, 0, 0, 0}, false},    {{2026, 1, 0, 0, 0, 0}, false},
        {{2026, 1, 1, 24, 0, 0}, false},    {{2026, 1, 1, 0, 60, 0}, false},
        {{2026, 1, 1, 0, 0, 60}, false},    {{2026, 1, 1, -1, 0, 0}, false},
        {{0, 1, 1, 0, 0, 0}, false},        {{10000, 1, 1, 0, 0, 0}, false},
        {{9999, 12, 31, 23, 59, 59}, true}, {{2026, 257, 1, 0, 0, 0}, false},
    };
    // The message shows only the date, so the four rows with a bad time on 2026-1-1 look the same
    // when they fail.
    for (const Case& c : cases)
        EXPECT_EQ(IsValid(c.time), c.valid)
            << c.time.year << "-" << c.time.month << "-" << c.time.day;

    for (const Instant& c : kInstants) {
        auto civil = CivilFromUnixSeconds(c.unixSeconds);
        // Stops the test here, because reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(civil.has_value());
        EXPECT_EQ(ToUnixSeconds(*civil), c.unixSeconds);
    }
    // Negative seconds must round down to the previous day. Plain integer division gives -1 /
    // 86400 = 0, which would land on 1 January 1970 instead.
    EXPECT_EQ(CivilFromUnixSeconds(-1), (CivilTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_FALSE(CivilFromUnixSeconds(253402300800).has_value());
}

}  // namespace
}  // namespace crashlab
