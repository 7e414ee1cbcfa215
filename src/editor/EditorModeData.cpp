#include "editor/EditorModeData.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "editor/LevelEditorManager.h"
#include "editor/LevelJson.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {

std::string EditorModeData::FirstTimeKey() {
    return std::string("IsFirstTime_") + CRASHLAB_VERSION;
}

std::vector<EditorMap> EditorModeData::LoadDemoLevels() {
    std::vector<EditorMap> maps;
    const auto folder = Files::ContentFolder() / "levels";
    std::string error;
    auto list = Files::ReadAll(folder / "demo-levels.json", &error);
    if (!list) {
        Log::Error("demo levels: " + error);
        return maps;
    }
    auto j = nlohmann::json::parse(*list, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
        Log::Error("demo levels: " + (folder / "demo-levels.json").string() +
                   ": expected {\"levels\": [file names]}");
        return maps;
    }
    for (const auto& name : j["levels"]) {
        if (!name.is_string()) continue;
        const std::string file = name.get<std::string>();
        // Names come from our own content, but stay inside the folder all the same.
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos) continue;
        auto text = Files::ReadAll(folder / file, &error);
        if (!text) {
            Log::Error("demo levels: " + error);
            continue;
        }
        if (auto map = LevelJson::Parse(*text, (folder / file).string(), &error))
            maps.push_back(std::move(*map));
        else
            Log::Error("demo levels: " + error);
    }
    return maps;
}

namespace {

std::optional<IgnoreBool> IgnoreFromJson(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    if (text == "True") return IgnoreBool::True;
    if (text == "False") return IgnoreBool::False;
    if (text == "None") return IgnoreBool::None;
    return std::nullopt;
}

std::optional<PropType> KindFromJson(const nlohmann::json& value) {
    return value.is_string() ? PropTypeFromName(value.get<std::string>()) : std::nullopt;
}

}  // namespace

bool EditorModeData::LoadEditorContent() {
    editorPropPrefabs.clear();
    levelBoundPrefab = {};
    propIgnoreMatrix.clear();
    templates_.Clear();
    const auto file = Files::ContentFolder() / "catalogue" / "editor.json";
    const std::string source = file.string();
    std::string error;
    auto text = Files::ReadAll(file, &error);
    if (!text) {
        Log::Error("editor content: " + error);
        return false;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    auto fail = [&](const std::string& where) {
        Log::Error(source + ": " + where);
        editorPropPrefabs.clear();
        levelBoundPrefab = {};
        propIgnoreMatrix.clear();
        return false;
    };
    if (j.is_discarded() || !j.is_object())
        return fail("expected {\"editorPropPrefabs\", \"levelBoundPrefab\", \"propIgnoreMatrix\"}");
    for (const auto& [key, value] : j.items())
        if (key != "editorPropPrefabs" && key != "levelBoundPrefab" && key != "propIgnoreMatrix")
            return fail("unknown key \"" + key + "\"");
    const auto& props = j["editorPropPrefabs"];
    if (!props.is_array()) return fail("\"editorPropPrefabs\" must be a list of template names");
    for (size_t i = 0; i < props.size(); ++i) {
        if (!props[i].is_string() || !TemplateLibrary::IsValidName(props[i].get<std::string>()))
            return fail("editorPropPrefabs[" + std::to_string(i) + "]: expected a template name");
        editorPropPrefabs.emplace_back(props[i].get<std::string>(), &templates_);
    }
    const auto& bound = j["levelBoundPrefab"];
    if (!bound.is_string() || !TemplateLibrary::IsValidName(bound.get<std::string>()))
        return fail("\"levelBoundPrefab\" must be a template name");
    levelBoundPrefab = TemplateRef(bound.get<std::string>(), &templates_);
    const auto& matrix = j["propIgnoreMatrix"];
    if (!matrix.is_array()) return fail("\"propIgnoreMatrix\" must be a list of rows");
    for (size_t r = 0; r < matrix.size(); ++r) {
        const std::string where = "propIgnoreMatrix[" + std::to_string(r) + "]";
        const auto& row = matrix[r];
        if (!row.is_object() || !row.contains("type") || !row.contains("ignoreBoolArrayWithName") ||
            row.size() != 2 || !row["ignoreBoolArrayWithName"].is_array())
            return fail(where + ": expected {\"type\", \"ignoreBoolArrayWithName\": [...]}");
        PropIgnoreArray out;
        const auto kind = KindFromJson(row["type"]);
        if (!kind) return fail(where + ".type: expected a prop kind name");
        out.type = *kind;
        const auto& cells = row["ignoreBoolArrayWithName"];
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string at = where + ".ignoreBoolArrayWithName[" + std::to_string(c) + "]";
            const auto& cell = cells[c];
            if (!cell.is_object() || cell.size() != 2 || !cell.contains("type") ||
                !cell.contains("isIgnore"))
                return fail(at + ": expected {\"type\", \"isIgnore\"}");
            const auto cellKind = KindFromJson(cell["type"]);
            const auto ignore = IgnoreFromJson(cell["isIgnore"]);
            if (!cellKind) return fail(at + ".type: expected a prop kind name");
            if (!ignore) return fail(at + ".isIgnore: expected \"True\", \"False\" or \"None\"");
            out.ignoreBoolArrayWithName.push_back({*cellKind, *ignore});
        }
        propIgnoreMatrix.push_back(std::move(out));
    }
    return true;
}

bool EditorModeData::IsOverlapIgnored(PropType a, PropType b) const {
    return crashlab::IsOverlapIgnored(propIgnoreMatrix, a, b);
}

bool EditorModeData::IsFirstStartOfVersion() {
    return SettingsStore::Shared().GetInt(FirstTimeKey(), 1) == 1;
}

void EditorModeData::CopyDemoLevels(std::vector<EditorMap>& demos) {
    SettingsStore::Shared().SetInt(FirstTimeKey(), 0);
    for (EditorMap& demo : demos) {
        Log::Info("SAVE DEMO LEVEL: " + demo.mapName);
        demo.canUpload = false;
        LevelEditorManager::SaveLevel(demo);
    }
}

void EditorModeData::CopyDemoLevelsOnFirstStart() {
    if (!IsFirstStartOfVersion()) return;
    std::vector<EditorMap> demos = LoadDemoLevels();
    CopyDemoLevels(demos);
}

void EditorModeData::LoadOnceTime() {
    if (demoEditorMaps.empty()) demoEditorMaps = LoadDemoLevels();
    if (editorPropPrefabs.empty()) LoadEditorContent();
    if (IsFirstStartOfVersion()) CopyDemoLevels(demoEditorMaps);
    EditorMaps.clear();
    for (EditorMap& map : LevelEditorManager::LoadLevels())
        EditorMaps.push_back(std::make_shared<EditorMap>(std::move(map)));
}

}  // namespace crashlab
