/*
 * Turns integers, floating-point values, booleans and strings into text following .NET's numeric
 * format strings, and expands brace patterns such as "{0,8:F2}" over a list of arguments. A
 * pattern is scanned left to right; each placeholder is parsed, its argument is appended to the
 * shared output string, and the new tail is then padded. Numbers mostly pass through one decimal
 * form, digits plus a scale, so rounding and layout are written once for integers and floats.
 * Helpers report a format that does not apply by returning false, and the two public functions log
 * the problem and still return usable text.
 */
#include "platform/text/Format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Log.h"

namespace crashlab {
namespace {

// .NET's precision for custom formats (Number.Formatting: DoublePrecisionCustomFormat and
// SinglePrecisionCustomFormat). Custom formats round these digits again, half away from zero.
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
// The general format switches to exponent notation past this many integer digits (or the digit
// count, if larger): .NET's round-trip precision of each type.
constexpr int kDoubleGeneralDigits = 17;
constexpr int kFloatGeneralDigits = 9;
// Larger precisions and widths are refused rather than allocated.
constexpr int kMaxPrecision = 999;
constexpr std::size_t kIndexLimit = 1'000'000;
constexpr std::size_t kWidthLimit = 1'000'000;

// A decimal number: 0.d1d2d3... x 10^scale. No leading or trailing zero digits; no digits means
// zero (scale 0). Floating-point zero keeps its sign, as in .NET Core.
struct Decimal {
    // Characters '0' to '9', most significant first. 123.45 is "12345" with scale 3, 1200 is "12"
    // with scale 4, and 0.05 is "5" with scale -1.
    std::string digits;
    int scale = 0;
    bool negative = false;
    // Set for values that came from a float or double. It decides whether a number that rounds to
    // zero keeps its minus sign; integers lose theirs.
    bool floating = false;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so this conversion cannot run out of room and its
    // error code needs no check.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::uint64_t Magnitude(std::int64_t value) {
    // Negating in unsigned arithmetic keeps INT64_MIN defined.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Drops leading zeros (moving the scale) and trailing zeros.
void Normalise(Decimal& number) {
    // "0.05" arrives here as digits "005" with scale 1. Two leading zeros go, which leaves "5"
    // with scale -1. Trailing zeros can go without touching the scale, because the digits stand
    // after the point.
    std::size_t lead = number.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        number.digits.clear();
        number.scale = 0;
        return;
    }
    number.digits.erase(0, lead);
    number.scale -= static_cast<int>(lead);
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
}

// Counts the digits before normalising, since the scale must include the trailing zeros that are
// about to be dropped: 1200 gets scale 4 first and then shrinks to "12".
Decimal IntegerDecimal(bool negative, std::uint64_t magnitude) {
    Decimal number;
    AppendUnsigned(number.digits, magnitude);
    number.scale = static_cast<int>(number.digits.size());
    number.negative = negative && magnitude != 0;
    Normalise(number);
    return number;
}

// Reads to_chars' scientific output "d.ddde+XX" (of a non-negative value) into a Decimal.
Decimal FromScientificText(std::string_view text) {
    Decimal number;
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (IsDigit(c)) number.digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // std::from_chars accepts a minus sign but not a plus, so "+03" would otherwise fail to parse
    // and leave the exponent at 0.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Scientific text has one digit before the point, while Decimal has none, hence the extra one:
    // "1.25e+03" becomes "125" with scale 4, which is 0.125 x 10^4 = 1250.
    number.scale = exponent + 1;
    Normalise(number);
    return number;
}

// The shortest digits that read back to the same value (std::to_chars without a precision).
template <typename T>
Decimal ShortestDecimal(T value) {
    std::array<char, 64> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                std::chars_format::scientific);
    Decimal number = FromScientificText({buffer.data(), result.ptr});
    // The text was made from the absolute value, so the sign is put back here. signbit also sees
    // the sign of -0.0, which a comparison with zero would miss.
    number.negative = std::signbit(value);
    number.floating = true;
    return number;
}

// Room for any to_chars output below: up to 309 integer digits plus kMaxPrecision decimals, or
// kMaxPrecision significant digits with an exponent.
constexpr std::size_t kConversionBuffer = 330 + kMaxPrecision;

// `significant` digits of the exact value, ties to even (as .NET's Dragon4).
template <typename T>
Decimal SignificantDecimal(T value, int significant) {
    // Requires `significant` to be at least 1. The scientific precision of to_chars counts the
    // digits after the point, so one less is passed on.
    std::array<char, kConversionBuffer> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                std::chars_format::scientific, significant - 1);
    Decimal number = FromScientificText({buffer.data(), result.ptr});
    number.negative = std::signbit(value);
    number.floating = true;
    return number;
}

