// A new player's first session, played by pointer taps and keys through the built game program
// (scripts/sessions/first-five-minutes.json, and
// first-five-minutes-tall.json for a tall window): the daily reward collected, a run on the first
// level, the cheapest kit bought in the menu shop and the free spin of the wheel. The stored data
// afterwards must hold exactly what each step paid or took.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/ScratchDir.h"
#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;

constexpr int kDailyRewardDayOne = 100;
constexpr int kCoinPickupValue = 100;
constexpr int kCrashHelmetPrice = 200;
// With this seed the free spin lands on the 500 coins slice (the run before it draws from the
// same seeded stream, so a change in how the doll flies can move the slice).
constexpr int kSeed = 7;
constexpr int kWheelPayout = 500;

struct Shape {
    const char* name;
    const char* script;
    const char* size;
};

int CountEntries(const std::string& commaList) {
    int n = 0;
    for (char c : commaList)
        if (c == ',') ++n;
    return n;
}

class FirstSessionTest : public ::testing::TestWithParam<Shape> {};

// The same session in a wide and in a tall window: the taps differ, the stored result does not.
INSTANTIATE_TEST_SUITE_P(
    Windows, FirstSessionTest,
    ::testing::Values(Shape{"Wide", "first-five-minutes.json", "1280x720"},
                      Shape{"Tall", "first-five-minutes-tall.json", "720x1280"}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST_P(FirstSessionTest, StoredDataHoldsTheRewardTheRunThePurchaseAndTheSpin) {
    testing::ScratchDir data;
    const fs::path script = fs::path(CRASHLAB_SOURCE_CONTENT).parent_path() / "scripts" /
                            "sessions" / GetParam().script;
    ASSERT_TRUE(fs::exists(script));
    const std::string command = std::string("'") + CRASHLAB_GAME_BINARY +
                                "' --headless --frames 2520 --size " + GetParam().size +
                                " --seed " + std::to_string(kSeed) + " --data-dir '" +
                                data.path().string() + "' --input '" + script.string() + "' > '" +
                                (data / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SettingsStore store;
    ASSERT_TRUE(store.Open(data / "settings.db"));
    // Day one of the calendar claimed, and the free spin it brought used.
    const std::string daily = store.GetString("DailyReward");
    EXPECT_EQ(daily.substr(daily.size() - 2), ":0") << daily;
    EXPECT_NE(daily, "2017:12:20:-1");
    EXPECT_EQ(store.GetInt("Spin", -1), 0);
    // The Crash Helmet is the one thing bought (the first three items are owned at the start).
    EXPECT_EQ(store.GetString("ShopItemOwned"), "LEVEL0-DOLL0-LEVEL1-LEVEL2-VEHICLE0-KIT0");
    // The run: coins picked up on the way and the results' total.
    const int pickups = CountEntries(store.GetString("Green Ramps_CollectedCoinIndexList"));
    const int earned = std::stoi(store.GetString("achie_earncoins_CurrentAmount", "0"));
    EXPECT_GT(pickups, 0);
    EXPECT_GT(earned, 0);
    EXPECT_EQ(store.GetInt("STAT_totalDismount"), 1);
    const int runCoins = pickups * kCoinPickupValue + earned;
    EXPECT_EQ(store.GetInt("Coin"),
              kDailyRewardDayOne + runCoins - kCrashHelmetPrice + kWheelPayout);
}

}  // namespace
}  // namespace crashlab
