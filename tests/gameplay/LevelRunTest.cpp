// Every built-in level played headless through a run file with a doll, once with its slots
// empty, once with a prop on every slot, and once with the props and a vehicle (a different
// ride on each level): each run is played and reported, names its level, and no body leaves the
// level's bounds. A short time limit keeps the sweep cheap; the first
// seconds hold the launch, the crash and the props' first acts.
#include <gtest/gtest.h>

#include <string>

#include "common/ScratchDir.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/HeadlessRun.h"
#include "levels/Level.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

constexpr int kLevels = 10;
constexpr int kProps = 16;
constexpr int kSlots = 3;

struct LevelRun {
    int level;
    bool props;
    int vehicle = -1;
};

class LevelRunTest : public testing::RunFileTestBase<::testing::TestWithParam<LevelRun>> {
  protected:
};

TEST_P(LevelRunTest, PlaysToTheEndInsideItsBounds) {
    const LevelRun run = GetParam();
    std::string props;
    if (run.props)
        for (int slot = 0; slot < kSlots; ++slot)
            props += (slot ? ", " : "") + std::to_string((run.level * kSlots + slot) % kProps);
    const std::string text = R"({"level": )" + std::to_string(run.level) +
                             R"(, "doll": 0, "vehicle": )" + std::to_string(run.vehicle) +
                             R"(, "power": 1,
        "seed": 5, "timeLimit": 3, "props": [)" +
                             props + "]}";
    testing::OutsideLevel outside;
    RunFailure failure;
    const auto report = testing::PlayRunText(
        text, &failure, [&](RunPlayHooks& hooks) { testing::WatchLevelBounds(hooks, outside); });
    ASSERT_TRUE(report) << failure.message;
    EXPECT_EQ(report->levelId, run.level);
    EXPECT_FALSE(report->levelName.empty());
    EXPECT_GT(report->totalScore, 0);
    EXPECT_EQ(outside.count, 0) << outside.last << " left the level";
    if (run.props) {
        ASSERT_EQ(report->props.size(), static_cast<size_t>(kSlots));
        for (const std::string& prop : report->props) EXPECT_FALSE(prop.empty());
    }
}

std::vector<LevelRun> AllRuns() {
    std::vector<LevelRun> runs;
    for (int level = 0; level < kLevels; ++level) {
        for (bool props : {false, true}) runs.push_back({level, props});
        runs.push_back({level, true, level});
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, LevelRunTest, ::testing::ValuesIn(AllRuns()), [](const auto& info) {
        return "Level" + std::to_string(info.param.level) +
               (info.param.props ? "WithProps" : "Empty") +
               (info.param.vehicle >= 0 ? "OnVehicle" + std::to_string(info.param.vehicle) : "");
    });

}  // namespace
}  // namespace crashlab