// The exact value rounded to `decimals` places, ties to even.
template <typename T>
Decimal FixedDecimal(T value, int decimals) {
    std::array<char, kConversionBuffer> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                std::chars_format::fixed, decimals);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    Decimal number;
    number.digits.reserve(text.size());
    std::size_t point = text.find('.');
    // The scale is the number of characters before the point, including the lone 0 of values below
    // one; Normalise corrects it when it removes that zero.
    number.scale = static_cast<int>(point == std::string_view::npos ? text.size() : point);
    for (char c : text)
        if (IsDigit(c)) number.digits.push_back(c);
    Normalise(number);
    // The sign is kept even if the value rounded to no digits, so -0.001 with two places prints as
    // "-0.00".
    number.negative = std::signbit(value);
    number.floating = true;
    return number;
}

// Keeps `keep` digits, rounding half away from zero on the decimal digits themselves (.NET's
// RoundNumber for custom formats and integers).
void RoundHalfUpAt(Decimal& number, int keep) {
    std::string& digits = number.digits;
    int length = static_cast<int>(digits.size());
    // `keep` can be negative or larger than the digit count. Rounding up happens only when
    // clamping left it unchanged: a negative `keep` means the first dropped digit is an implied
    // zero between the point and the stored digits, so the result is simply zero.
    int i = std::clamp(keep, 0, length);
    if (i == keep && i < length && digits[static_cast<std::size_t>(i)] >= '5') {
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++digits[static_cast<std::size_t>(i - 1)];
        } else {
            ++number.scale;
            digits.assign(1, '1');
            i = 1;
        }
    } else {
        while (i > 0 && digits[static_cast<std::size_t>(i - 1)] == '0') --i;
    }
    digits.resize(static_cast<std::size_t>(i));
    if (digits.empty()) {
        number.scale = 0;
        if (!number.floating) number.negative = false;
    }
}

// Positions outside the stored digits read as '0'. This supplies both the dropped trailing zeros
// of 1200 and the zeros after the point in 0.05, so callers can index from the scale without range
// checks.
char DigitAt(const Decimal& number, int index) {
    return index >= 0 && index < static_cast<int>(number.digits.size())
               ? number.digits[static_cast<std::size_t>(index)]
               : '0';
}

// "F" and "N": the integer part (grouped by three for "N"), then exactly `decimals` places.
void AppendFixed(std::string& out, const Decimal& number, int decimals, bool grouped) {
    // Does no rounding of its own: digits past `decimals` are cut off, so the number must already
    // be rounded to that many places. Integers meet this because they have no fraction.
    if (number.negative) out.push_back('-');
    if (number.scale > 0) {
        for (int i = 0; i < number.scale; ++i) {
            // Counts the integer digits still to come, so groups are aligned to the point: with
            // scale 7 the commas fall before indexes 1 and 4, giving 1,234,567.
            if (grouped && i > 0 && (number.scale - i) % 3 == 0) out.push_back(',');
            out.push_back(DigitAt(number, i));
        }
    } else {
        out.push_back('0');
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int k = 0; k < decimals; ++k) out.push_back(DigitAt(number, number.scale + k));
    }
}

