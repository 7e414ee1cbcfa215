#pragma once
// Reading the lists and numbers kept inside stored strings ("LEVEL0-DOLL0", " 0:0-2:1500",
// "20:12:2017"). Numbers are invariant decimal, never locale-dependent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crashlab {

// Splits at every separator, keeping empty pieces: "a--b" -> ["a", "", "b"], "" -> [""].
std::vector<std::string> SplitKeepEmpty(std::string_view text, char separator);

// Joins with the separator between pieces.
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// A decimal integer with an optional leading sign and optional surrounding white space
// (" 0", "-12 "). nullopt for anything else, including values outside int64.
std::optional<int64_t> ParseDecimal(std::string_view text);

}  // namespace crashlab
