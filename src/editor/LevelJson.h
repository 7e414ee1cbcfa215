#pragma once
// The level document as JSON: the form demo levels are authored in and what `crashlab-lvl dump`
// prints and `crashlab-lvl build` reads. Missing members take a new level's defaults; unknown
// members and wrong value types are errors naming the JSON path.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/EditorMap.h"

namespace crashlab::LevelJson {

nlohmann::json ToJson(const EditorMap& map);
std::optional<EditorMap> FromJson(const nlohmann::json& json, std::string* error);
// Parses text; errors name `source` and the JSON path.
std::optional<EditorMap> Parse(const std::string& text, const std::string& source,
                               std::string* error);

}  // namespace crashlab::LevelJson
