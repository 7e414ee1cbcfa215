#pragma once
// A headless engine with the settings store in a scratch file and the progression components
// registered; helpers to make the two long-lived services and a scratch content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "progression/ProgressionComponents.h"

namespace crashlab::testing {

class ProgressionTest : public EngineTest {
  protected:
    ScratchDir dir;

    void SetUp() override {
        RegisterProgressionComponents(ComponentRegistry::Global());
        SettingsStore::UseSharedFile(dir / "settings.db");
    }
    void TearDown() override {
        SettingsStore::UseSharedFile(std::nullopt);
        Files::SetContentFolder({});
    }

    static SettingsStore& store() { return SettingsStore::Shared(); }

    static PlayerPersistentData* MakePlayerData() {
        return GameObject::Create("PlayerData")->AddComponent<PlayerPersistentData>();
    }

    // Made inside a build scope so the clock is in place when LoadOnceTime runs.
    static GameFlowData* MakeFlowData(std::function<CivilTime()> today = nullptr) {
        BuildScope scope;
        auto* flow = GameObject::Create("GameFlowData")->AddComponent<GameFlowData>();
        if (today) flow->localToday = std::move(today);
        return flow;
    }

    // Points the content folder at a scratch one; files are written below it.
    std::filesystem::path UseScratchContent() {
        const auto content = dir / "content";
        std::filesystem::create_directories(content);
        Files::SetContentFolder(content);
        return content;
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

}  // namespace crashlab::testing
