// Level files played through run files: each demo level, written as a .lvl file, is built from
// its document and played in an editor mode, stays inside its bounds and scores; a run file whose
// level file cannot be read fails naming it. Short time limits keep the runs cheap.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/ScratchDir.h"
#include "editor/LevelFile.h"
#include "editor/LevelJson.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/HeadlessRun.h"
#include "levels/Level.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

struct DemoRun {
    const char* file;
    const char* name;
    const char* mode;
};

class LevelFileRunTest : public testing::RunFileTestBase<::testing::TestWithParam<DemoRun>> {
  protected:
    // The demo level's JSON written as a level file in the scratch folder.
    std::string WriteLevel(const std::string& demo) {
        const auto source = Files::ContentFolder() / "levels" / demo;
        std::string text, error;
        std::ifstream in(source);
        text.assign(std::istreambuf_iterator<char>(in), {});
        auto map = LevelJson::Parse(text, source.string(), &error);
        EXPECT_TRUE(map) << error;
        auto bytes = LevelFile::Write(*map);
        EXPECT_TRUE(bytes);
        const std::string out = (dir / (demo + ".lvl")).string();
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        return out;
    }
};

TEST_P(LevelFileRunTest, PlaysInsideItsBounds) {
    const DemoRun demo = GetParam();
    const std::string path = WriteLevel(demo.file);
    const std::string text = R"({"levelFile": ")" + path +
                             R"(", "doll": 0, "power": 1, "mode": ")" + demo.mode +
                             R"(", "timeLimit": 3})";
    testing::OutsideLevel outside;
    RunFailure failure;
    const auto report = testing::PlayRunText(
        text, &failure, [&](RunPlayHooks& hooks) { testing::WatchLevelBounds(hooks, outside); });
    ASSERT_TRUE(report) << failure.message;
    EXPECT_EQ(report->levelName, demo.name);
    EXPECT_EQ(report->levelId, -1);
    EXPECT_GT(report->totalScore, 0);
    EXPECT_EQ(outside.count, 0) << outside.last << " left the level";
}

INSTANTIATE_TEST_SUITE_P(
    DemoLevels, LevelFileRunTest,
    ::testing::Values(DemoRun{"demo-first-drop.json", "First Drop", "Editor"},
                      DemoRun{"demo-saw-alley.json", "Saw Alley", "OnlineLevel"},
                      DemoRun{"demo-piston-park.json", "Piston Park", "Editor"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(LevelFileRunFailTest, AnUnreadableLevelFileIsNamed) {
    testing::ScratchDir dir;
    RegisterGameComponents();
    SettingsStore::UseSharedFile(dir / "settings.db");
    Files::SetDataFolder(dir.path());
    RunFailure failure;
    const std::string path = (dir / "missing.lvl").string();
    const auto report = testing::PlayRunText(
        R"({"levelFile": ")" + path + R"(", "doll": 0, "power": 1})", &failure);
    EXPECT_FALSE(report);
    EXPECT_NE(failure.message.find("missing.lvl"), std::string::npos) << failure.message;
    SettingsStore::UseSharedFile(std::nullopt);
}

}  // namespace
}  // namespace crashlab