// "G": plain digits, or d.dddE+XX once the integer part is longer than maxDigits or the value is
// below 0.0001.
void AppendGeneral(std::string& out, const Decimal& number, int maxDigits, char exponentChar) {
    if (number.negative) out.push_back('-');
    int digitPosition = number.scale;
    bool scientific = false;
    // Scale -3 is the last plain one: 0.0001 is "1" with scale -3, while 0.00001 has scale -4 and
    // becomes 1E-05. In exponent notation one digit goes before the point, whatever the real scale
    // is.
    if (digitPosition > maxDigits || digitPosition < -3) {
        digitPosition = 1;
        scientific = true;
    }
    int next = 0;
    const int count = static_cast<int>(number.digits.size());
    if (digitPosition > 0) {
        for (int i = 0; i < digitPosition; ++i) out.push_back(DigitAt(number, next++));
    } else {
        out.push_back('0');
    }
    // Writes the point only if digits remain or zeros must come first. For 0.05 the scale of -1
    // adds one zero after the point before the stored 5; for zero nothing remains and the result
    // is a plain "0".
    if (next < count || digitPosition < 0) {
        out.push_back('.');
        for (; digitPosition < 0; ++digitPosition) out.push_back('0');
        for (; next < count; ++next) out.push_back(DigitAt(number, next));
    }
    if (scientific) {
        // One less than the scale, because one digit now stands before the point. At least two
        // exponent digits are written: 1234567 cut to "123" with scale 7 prints as 1.23E+06.
        int exponent = number.scale - 1;
        out.push_back(exponentChar);
        out.push_back(exponent < 0 ? '-' : '+');
        std::uint64_t magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
        if (magnitude < 10) out.push_back('0');
        AppendUnsigned(out, magnitude);
    }
}

// --- custom formats -------------------------------------------------------------------------

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030, "x1000"

// Splits "positive;negative;zero" at the semicolons that are not quoted or escaped. Sections past
// the third are ignored.
std::array<std::string_view, 3> SplitSections(std::string_view format) {
    // The sections are views into `format` and still contain their quotes and backslashes, so the
    // later passes must skip quoted and escaped text by the same rules as here.
    std::array<std::string_view, 3> sections{};
    std::size_t found = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size() && found < sections.size(); ++i) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            std::size_t close = format.find(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text, so no semicolon
            // after it can split.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections[found++] = format.substr(start, i - start);
            start = i + 1;
        }
    }
    // A trailing backslash or similar step can move the scan past the end, but the remaining text
    // still belongs to the last open section. Sections that were not reached stay empty, which
    // callers read as missing.
    if (found < sections.size()) sections[found] = format.substr(std::min(start, format.size()));
    return sections;
}

// The placeholders of one section, as .NET's first pass over a custom format counts them.
struct Picture {
    // All positions in this struct count placeholders, not characters. For "#,##0.00" that means 6
    // digits, point at 4, first zero at 3 and last zero end at 6.
    int digitCount = 0;            // '0' and '#' placeholders
    int decimalPos = -1;           // placeholders before the first '.'
    // The initial value is larger than any real position, so a picture without '0' fails the
    // "before the point" test and forces no integer zeros.
    int firstZero = 0x7FFFFFFF;    // index of the first '0' placeholder
    int lastZeroEnd = 0;           // one past the last '0' placeholder
    bool groupSeparators = false;  // a ',' between integer placeholders
    int scaleAdjust = 0;           // powers of ten from '%', per mille and scaling commas
};

