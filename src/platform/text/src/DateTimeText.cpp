/*
 * Converts calendar times to and from text by walking a pattern run by run, and to and from Unix
 * seconds through std::chrono. FormatDateTime and Parse split the pattern the same way, testing
 * for quoted text, then a backslash escape, then a plain character, then a run of one pattern
 * letter, so a change to the syntax has to be made in both. ParseRfc1123 and ParseDateTime are
 * thin callers of Parse and differ in pattern and case handling. The date helpers rely on IsValid
 * having passed first.
 */
#include "platform/text/DateTimeText.h"

#include <array>
#include <chrono>
#include <ctime>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

using namespace std::chrono;

// Used for both directions, so formatted text reads back. GMT has to be quoted because a bare M
// would be taken as the month number.
constexpr std::string_view kRfc1123Pattern = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";

// Invariant-culture names, Sunday first as std::chrono::weekday::c_encoding counts.
constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
// Same order as kShortDays, because one weekday number indexes either table.
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
// Indexed from 0, so callers convert to and from month 1..12.
constexpr std::array<std::string_view, 12> kShortMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> kLongMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Does no checking: 31 February gives a value whose ok() is false, which IsValid uses. Month and
// day must already be in a small range, since chrono keeps only values up to 255 faithfully.
year_month_day DateOf(const CivilTime& time) {
    return year_month_day{year{time.year}, month{static_cast<unsigned>(time.month)},
                          day{static_cast<unsigned>(time.day)}};
}

// Needs a valid date. Counts from Sunday as 0, so 23 December 2026, a Wednesday, gives 3.
unsigned WeekdayOf(const CivilTime& time) {
    return weekday{sys_days{DateOf(time)}}.c_encoding();
}

// minDigits is a minimum and nothing is cut off: 5 with 2 gives "05", 2026 with 3 gives "2026".
// Values must not be negative, or the zeros would land before the sign.
void AppendNumber(std::string& out, int value, int minDigits) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits)
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// Length of the run of `c` starting at i.
std::size_t RunLength(std::string_view pattern, std::size_t i) {
    // i must be inside the pattern. For "ddMM" at 0 the first other character is at 2, so the run
    // is 2; npos means the run reaches the end.
    std::size_t end = pattern.find_first_not_of(pattern[i], i);
    return (end == std::string_view::npos ? pattern.size() : end) - i;
}

