// The developer mode's frame-rate counter: frames per real second over each half second, shown
// only in developer mode; and the desktop's stand-in for the three fingers that switch it on.
#include "services/FrameRateCounter.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/Settings.h"
#include "services/DeveloperMode.h"

namespace crashlab::testing {
namespace {

// Developer mode is a stored setting, so the store is moved to a scratch file to keep the switch
// from reaching other tests.
class FrameRateTest : public EngineTest {
  protected:
    ScratchDir dir;
    void SetUp() override { SettingsStore::UseSharedFile(dir / "settings.db"); }
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }
    static void Developer(bool on) { SettingsStore::Shared().SetInt("IsDeviceTest", on ? 1 : 0); }
};

TEST_F(FrameRateTest, ReadsTheFramesPerRealSecondOfEachHalfSecond) {
    struct Case {
        const char* what;
        double frameTime;
        float timeScale;
        const char* reads;
    };
    for (Case c : {Case{"sixty", 1.0 / 60, 1, "FPS 60"}, Case{"forty", 1.0 / 40, 1, "FPS 40"},
                   Case{"slow motion does not count", 1.0 / 25, 0.2f, "FPS 25"},
                   Case{"time stopped", 1.0 / 50, 0, "FPS 50"}}) {
        SCOPED_TRACE(c.what);
        Developer(true);
        // The counter must go by real time: at a scale of 0 the game clock stands still, and a
        // count based on it would never finish an interval.
        Time::SetTimeScale(c.timeScale);
        auto* counter = GameObject::Create("Counter")->AddComponent<FrameRateCounter>();
        EXPECT_TRUE(counter->shown());
        EXPECT_EQ(counter->text(), "FPS --");
        // Adding 0.5 before the cast rounds to the nearest whole frame: 0.5 s at 1/25 s is 12.5
        // frames, which becomes 13, or 0.52 s.
        const int perInterval = static_cast<int>(FrameRateCounter::kInterval / c.frameTime + 0.5);
        // Stopping two frames early stays clearly below the interval, for instance 28 frames of
        // 1/60 s, about 0.47 s.
        Frames(perInterval - 2, c.frameTime);
        EXPECT_EQ(counter->text(), "FPS --");  // the first half second is not over yet
        Frames(2, c.frameTime);
        EXPECT_EQ(counter->text(), c.reads);
        // The time scale is global and would otherwise stay changed for whatever runs next.
        Time::SetTimeScale(1);
        Destroy(counter->gameObject());
        Frame();
    }
}

TEST_F(FrameRateTest, ShowsOnlyInDeveloperMode) {
    Developer(false);
    auto* counter = GameObject::Create("Counter")->AddComponent<FrameRateCounter>();
    Frames(3);
    EXPECT_FALSE(counter->shown());
    // The setting is looked at while frames run, so a change shows after one frame without a new
    // counter.
    Developer(true);
    Frames(1);
    EXPECT_TRUE(counter->shown());
    Developer(false);
    Frames(1);
    EXPECT_FALSE(counter->shown());
}

TEST_F(FrameRateTest, TheRateRoundsToWholeFrames) {
    // Frames divided by seconds, then rounded: 17 / 0.51 is 33.3 and gives 33. An interval of zero
    // seconds gives 0 instead of a division by zero.
    EXPECT_EQ(FrameRateCounter::Rate(30, 0.5), 60);
    EXPECT_EQ(FrameRateCounter::Rate(17, 0.51), 33);
    EXPECT_EQ(FrameRateCounter::Rate(0, 0.5), 0);
    EXPECT_EQ(FrameRateCounter::Rate(12, 0), 0);
}

TEST_F(FrameRateTest, ControlAndShiftLetTheMouseStandInForThreeFingers) {
    auto touch = [](float y) {
        Touch t;
        // All touches share one finger id, so the three-finger case passes on their number and
        // positions, not on distinct ids.
        t.fingerId = 0;
        t.position = {400, y};
        t.phase = TouchPhase::Began;
        return t;
    };
    struct Case {
        const char* what;
        std::vector<Touch> touches;
        bool standIn, on;
    };
    // With the keys held one touch is enough, but its place still matters: on a height of 720, y =
    // 100 counts and y = 500 does not. A second, mirrored touch does no harm, and the keys without
    // a touch do nothing.
    for (const Case& c :
         {Case{"three fingers above", {touch(100), touch(200), touch(300)}, false, true},
          Case{"one finger", {touch(100)}, false, false},
          Case{"mouse with the keys, above", {touch(100)}, true, true},
          Case{"mouse and mirror with the keys", {touch(100), touch(120)}, true, true},
          Case{"mouse with the keys, below", {touch(500)}, true, false},
          Case{"no touch with the keys", {}, true, false}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeveloperMode::Decide(c.touches, 720, c.standIn), c.on);
    }
}

}  // namespace
}  // namespace crashlab::testing
