// The built-in levels as a player sees them: each level's own sky read from its content, the
// player's stored sky and ground choices applied over it, and the coins of a level taken once a
// day and back the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/HeadlessRun.h"
#include "levels/CustomizeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"

namespace crashlab {
namespace {

using LevelLookRunTest = testing::RunFileTestBase<>;

Color Hex(uint32_t rgb) {
    return Color::FromRGBA8(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// What the run scene showed on its last frame.
struct Seen {
    Color skyTop, skyBot;
    Color grass;  // the first grass band of the level's ground
};

std::optional<RunReport> Play(int level, Seen* seen = nullptr, float power = 0, float seconds = 1) {
    const std::string text = R"({"level": )" + std::to_string(level) + R"(, "doll": 0, "power": )" +
                             std::to_string(power) + R"(, "seed": 3, "timeLimit": )" +
                             std::to_string(seconds) + "}";
    RunFailure failure;
    auto report = testing::PlayRunText(text, &failure, [seen](RunPlayHooks& hooks) {
        hooks.frame = [seen, frame = hooks.frame] {
            if (!frame()) return false;
            if (!seen) return true;
            for (const BackgroundGradient* sky : FindObjectsOfType<BackgroundGradient>()) {
                seen->skyTop = sky->gradientTop;
                seen->skyBot = sky->gradientBot;
            }
            for (const SpriteRenderer* sprite : FindObjectsOfType<SpriteRenderer>())
                if (sprite->gameObject()->name == "Grass0") seen->grass = sprite->color;
            return true;
        };
    });
    EXPECT_TRUE(report) << failure.message;
    return report;
}

TEST_F(LevelLookRunTest, EachLevelShowsItsOwnSkyUntilThePlayerChoosesOne) {
    struct Case {
        int level;
        int sky;     // stored "BackgroundID"
        int ground;  // stored "GroundColor"
        uint32_t top, bot, grass;
    };
    const Case cases[] = {
        {0, 0, 0, 0x8FD3FF, 0xE8F6FF, 0x6B8F4E},  // day, the level's own grass
        {7, 0, 0, 0x0E1A33, 0x2B4B7A, 0x4E6B45},  // night
        {9, 0, 0, 0x86BCE3, 0xDCEEF9, 0xEEF3F7},  // snow
        {7, 3, 4, 0x3B2E5A, 0xE86F6F, 0xD9B26F},  // the player's dusk sky and sand ground
        {9, 1, 3, 0xFFD9A0, 0xFF8E6E, 0x9AA3AD},  // dawn over concrete
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " sky " + std::to_string(c.sky));
        SettingsStore::Shared().SetInt(CustomizeManager::kBackgroundKey, c.sky);
        SettingsStore::Shared().SetInt(CustomizeManager::kGroundColorKey, c.ground);
        Seen seen;
        ASSERT_TRUE(Play(c.level, &seen));
        EXPECT_EQ(seen.skyTop, Hex(c.top));
        EXPECT_EQ(seen.skyBot, Hex(c.bot));
        EXPECT_EQ(seen.grass, Hex(c.grass));
    }
}

std::vector<int32_t> CoinsOf(const RunReport& report) {
    std::vector<int32_t> coins;
    for (const RunCoinPickup& pickup : report.coinsPicked) {
        EXPECT_EQ(pickup.paid, 100) << "the first level's coins pay 100";
        coins.push_back(pickup.coin);
    }
    return coins;
}

TEST_F(LevelLookRunTest, ACoinIsTakenOnceADayAndAgainTheNextDay) {
    const auto first = Play(0, nullptr, 1, 2.5f);
    ASSERT_TRUE(first);
    const std::vector<int32_t> taken = CoinsOf(*first);
    ASSERT_GE(taken.size(), 2u) << "a full-power launch flies through the first coins";
    EXPECT_EQ(first->economy.coinsAfter - first->economy.coinsBefore,
              100 * static_cast<int32_t>(taken.size()))
        << "the run has not ended, so the coins are all the pickups paid";

    const auto sameDay = Play(0, nullptr, 1, 2.5f);
    ASSERT_TRUE(sameDay);
    EXPECT_TRUE(CoinsOf(*sameDay).empty()) << "the same day, the taken coins stay away";

    // The next start on a later day clears the list.
    SettingsStore::Shared().SetString(GameFlowData::kLastDayCheckCollectCoinKey, "1:1:2000");
    const auto nextDay = Play(0, nullptr, 1, 2.5f);
    ASSERT_TRUE(nextDay);
    EXPECT_EQ(CoinsOf(*nextDay), taken);
}

}  // namespace
}  // namespace crashlab