Picture ReadPicture(std::string_view section) {
    Picture p;
    int commaPos = -1;
    int commaCount = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
            case '#':
                ++p.digitCount;
                break;
            case '0':
                if (p.firstZero == 0x7FFFFFFF) p.firstZero = p.digitCount;
                ++p.digitCount;
                p.lastZeroEnd = p.digitCount;
                break;
            case '.':
                if (p.decimalPos < 0) p.decimalPos = p.digitCount;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect. Adjacent
                // commas at the same position are counted together; a comma at a later position
                // proves that the earlier ones stood between digits, so they mean grouping.
                // "#,##0,," therefore both groups and divides by a million.
                if (p.digitCount > 0 && p.decimalPos < 0) {
                    if (commaPos >= 0) {
                        if (commaPos == p.digitCount) {
                            ++commaCount;
                            break;
                        }
                        p.groupSeparators = true;
                    }
                    commaPos = p.digitCount;
                    commaCount = 1;
                }
                break;
            case '%':
                p.scaleAdjust += 2;
                break;
            case '\'':
            case '"': {
                std::size_t close = section.find(c, i + 1);
                i = close == std::string_view::npos ? section.size() : close;
                break;
            }
            case '\\':
                ++i;
                break;
            default:
                if (section.substr(i, kPerMille.size()) == kPerMille) {
                    p.scaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
        }
    }
    // Without a point, the integer part ends after the last placeholder. This must be settled
    // before the comma test below, which compares against it.
    if (p.decimalPos < 0) p.decimalPos = p.digitCount;
    // Commas right before the point divide by 1000 each; anywhere else they ask for groups.
    if (commaPos >= 0) {
        if (commaPos == p.decimalPos)
            p.scaleAdjust -= commaCount * 3;
        else
            p.groupSeparators = true;
    }
    return p;
}

