#pragma once
// Invariant-culture date and time text with .NET custom-pattern semantics: RFC 1123 for HTTP
// dates and small exact patterns such as "dd/MM/yyyy HH:mm:ss" for stored timestamps.
//
// Pattern letters (as in .NET; any other character is literal, '...' / "..." quote, \ escapes):
//   d dd    day 1..31, dd two digits        ddd dddd   "Mon" / "Monday"
//   M MM    month 1..12, MM two digits      MMM MMMM   "Jan" / "January"
//   yyyy    four-digit year (formatting also knows y, yy, yyy, yyyyy)
//   H HH    hour 0..23                      h hh       hour 1..12 (formatting only)
//   m mm    minute                          s ss       second
//   tt      "AM" / "PM" (formatting only)
// Parsing is exact: every character must match, numbers take exactly their width (d, M, H, m, s
// take one or two digits), day and month names match ignoring ASCII case, and a day name must be
// the real weekday of the date. Fields the pattern lacks default to 0001-01-01 00:00:00.
// Years are limited to .NET's DateTime range, 1..9999.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace crashlab {

// A calendar date and time of day, without a time zone.
struct CivilTime {
    int year = 1;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    bool operator==(const CivilTime&) const = default;
};

// True when the fields form a real date and time within years 1..9999.
bool IsValid(const CivilTime& time);

// The device clock's local date and time, to the second.
CivilTime LocalNow();

// Seconds since 1970-01-01 00:00:00 UTC, with the civil time read as UTC.
std::int64_t ToUnixSeconds(const CivilTime& time);
// nullopt outside years 1..9999.
std::optional<CivilTime> CivilFromUnixSeconds(std::int64_t unixSeconds);

// "Wed, 23 Dec 2026 05:43:23 GMT" (.NET's "R" pattern, ddd, dd MMM yyyy HH:mm:ss 'GMT').
// Outside years 1..9999 logs an error and returns "".
std::string FormatRfc1123(std::int64_t unixSeconds);
// Accepts exactly that form: 29 characters, case as shown, a weekday that matches the date.
std::optional<std::int64_t> ParseRfc1123(std::string_view text);

// Formats with a pattern as described above. An invalid time, or a pattern letter not listed,
// logs an error; unknown letters are then copied literally.
std::string FormatDateTime(const CivilTime& time, std::string_view pattern);
// nullopt when the text does not match the pattern exactly or names an impossible date. A pattern
// letter that parsing does not support logs an error and gives nullopt.
std::optional<CivilTime> ParseDateTime(std::string_view text, std::string_view pattern);

}  // namespace crashlab