// Wider than what the switches below handle: letters such as f, K and z count here so that they
// reach the default branch and are logged instead of passing as plain text.
bool IsPatternLetter(char c) {
    switch (c) {
        case 'd':
        case 'M':
        case 'y':
        case 'H':
        case 'h':
        case 'm':
        case 's':
        case 't':
        case 'f':
        case 'F':
        case 'g':
        case 'K':
        case 'z':
            return true;
        default:
            return false;
    }
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A prefix test: text may go on after the name. The size check also keeps text[i] in range.
bool NameMatches(std::string_view text, std::string_view name, bool caseSensitive) {
    if (text.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (caseSensitive ? text[i] != name[i] : AsciiLower(text[i]) != AsciiLower(name[i]))
            return false;
    }
    return true;
}

// Fields gathered while parsing; -1 means not given.
struct ParsedFields {
    // A parsed 0 counts as given, so day "00" reaches IsValid and is refused instead of falling
    // back to the default.
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, weekday = -1;
};

// Records a field; a pattern that gives the same field twice must give the same value.
bool SetField(int& field, int value) {
    // Parsed values are never negative, so 0 or more means already set. "dd dd" accepts "05 05"
    // but not "05 06".
    if (field >= 0 && field != value) return false;
    field = value;
    return true;
}

// A forward-only cursor over text it does not own. Digits may move the cursor even when it fails,
// so a failed read can't be retried another way; Parse gives up at the first failure.
class TextReader {
  public:
    explicit TextReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    bool Literal(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // Between minDigits and maxDigits ASCII digits, as many as there are.
    bool Digits(int minDigits, int maxDigits, int& value) {
        // Greedy, with no look at what follows: pattern "dM" on "112" reads day 11, then month 2.
        // Callers ask for at most 4 digits, so value can't overflow.
        value = 0;
        int count = 0;
        while (count < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' &&
               text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        return count >= minDigits;
    }

    // Index of the name found at the current position, trying longer names first.
    template <std::size_t N>
    bool Name(const std::array<std::string_view, N>& names, bool caseSensitive, int& index) {
        std::string_view rest = text_.substr(pos_);
        std::size_t best = 0;
        int found = -1;
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i].size() > best && NameMatches(rest, names[i], caseSensitive)) {
                best = names[i].size();
                found = static_cast<int>(i);
            }
        }
        if (found < 0) return false;
        // Moves past the name only. With "ddd" the text "Monday" leaves "day" behind, which then
        // fails against the next pattern element.
        pos_ += best;
        index = found;
        return true;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Consumes pattern and text in step and returns nullopt at the first mismatch. Checks that need
// the whole date wait until the end, because fields may come in any order.
std::optional<CivilTime> Parse(std::string_view text, std::string_view pattern,
                               bool caseSensitive) {
    TextReader reader(text);
    ParsedFields fields;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // The closing quote must be the same character, so '...' can hold a double quote. Without
        // one, the rest of the pattern is literal, and end + 1 then simply ends the loop. Literals
        // are compared exactly even when caseSensitive is false.
        if (c == '\'' || c == '"') {
            std::size_t close = pattern.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            for (std::size_t k = i + 1; k < end; ++k)
                if (!reader.Literal(pattern[k])) return std::nullopt;
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            // A backslash that ends the pattern matches nothing and is skipped.
            if (i + 1 < pattern.size() && !reader.Literal(pattern[i + 1])) return std::nullopt;
            i += 2;
            continue;
        }
        if (!IsPatternLetter(c)) {
            if (!reader.Literal(c)) return std::nullopt;
            ++i;
            continue;
        }
        const std::size_t run = RunLength(pattern, i);
        i += run;
        int value = 0;
        bool ok = false;
        switch (c) {
            case 'd':
                if (run <= 2) {
                    ok = reader.Digits(run == 1 ? 1 : 2, 2, value) && SetField(fields.day, value);
                } else {
                    // The weekday doesn't help to find the date; it is only kept for the check at
                    // the end. Runs of four or more use the long names.
                    ok = reader.Name(run == 3 ? kShortDays : kLongDays, caseSensitive, value) &&
                         SetField(fields.weekday, value);
                }
                break;
            case 'M':
                if (run <= 2) {
                    ok = reader.Digits(run == 1 ? 1 : 2, 2, value) && SetField(fields.month, value);
                } else {
                    // Name gives an index from 0, so "Feb" is 1 and is stored as 2.
                    ok = reader.Name(run == 3 ? kShortMonths : kLongMonths, caseSensitive, value) &&
                         SetField(fields.month, value + 1);
                }
                break;
            case 'y':
                if (run != 4) {
                    Log::Error("ParseDateTime: only yyyy is supported for years, in pattern \"" +
                               std::string(pattern) + "\"");
                    return std::nullopt;
                }
                ok = reader.Digits(4, 4, value) && SetField(fields.year, value);
                break;
            case 'H':
                ok = reader.Digits(run == 1 ? 1 : 2, 2, value) && SetField(fields.hour, value);
                break;
            case 'm':
                ok = reader.Digits(run == 1 ? 1 : 2, 2, value) && SetField(fields.minute, value);
                break;
            case 's':
                ok = reader.Digits(run == 1 ? 1 : 2, 2, value) && SetField(fields.second, value);
                break;
            default:
                // Reached only if the text matched up to this letter; an earlier mismatch returns
                // without a log entry.
                Log::Error("ParseDateTime: pattern letter '" + std::string(1, c) +
                           "' is not supported, in pattern \"" + std::string(pattern) + "\"");
                return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    // Leftover text is a mismatch, even a single trailing space.
    if (!reader.AtEnd()) return std::nullopt;

    // Fields not given keep CivilTime's defaults: "HH:mm" on "05:43" gives 0001-01-01 05:43:00.
    CivilTime time;
    if (fields.year >= 0) time.year = fields.year;
    if (fields.month >= 0) time.month = fields.month;
    if (fields.day >= 0) time.day = fields.day;
    if (fields.hour >= 0) time.hour = fields.hour;
    if (fields.minute >= 0) time.minute = fields.minute;
    if (fields.second >= 0) time.second = fields.second;
    // Must come before WeekdayOf, which needs a real date. Year "0000" and 31 February are refused
    // here.
    if (!IsValid(time)) return std::nullopt;
    // "Tue, 23 Dec 2026" fails, as 2 is not 3. If the pattern has no date fields, the weekday is
    // compared with that of the default date.
    if (fields.weekday >= 0 && static_cast<unsigned>(fields.weekday) != WeekdayOf(time))
        return std::nullopt;
    return time;
}

}  // namespace

bool IsValid(const CivilTime& time) {
    // The range checks come first so that DateOf gets only values chrono can hold; ok() then
    // refuses days the month lacks, such as 29 February 2026.
    if (time.year < 1 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > 31)
        return false;
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59)
        return false;
    return DateOf(time).ok();
}

// Expects a valid time and does not check it. 1970-01-02 00:01:05 gives 86400 + 65 = 86465; times
// before 1970 are negative.
std::int64_t ToUnixSeconds(const CivilTime& time) {
    const sys_seconds at =
        sys_days{DateOf(time)} + hours{time.hour} + minutes{time.minute} + seconds{time.second};
    return at.time_since_epoch().count();
}

std::optional<CivilTime> CivilFromUnixSeconds(std::int64_t unixSeconds) {
    // Both limits are inclusive and computed once, on the first call. Testing them before any
    // conversion keeps the year within 1..9999.
    static const std::int64_t first = ToUnixSeconds(CivilTime{1, 1, 1, 0, 0, 0});
    static const std::int64_t last = ToUnixSeconds(CivilTime{9999, 12, 31, 23, 59, 59});
    if (unixSeconds < first || unixSeconds > last) return std::nullopt;
    const sys_seconds at{seconds{unixSeconds}};
    // floor, not a truncating cast, matters before 1970: -1 becomes the day before the epoch plus
    // 86399 seconds, which is 1969-12-31 23:59:59. Truncation would give 1 January with a negative
    // time of day.
    const sys_days date = floor<days>(at);
    const year_month_day ymd{date};
    const hh_mm_ss clock{at - date};
    CivilTime time;
    time.year = static_cast<int>(ymd.year());
    time.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    time.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    time.hour = static_cast<int>(clock.hours().count());
    time.minute = static_cast<int>(clock.minutes().count());
    time.second = static_cast<int>(clock.seconds().count());
    return time;
}

std::string FormatRfc1123(std::int64_t unixSeconds) {
    std::optional<CivilTime> time = CivilFromUnixSeconds(unixSeconds);
    if (!time) {
        Log::Error("FormatRfc1123: " + std::to_string(unixSeconds) + " is outside years 1 to 9999");
        return {};
    }
    return FormatDateTime(*time, kRfc1123Pattern);
}

std::optional<std::int64_t> ParseRfc1123(std::string_view text) {
    std::optional<CivilTime> time = Parse(text, kRfc1123Pattern, /*caseSensitive=*/true);
    if (!time) return std::nullopt;
    // Parse returns only valid times, as ToUnixSeconds requires.
    return ToUnixSeconds(*time);
}

std::string FormatDateTime(const CivilTime& time, std::string_view pattern) {
    // Also guards the table lookups below, which index by weekday and by month - 1. An invalid
    // time gives an empty string.
    if (!IsValid(time)) {
        Log::Error("FormatDateTime: not a valid date and time (" + std::to_string(time.year) + "-" +
                   std::to_string(time.month) + "-" + std::to_string(time.day) + " " +
                   std::to_string(time.hour) + ":" + std::to_string(time.minute) + ":" +
                   std::to_string(time.second) + ")");
        return {};
    }
    std::string out;
    bool reported = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            std::size_t close = pattern.find(c, i + 1);
            std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
            i += 2;
            continue;
        }
        if (!IsPatternLetter(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t run = RunLength(pattern, i);
        i += run;
        // Longer runs act like two letters: "HHH" prints the same as "HH".
        const int twoOrOne = run >= 2 ? 2 : 1;
        switch (c) {
            case 'd':
                if (run <= 2)
                    AppendNumber(out, time.day, twoOrOne);
                else
                    out += (run == 3 ? kShortDays : kLongDays)[WeekdayOf(time)];
                break;
            case 'M':
                if (run <= 2)
                    AppendNumber(out, time.month, twoOrOne);
                else
                    out += (run == 3 ? kShortMonths
                                     : kLongMonths)[static_cast<std::size_t>(time.month - 1)];
                break;
            case 'y':
                // One or two letters print the year within its century, so 2007 gives "7" or "07".
                // Longer runs pad the full year: year 7 with "yyyy" gives "0007".
                if (run <= 2)
                    AppendNumber(out, time.year % 100, static_cast<int>(run));
                else
                    AppendNumber(out, time.year, static_cast<int>(run));
                break;
            case 'H':
                AppendNumber(out, time.hour, twoOrOne);
                break;
            case 'h':
                // Midnight and noon both give remainder 0 and print as 12; hour 13 prints as 1.
                AppendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, twoOrOne);
                break;
            case 'm':
                AppendNumber(out, time.minute, twoOrOne);
                break;
            case 's':
                AppendNumber(out, time.second, twoOrOne);
                break;
            case 't':
                // A single t prints just the first letter. Hour 12 counts as PM.
                out += run == 1 ? (time.hour < 12 ? "A" : "P") : (time.hour < 12 ? "AM" : "PM");
                break;
            default:
                // Logs only the first unsupported letter of a call, but copies each such run in
                // full.
                if (!reported) {
                    Log::Error("FormatDateTime: pattern letter '" + std::string(1, c) +
                               "' is not supported, in pattern \"" + std::string(pattern) + "\"");
                    reported = true;
                }
                out.append(run, c);
                break;
        }
    }
    return out;
}

std::optional<CivilTime> ParseDateTime(std::string_view text, std::string_view pattern) {
    // Ignoring case affects only day and month names.
    return Parse(text, pattern, /*caseSensitive=*/false);
}

CivilTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads don't share a result buffer. tm_year
    // counts from 1900 and tm_mon from 0, hence the offsets below.
    localtime_r(&now, &local);
    return CivilTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace crashlab