// Takes the number by value because scaling and rounding change it. The first loop chooses the
// section and rounds; the second walks that section's text and places the digits.
void AppendCustom(std::string& out, Decimal number, std::string_view format) {
    const auto sections = SplitSections(format);
    // A section that is missing or empty falls back to the first one.
    auto usable = [&](std::size_t wanted) -> std::size_t {
        return !sections[wanted].empty() ? wanted : 0;
    };
    std::size_t section = usable(number.digits.empty() ? 2 : number.negative ? 1 : 0);
    Picture picture;
    // Runs at most twice. A second pass happens only after rounding has emptied the digits, and
    // then the else branch ends the loop. The picture must be read again because the new section
    // has its own placeholders.
    while (true) {
        picture = ReadPicture(sections[section]);
        if (!number.digits.empty()) {
            number.scale += picture.scaleAdjust;
            // Keeps all integer digits plus one per placeholder after the point. 1.005 with "0.00"
            // has scale 1, so it keeps 1 + 3 - 1 = 3 digits of "1005" and becomes 1.01. Scaling
            // has to come first, as it moves the digit at which rounding takes place.
            RoundHalfUpAt(number, number.scale + picture.digitCount - picture.decimalPos);
            if (number.digits.empty()) {
                // Rounded to zero: the zero section takes over, when there is one.
                std::size_t zero = usable(2);
                // With no zero section this resolves to the first one. So -0.4 with "0;(0)" leaves
                // the negative section once it rounds to zero and is laid out by "0".
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            if (!number.floating) number.negative = false;
            number.scale = 0;
        }
        break;
    }

    const std::string_view text = sections[section];
    // Number of integer places, counted from the point, that must print even as zero: "#,##0"
    // gives 1 and "000" gives 3.
    const int forcedIntegerZeros =
        picture.firstZero < picture.decimalPos ? picture.decimalPos - picture.firstZero : 0;
    // Zero or negative, on the same scale as `position`, where 1 is the units place and 0 the
    // first decimal. "0.00##" gives -2, so places 0 and -1 are forced and later ones print only if
    // digits remain.
    const int forcedFraction =
        picture.lastZeroEnd > picture.decimalPos ? picture.decimalPos - picture.lastZeroEnd : 0;
    int position =
        std::max(number.scale, picture.decimalPos);   // power of ten + 1 of the next digit
    int surplus = number.scale - picture.decimalPos;  // integer digits beyond the placeholders
    const int digitCount = static_cast<int>(number.digits.size());
    int next = 0;
    bool pointWritten = false;
    std::string body;

    // Must run before `position` is lowered, as the comma depends on the place just written. With
    // grouping, the digit at position 4 is followed by a comma, so 12345 comes out as 12,345.
    auto emitDigit = [&](char c) {
        body.push_back(c);
        if (picture.groupSeparators && position > 1 && (position - 1) % 3 == 0) body.push_back(',');
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A '.' triggers this too, so a picture such as ".00" still prints the integer part of
        // 12.5. Literals ahead of the first placeholder are already in the body, which keeps a
        // prefix in front of all the digits.
        if (surplus > 0 && (c == '#' || c == '0' || c == '.')) {
            // The number has more integer digits than the picture: they all go in front.
            for (; surplus > 0; --surplus, --position) emitDigit(DigitAt(number, next++));
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = 0;
                // A negative surplus means the picture has more integer places than the number.
                // These placeholders use up no digit: 5 with "000" passes two of them as forced
                // zeros before the 5. For 0.05 the surplus also covers the zero after the point.
                if (surplus < 0) {
                    ++surplus;
                    if (position <= forcedIntegerZeros) digit = '0';
                } else if (next < digitCount) {
                    digit = number.digits[static_cast<std::size_t>(next++)];
                } else if (position > forcedFraction) {
                    digit = '0';
                }
                if (digit != 0) emitDigit(digit);
                --position;
                break;
            }
            case '.':
                if (position != 0 || pointWritten) break;  // repeated points print once
                // The point appears if a '0' follows it or if digits are left for its '#' places:
                // "0.##" prints 5 as "5" and 5.2 as "5.2".
                if (forcedFraction < 0 ||
                    (picture.decimalPos < picture.digitCount && next < digitCount)) {
                    body.push_back('.');
                    pointWritten = true;
                }
                break;
            // Commas print nothing here; their meaning was already taken into the picture, and
            // separators come from the digit positions.
            case ',':
                break;
            case '\'':
            case '"': {
                std::size_t close = text.find(c, i + 1);
                std::size_t end = close == std::string_view::npos ? text.size() : close;
                body.append(text.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 < text.size()) body.push_back(text[++i]);
                break;
            default:
                body.push_back(c);
                break;
        }
    }
    // Only the first section gets an automatic minus, since a negative section supplies its own
    // marking. Building the body separately lets the sign go ahead of literals: -5 with "$0" gives
    // "-$5". An empty body with scale 0 gets no lone minus.
    if (number.negative && section == 0 && (number.scale != 0 || !body.empty())) out.push_back('-');
    out += body;
}

// --- standard formats -------------------------------------------------------------------------

struct Standard {
    char letter;    // upper case
    int precision;  // -1 when not given
    bool lowerCase;
};

enum class FormatKind { Default, Standard, Custom, Invalid };

// .NET reads a letter followed only by digits as a standard format; anything else is custom.
FormatKind Classify(std::string_view format, Standard& standard) {
    // `standard` is filled in only for a Standard result; for the other kinds callers must not use
    // it.
    if (format.empty()) return FormatKind::Default;
    char first = format.front();
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    if (!letter) return FormatKind::Custom;
    std::string_view rest = format.substr(1);
    if (!std::all_of(rest.begin(), rest.end(), IsDigit)) return FormatKind::Custom;
    standard.lowerCase = first >= 'a';
    standard.letter = static_cast<char>(standard.lowerCase ? first - ('a' - 'A') : first);
    standard.precision = -1;
    if (!rest.empty()) {
        int precision = 0;
        auto result = std::from_chars(rest.data(), rest.data() + rest.size(), precision);
        // from_chars reports a number too large for int as an error, so very long digit strings
        // are refused along with those above the limit. This bound also keeps the fixed conversion
        // buffers large enough.
        if (result.ec != std::errc() || precision > kMaxPrecision) return FormatKind::Invalid;
        standard.precision = precision;
    }
    return FormatKind::Standard;
}

// The sign and magnitude come separately so that the whole signed and unsigned 64-bit ranges share
// one path; the lowest signed value has magnitude 2^63, which does not fit the signed type.
bool AppendInteger(std::string& out, bool negative, std::uint64_t magnitude,
                   std::string_view format) {
    Standard standard{};
    switch (Classify(format, standard)) {
        case FormatKind::Default:
            if (negative) out.push_back('-');
            AppendUnsigned(out, magnitude);
            return true;
        case FormatKind::Custom:
            AppendCustom(out, IntegerDecimal(negative, magnitude), format);
            return true;
        case FormatKind::Invalid:
            return false;
        case FormatKind::Standard:
            break;
    }
    switch (standard.letter) {
        case 'D': {
            if (negative) out.push_back('-');
            char buffer[24];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
            int length = static_cast<int>(result.ptr - buffer);
            // The precision is a minimum digit count that leaves out the sign: -42 with "D5" gives
            // "-00042", and a longer number is printed whole.
            if (standard.precision > length)
                out.append(static_cast<std::size_t>(standard.precision - length), '0');
            out.append(buffer, result.ptr);
            return true;
        }
        case 'G':
            // "G" and "G0" print every digit. A real precision rounds and may switch to an
            // exponent: 123456 with "G3" becomes 1.23E+05.
            if (standard.precision < 1) {
                if (negative) out.push_back('-');
                AppendUnsigned(out, magnitude);
            } else {
                Decimal number = IntegerDecimal(negative, magnitude);
                RoundHalfUpAt(number, standard.precision);
                AppendGeneral(out, number, standard.precision, standard.lowerCase ? 'e' : 'E');
            }
            return true;
        case 'F':
        case 'N':
            AppendFixed(out, IntegerDecimal(negative, magnitude),
                        standard.precision < 0 ? 2 : standard.precision, standard.letter == 'N');
            return true;
        default:
            return false;
    }
}

template <typename T>
bool AppendFloating(std::string& out, T value, std::string_view format) {
    // Staying in the argument's own type matters: the shortest digits for the float 0.1 are "0.1",
    // whereas the same value widened to double would need many more digits.
    constexpr bool isFloat = sizeof(T) == sizeof(float);
    // Like .NET, non-finite values print their symbol whatever the format says.
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    const int generalDigits = isFloat ? kFloatGeneralDigits : kDoubleGeneralDigits;
    auto appendShortest = [&](char exponentChar) {
        Decimal number = ShortestDecimal(value);
        // The limit never falls below the number of digits found, so only padding zeros can push a
        // value into exponent form: 1e20 has one digit and scale 21, above 17, and prints as
        // 1E+20.
        int maxDigits = std::max(static_cast<int>(number.digits.size()), generalDigits);
        AppendGeneral(out, number, maxDigits, exponentChar);
    };

    Standard standard{};
    switch (Classify(format, standard)) {
        case FormatKind::Default:
            appendShortest('E');
            return true;
        case FormatKind::Custom:
            // Rounds twice, first to 15 or 7 digits and then to the picture. That is why 1.005
            // gives 1.01 with "0.00", while "F2" rounds the exact binary value, slightly below
            // 1.005, and gives 1.00.
            AppendCustom(
                out, SignificantDecimal(value, isFloat ? kFloatCustomDigits : kDoubleCustomDigits),
                format);
            return true;
        case FormatKind::Invalid:
            return false;
        case FormatKind::Standard:
            break;
    }
    const char exponentChar = standard.lowerCase ? 'e' : 'E';
    switch (standard.letter) {
        case 'R':
            appendShortest(exponentChar);
            return true;
        case 'G':
            if (standard.precision < 1) {
                appendShortest(exponentChar);
            } else {
                AppendGeneral(out, SignificantDecimal(value, standard.precision),
                              standard.precision, exponentChar);
            }
            return true;
        case 'F':
        case 'N': {
            int decimals = standard.precision < 0 ? 2 : standard.precision;
            AppendFixed(out, FixedDecimal(value, decimals), decimals, standard.letter == 'N');
            return true;
        }
        default:
            return false;  // 'D' is for integers only; C, E, P, X are not supported here.
    }
}

// Appends one argument; false (and nothing appended) when the format does not apply to it.
bool AppendValue(std::string& out, const FormatArg& arg, std::string_view format) {
    // The length before appending is the undo point, so a failure leaves earlier output untouched
    // whatever a helper has written.
    std::size_t mark = out.size();
    bool ok = true;
    switch (arg.kind()) {
        case FormatArg::Kind::Int:
            ok = AppendInteger(out, arg.AsInt() < 0, Magnitude(arg.AsInt()), format);
            break;
        case FormatArg::Kind::UInt:
            ok = AppendInteger(out, false, arg.AsUInt(), format);
            break;
        case FormatArg::Kind::Double:
            ok = AppendFloating(out, arg.AsDouble(), format);
            break;
        case FormatArg::Kind::Float:
            ok = AppendFloating(out, arg.AsFloat(), format);
            break;
        // Booleans and strings ignore the format and always succeed, so a numeric format on them
        // is not reported as a problem.
        case FormatArg::Kind::Bool:
            out += arg.AsBool() ? "True" : "False";
            break;
        case FormatArg::Kind::String:
            out += arg.AsString();
            break;
    }
    if (!ok) out.resize(mark);
    return ok;
}

// Width as .NET measures it: UTF-16 code units (a 4-byte UTF-8 sequence is a surrogate pair).
std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        // Counts every byte that is not a continuation byte, then adds one for four-byte leads. A
        // two-byte letter counts as 1 and a four-byte emoji as 2. The text is expected to be valid
        // UTF-8.
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}

