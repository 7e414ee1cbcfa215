#pragma once
// Reading a recipe file (a sound's or a music track's) into JSON, with the error texts both kinds
// of recipe report.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace crashlab {

// The file's JSON, or nothing with `error` naming the file and what went wrong (a parse error
// carries its line and column).
std::optional<nlohmann::json> ReadRecipeFile(const std::filesystem::path& file, std::string* error);

}  // namespace crashlab
