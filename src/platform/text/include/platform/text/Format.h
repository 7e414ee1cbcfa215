#pragma once
// .NET-style composite formatting ("{0}", "{1,-5}", "{2:0.0}") with invariant-culture numbers, so
// text ported from the C# design reads exactly as it did there.
//
// Pattern syntax: "{index[,alignment][:format]}", "{{" and "}}" for literal braces. A malformed
// placeholder (unclosed brace, index past the arguments, unknown format) never throws: it is copied
// to the output as it stands and the call logs one Log::Error.
//
// Number formats:
//   default        shortest text that reads back to the same value ("0.1", "1E+17", "-0", "NaN")
//   D, Dn          integers only, zero-padded to n digits
//   F, Fn / N, Nn  n decimals (default 2); N adds "," group separators
//   G, Gn / R      general format, n significant digits (R: floating-point only, shortest)
//   custom         '0' (digit or zero), '#' (digit if any), '.', ',' (groups, or /1000 when placed
//                  before the point), '%' (x100), quoted or \-escaped literals, ';' sections
//                  (positive;negative;zero). Scientific 'E0' is not supported (copied literally).
// Rounding follows .NET Core 3.0 and later:
//   - standard formats (F, N, G) round the exact binary value, ties to even: 0.125 "F2" -> "0.12";
//   - custom formats first take 15 significant digits of a double (7 of a float), then round
//     that decimal half away from zero: 0.125 "0.00" -> "0.13", 2.5 "0" -> "3".
//   The 15 and 7 are .NET's DoublePrecisionCustomFormat and SinglePrecisionCustomFormat, kept
//   there for compatibility. They are not the shortest round-trip digits, and the two differ: the
//   double just below 0.5 reads 0.500000000000000 at 15 digits, so "0" gives "1"; and 16777216f
//   with "0" gives "16777220".
// Floats format from the float's own digits, not the widened double: 0.1f prints "0.1".
// Strings and bools ignore any format string; bools print "True" / "False". Text is UTF-8 and
// passes through untouched; alignment counts UTF-16 units as .NET does.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace crashlab {

// One argument of Format: a number, a bool or a string, copied in so it can be kept.
class FormatArg {
  public:
    enum class Kind : std::uint8_t { Int, UInt, Double, Float, Bool, String };

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T value) : kind_(Kind::Int), int_(value) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
             !std::same_as<T, char32_t>) FormatArg(T value)
        : kind_(Kind::UInt), uint_(value) {}
    FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}
    FormatArg(double value) : kind_(Kind::Double), double_(value) {}
    FormatArg(float value) : kind_(Kind::Float), float_(value) {}
    // A char is a character, as in C#, not a small number.
    FormatArg(char value) : kind_(Kind::String), string_(1, value) {}
    FormatArg(const char* value) : kind_(Kind::String), string_(value ? value : "") {}
    FormatArg(std::string_view value) : kind_(Kind::String), string_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::String), string_(value) {}
    FormatArg(std::string&& value) : kind_(Kind::String), string_(std::move(value)) {}
    // Any other pointer would otherwise turn into a bool.
    template <typename T>
    FormatArg(T*) = delete;

    Kind kind() const { return kind_; }
    std::int64_t AsInt() const { return int_; }
    std::uint64_t AsUInt() const { return uint_; }
    double AsDouble() const { return double_; }
    float AsFloat() const { return float_; }
    bool AsBool() const { return bool_; }
    const std::string& AsString() const { return string_; }

  private:
    Kind kind_;
    union {
        std::int64_t int_;
        std::uint64_t uint_;
        double double_;
        float float_;
        bool bool_;
    };
    std::string string_;
};

// The non-template worker behind Format.
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(pattern, list);
    }
}

// One value with one format string: C#'s value.ToString("0.0"). An empty format gives the
// default text. An unusable format logs one Log::Error and gives the default text.
std::string FormatNumber(const FormatArg& value, std::string_view format);

}  // namespace crashlab