// --- composite patterns --------------------------------------------------------------------

struct Hole {
    std::size_t index = 0;
    std::size_t width = 0;
    bool leftAlign = false;
    // An owned string, not a view, because doubled braces are reduced to single ones and the
    // result may differ from the pattern text.
    std::string format;
    std::size_t end = 0;  // one past the closing brace
};

// Reads "{index[,alignment][:format]}" starting at the opening brace; nullopt names the problem.
std::optional<Hole> ReadHole(std::string_view pattern, std::size_t start, std::string& problem) {
    Hole hole;
    std::size_t i = start + 1;
    const std::size_t n = pattern.size();
    auto skipSpaces = [&] {
        while (i < n && pattern[i] == ' ') ++i;
    };
    auto readNumber = [&](std::size_t limit, std::size_t& value) {
        if (i >= n || !IsDigit(pattern[i])) return false;
        value = 0;
        while (i < n && IsDigit(pattern[i])) {
            value = value * 10 + static_cast<std::size_t>(pattern[i] - '0');
            // The limit is exclusive and tested after each digit, so the value stays small and
            // cannot overflow however many digits follow.
            if (value >= limit) return false;
            ++i;
        }
        return true;
    };
    // The index must follow the brace directly; spaces are skipped only after it and around the
    // alignment, so "{ 0}" is refused.
    if (!readNumber(kIndexLimit, hole.index)) {
        problem = "bad argument index";
        return std::nullopt;
    }
    skipSpaces();
    if (i < n && pattern[i] == ',') {
        ++i;
        skipSpaces();
        if (i < n && pattern[i] == '-') {
            hole.leftAlign = true;
            ++i;
        }
        if (!readNumber(kWidthLimit, hole.width)) {
            problem = "bad alignment";
            return std::nullopt;
        }
        skipSpaces();
    }
    if (i < n && pattern[i] == ':') {
        ++i;
        while (true) {
            if (i >= n) {
                problem = "unclosed brace";
                return std::nullopt;
            }
            char c = pattern[i];
            if (c == '{' || c == '}') {
                // The pair is tested before a lone closing brace, so "}}" becomes part of the
                // format and the placeholder stays open until a single '}' is met.
                if (i + 1 < n && pattern[i + 1] == c) {
                    hole.format.push_back(c);  // doubled brace inside a format string
                    i += 2;
                    continue;
                }
                if (c == '{') {
                    problem = "brace inside a format string";
                    return std::nullopt;
                }
                break;
            }
            hole.format.push_back(c);
            ++i;
        }
    }
    if (i >= n) {
        problem = "unclosed brace";
        return std::nullopt;
    }
    if (pattern[i] != '}') {
        problem = "unexpected character in placeholder";
        return std::nullopt;
    }
    hole.end = i + 1;
    return hole;
}

