#include "editor/EditorModeData.h"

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

void EditorModeData::LoadOnceTime() {
    if (demoEditorMaps.empty()) demoEditorMaps = LoadDemoLevels();
    SettingsStore& settings = SettingsStore::Shared();
    if (settings.GetInt(FirstTimeKey(), 1) == 1) {
        settings.SetInt(FirstTimeKey(), 0);
        for (EditorMap& demo : demoEditorMaps) {
            Log::Info("SAVE DEMO LEVEL: " + demo.mapName);
            demo.canUpload = false;
            LevelEditorManager::SaveLevel(demo);
        }
    }
    EditorMaps.clear();
    for (EditorMap& map : LevelEditorManager::LoadLevels())
        EditorMaps.push_back(std::make_shared<EditorMap>(std::move(map)));
}

}  // namespace crashlab
