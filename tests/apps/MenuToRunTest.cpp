// The game program from its start to a run, clicked through as a player would: PLAY on the main
// menu and PLAY on the level page reach the run on a first start, and, from the second start on,
// once the start's advert (which covers the menu and takes every press) has been closed. What
// happened is read from the analytics log in the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ScratchDir.h"
#include "common/TextFiles.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;
using testing::CountOf;
using testing::ReadText;

// A press and release at (x, y), 1280 x 720 pixels, at `frame`.
std::string Click(int frame, int x, int y) {
    const std::string at = "[" + std::to_string(x) + ", " + std::to_string(y) + "]";
    return "{\"frame\": " + std::to_string(frame) + ", \"pointer\": " + at +
           ", \"action\": \"down\"}, {\"frame\": " + std::to_string(frame + 1) +
           ", \"pointer\": " + at + ", \"action\": \"up\"}";
}

int RunHeadless(const fs::path& data, const fs::path& script, int frames, const fs::path& log) {
    const std::string command = std::string("'") + CRASHLAB_GAME_BINARY +
                                "' --headless --size 1280x720" + " --data-dir '" + data.string() +
                                "' --frames " + std::to_string(frames) + " --input '" +
                                script.string() + "' > '" + log.string() + "' 2>&1";
    return std::system(command.c_str());
}

constexpr const char* kStartAdvertShown =
    "\"event\":\"ad_inter_show\",\"params\":{\"placement\":\"inter_splash\"";

TEST(MenuToRunTest, PlayReachesTheRunOnTheFirstStartAndOnceTheStartAdvertIsClosed) {
    testing::ScratchDir dir;
    const fs::path data = dir / "data";
    const fs::path analytics = data / "analytics.jsonl";

    // First start: the daily reward covers the menu; claim it, then PLAY and the level's PLAY.
    std::ofstream(dir / "first.json") << "[" << Click(260, 480, 550) << ", " << Click(330, 640, 360)
                                      << ", " << Click(400, 1050, 590) << "]";
    ASSERT_EQ(RunHeadless(data, dir / "first.json", 470, dir / "first.log"), 0)
        << ReadText(dir / "first.log");
    std::string events = ReadText(analytics);
    EXPECT_EQ(CountOf(events, "\"level_load_000\""), 1u) << events;
    EXPECT_EQ(CountOf(events, "inter_splash"), 0u) << "no start advert on a first start";

    // Second start: the start advert is up over the menu. A press on PLAY falls on it; once it
    // is closed (Continue, when its time is up), PLAY and the level's PLAY reach the run.
    std::ofstream(dir / "second.json") << "[" << Click(330, 640, 360) << "]";
    ASSERT_EQ(RunHeadless(data, dir / "second.json", 470, dir / "second.log"), 0)
        << ReadText(dir / "second.log");
    events = ReadText(analytics);
    EXPECT_EQ(CountOf(events, kStartAdvertShown), 1u) << events;
    EXPECT_EQ(CountOf(events, "\"level_load_000\""), 1u)
        << "the press under the advert did nothing";

    std::ofstream(dir / "third.json")
        << "[" << Click(330, 640, 360) << ", " << Click(400, 790, 515) << ", "
        << Click(460, 640, 360) << ", " << Click(540, 1050, 590) << "]";
    ASSERT_EQ(RunHeadless(data, dir / "third.json", 610, dir / "third.log"), 0)
        << ReadText(dir / "third.log");
    events = ReadText(analytics);
    EXPECT_EQ(CountOf(events, kStartAdvertShown), 2u) << events;
    EXPECT_EQ(CountOf(events, "\"level_load_000\""), 2u) << events;
}

}  // namespace
}  // namespace crashlab