// Where a placeholder that could not be read ends: its closing brace, or the next opening one.
std::size_t BadHoleEnd(std::string_view pattern, std::size_t start) {
    std::size_t close = pattern.find('}', start + 1);
    std::size_t open = pattern.find('{', start + 1);
    // Stopping at an earlier '{' lets the scan resume there: in "{x {0}" the text "{x " is copied
    // and "{0}" is still filled in. The result is beyond `start` in each case, so the caller's
    // loop moves forward.
    if (close != std::string_view::npos && (open == std::string_view::npos || close < open))
        return close + 1;
    return open == std::string_view::npos ? pattern.size() : open;
}

}  // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    std::string firstProblem;
    std::size_t problems = 0;
    auto report = [&](std::string_view what, std::size_t offset) {
        // Keeps the first problem and counts the rest, so a pattern with many mistakes makes one
        // log entry, not one per mistake.
        if (problems++ == 0)
            firstProblem = std::string(what) + " at offset " + std::to_string(offset);
    };

    const std::size_t n = pattern.size();
    std::size_t pos = 0;
    while (pos < n) {
        std::size_t brace = pos;
        while (brace < n && pattern[brace] != '{' && pattern[brace] != '}') ++brace;
        if (brace == n) {
            out.append(pattern.substr(pos));
            break;
        }
        out.append(pattern.substr(pos, brace - pos));
        pos = brace;
        const char c = pattern[pos];
        // Doubled braces must be handled before a placeholder is tried, or "{{" would be parsed as
        // one with a bad index.
        if (pos + 1 < n && pattern[pos + 1] == c) {  // "{{" or "}}"
            out.push_back(c);
            pos += 2;
            continue;
        }
        if (c == '}') {
            report("unmatched '}'", pos);
            out.push_back('}');
            ++pos;
            continue;
        }
        std::string problem;
        std::optional<Hole> hole = ReadHole(pattern, pos, problem);
        // Arguments are picked by index, so they may be repeated or left unused without a report;
        // an index past the end is handled like a placeholder that could not be read.
        if (hole && hole->index >= args.size()) {
            problem = "argument index " + std::to_string(hole->index) + " out of range (" +
                      std::to_string(args.size()) + " given)";
            hole.reset();
        }
        if (hole) {
            std::size_t mark = out.size();
            if (AppendValue(out, args[hole->index], hole->format)) {
                // The width can be checked only after the value is written. Right alignment
                // inserts the spaces at the mark, in front of the value; text that is already wide
                // enough is not cut.
                std::size_t length = Utf16Length(std::string_view(out).substr(mark));
                if (length < hole->width) {
                    std::size_t pad = hole->width - length;
                    if (hole->leftAlign)
                        out.append(pad, ' ');
                    else
                        out.insert(mark, pad, ' ');
                }
                pos = hole->end;
                continue;
            }
            problem = "format \"" + hole->format + "\" does not apply to argument " +
                      std::to_string(hole->index);
        }
        // All placeholder failures meet here. The original pattern text is copied in place of the
        // value, so the mistake shows in the output and the rest is still formatted.
        report(problem, pos);
        std::size_t end = BadHoleEnd(pattern, pos);
        out.append(pattern.substr(pos, end - pos));
        pos = end;
    }

    if (problems > 0) {
        std::string message = "Format: " + firstProblem;
        if (problems > 1) message += " (and " + std::to_string(problems - 1) + " more)";
        message += " in pattern \"" + std::string(pattern) + "\"";
        Log::Error(message);
    }
    return out;
}

std::string FormatNumber(const FormatArg& value, std::string_view format) {
    std::string out;
    if (!AppendValue(out, value, format)) {
        Log::Error("FormatNumber: format \"" + std::string(format) +
                   "\" does not apply to the value");
        // The empty format is accepted for each kind of argument, so the fallback gives the
        // value's default text instead of an empty string.
        AppendValue(out, value, {});
    }
    return out;
}

}  // namespace crashlab
