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
    // A small shop in a scratch content folder: the game's own texts and achievements, and items
    // with distinct prices and play times. Dolls 0 (free), 2 (1500, 20 runs); vehicles 0 (free,
    // no play unlock), 1 (300, 5 runs), 5 (1500, 5 runs); kits 1 (400), 2 (0); props 3 (250),
    // 9 (event only).
    std::filesystem::path UseShopContent() {
        const auto content = UseScratchContent();
        std::filesystem::copy(std::filesystem::path(CRASHLAB_SOURCE_CONTENT) / "texts",
                              content / "texts");
        std::filesystem::create_directories(content / "catalogue");
        std::filesystem::copy(
            std::filesystem::path(CRASHLAB_SOURCE_CONTENT) / "catalogue" / "achievements.json",
            content / "catalogue" / "achievements.json");
        auto item = [&](const std::string& path, int id, const std::string& name, int price,
                        int playTime, float bonus, bool event = false) {
            Write(content / "templates" / (path + ".json"),
                  R"({"name": ")" + name +
                      R"(", "components": [{"type": "InstantiateObject", "id": )" +
                      std::to_string(id) + R"(, "itemName": ")" + name + R"(", "price": )" +
                      std::to_string(price) + R"(, "playTime": )" + std::to_string(playTime) +
                      R"(, "bonusCoinEarn": )" + std::to_string(bonus) + R"(, "isEventItem": )" +
                      (event ? "true" : "false") + "}]}");
            return "\"" + path + "\"";
        };
        const std::string dolls =
            item("d/doll0", 0, "Plain", 0, 0, 1) + ", " + item("d/doll2", 2, "Heavy", 1500, 20, 10);
        const std::string vehicles = item("v/vehicle0", 0, "Bike", 0, 0, 1) + ", " +
                                     item("v/vehicle1", 1, "Board", 300, 5, 3) + ", " +
                                     item("v/vehicle5", 5, "Bed", 1500, 5, 8) + ", " +
                                     item("v/vehicle7", 7, "Rocket", 2000, 0, 12);
        const std::string kits =
            item("k/kit1", 1, "Pack", 400, 0, 3) + ", " + item("k/kit2", 2, "Pad", 0, 0, 4);
        const std::string props = item("p/prop3", 3, "Steam", 250, 0, 1) + ", " +
                                  item("p/prop9", 9, "Pumpkin", 900, 0, 1, true);
        Write(content / "catalogue" / "catalogue.json",
              R"({"dolls": [)" + dolls + R"(], "vehicles": [)" + vehicles + R"(], "kits": [)" +
                  kits + R"(], "props": [)" + props + "]}");
        return content;
    }
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

}  // namespace crashlab::testing
