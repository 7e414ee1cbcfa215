/*
 * Covers the table of remote settings, the fetch that copies their values from a JSON file into
 * the settings store, and the gate that decides from the stored values when an interstitial may
 * show. The fetch writes under a stored key that can differ from the remote name, and the getters
 * fall back to the table's default when nothing is stored. The gate's tests leave out the fetch
 * and write the stored keys themselves, with a local variable as the clock.
 */
#include "services/RemoteSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/ScratchDir.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "services/InterstitialGate.h"
#include "services/PlatformChecks.h"

namespace crashlab {
namespace {

class RemoteSettingsTest : public ::testing::Test {
  protected:
    testing::ScratchDir dir;
    void SetUp() override { SettingsStore::UseSharedFile(dir / "settings.db"); }
    void TearDown() override {
        SettingsStore::UseSharedFile(std::nullopt);
        // The content folder is process-wide too, and the fetch test points it into a scratch
        // directory of its own.
        Files::SetContentFolder({});
        RemoteSettings::ResetFetchedForTests();
    }
    static SettingsStore& store() { return SettingsStore::Shared(); }
};

TEST_F(RemoteSettingsTest, EveryKeyHasItsStoredKeyAndDefault) {
    struct Expected {
        const char* remote;
        const char* stored;
        double value;
    };
    // Stored keys are compared letter for letter, including the two spaces that end both banner
    // keys. A changed key would orphan values that are already stored.
    const Expected table[] = {
        {"internetRequire", "InternetRequire", 1},
        {"allowShowAOA", "CanShowAOA", 1},
        {"countShowAOA", "aoa_show", 2},
        {"firstAOAIsInter", "CanShowAOAInter", 1},
        {"allowShowBanner", "CanShowBanner  ", 1},
        {"allowBannerAdaptive", "CanShowBannerAdaptive  ", 1},
        {"allowShowInterIngame", "CanShowInterIngame", 0},
        {"timeShowInterIngame", "TimeShowAdsIngame", 40},
        {"firstTime", "OpenAdsOnAwake", 1},
        {"timeIntersitial", "TimeIntersitial", 20},
        {"countPlayToShowInter", "TotalLevelPlayToShowInter", 2},
    };
    // The one extra key is newestVersion, which holds text and no number and is therefore checked
    // on its own below.
    ASSERT_EQ(RemoteSettings::Keys().size(), std::size(table) + 1);
    for (const Expected& e : table) {
        const RemoteKey* key = RemoteSettings::Find(e.remote);
        // An ASSERT, because the lines after it dereference the key.
        ASSERT_TRUE(key) << e.remote;
        EXPECT_EQ(key->stored, e.stored) << e.remote;
        EXPECT_EQ(key->number, e.value) << e.remote;
    }
    EXPECT_EQ(RemoteSettings::Find("newestVersion")->stored, "NewestVersion");
    // With nothing stored, every getter gives its default.
    EXPECT_TRUE(RemoteSettings::InternetRequire());
    EXPECT_TRUE(RemoteSettings::AllowShowAOA());
    EXPECT_EQ(RemoteSettings::CountShowAOA(), 2);
    EXPECT_TRUE(RemoteSettings::FirstAOAIsInter());
    EXPECT_TRUE(RemoteSettings::AllowShowBanner());
    EXPECT_TRUE(RemoteSettings::AllowBannerAdaptive());
    EXPECT_FALSE(RemoteSettings::AllowShowInterIngame());
    EXPECT_EQ(RemoteSettings::TimeShowInterIngame(), 40.0f);
    EXPECT_TRUE(RemoteSettings::FirstTime());
    EXPECT_EQ(RemoteSettings::TimeIntersitial(), 20.0f);
    EXPECT_EQ(RemoteSettings::CountPlayToShowInter(), 2);
    EXPECT_EQ(RemoteSettings::NewestVersion(), "1.0.1");
}

TEST_F(RemoteSettingsTest, AFetchStoresEachValueUnderItsStoredKeyWithItsType) {
    const auto content = dir / "content";
    std::filesystem::create_directories(content);
    Files::SetContentFolder(content);
    // The values probe the edges: 5.9 for a whole-number key is cut to 5, a 0 is taken for a
    // yes-or-no key, and the unknown "bogus" does not make the fetch fail.
    Files::AtomicSave(content / "remote_settings.json",
                      R"({"allowShowBanner": false, "countShowAOA": 5.9, "timeIntersitial": 33,
                          "newestVersion": "0.1.0-0.2.0", "firstTime": 0, "bogus": 1,
                          "allowShowAOA": "yes"})");
    EXPECT_FALSE(RemoteSettings::IsFetched());
    EXPECT_TRUE(RemoteSettings::FetchAtStart());
    EXPECT_TRUE(RemoteSettings::IsFetched());
    // The fallback of 7 tells a stored 0 from a key that is missing.
    EXPECT_EQ(store().GetInt("CanShowBanner  ", 7), 0);
    EXPECT_FALSE(store().HasKey("CanShowBanner"));
    EXPECT_EQ(store().GetInt("aoa_show"), 5);
    EXPECT_EQ(store().GetFloat("TimeIntersitial"), 33.0f);
    EXPECT_EQ(store().GetInt("OpenAdsOnAwake", 7), 0);
    EXPECT_FALSE(store().HasKey("CanShowAOA"));  // a text is not a bool
    // The stored text joins two versions with a dash, and the answer is yes for one that matches
    // an entry as a whole. 0.2 is part of the text but no entry, so it gives no.
    EXPECT_TRUE(CheckForUpdate("0.2.0"));
    EXPECT_FALSE(CheckForUpdate("0.2"));
    EXPECT_FALSE(CheckForUpdate("1.0.1"));
}

TEST_F(RemoteSettingsTest, InterstitialGateTable) {
    struct Case {
        const char* name;
        bool startShow;
        int openAdsOnAwake;
        double sinceLast;
        int playCount;
        bool expected;
        bool startShowAfter;
    };
    // TimeIntersitial 30, TotalLevelPlayToShowInter 3.
    const Case cases[] = {
        {"first request after launch", false, 1, 1, 0, true, true},
        {"first request held back", false, 0, 1, 0, false, false},
        {"later, too soon, too few plays", true, 1, 29, 2, false, true},
        {"later, long enough", true, 1, 30, 0, true, true},
        {"held back, long enough", false, 0, 31, 0, true, true},
        {"later, enough plays", true, 1, 5, 3, true, true},
    };
    store().SetFloat("TimeIntersitial", 30);
    store().SetInt("TotalLevelPlayToShowInter", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().SetInt("OpenAdsOnAwake", c.openAdsOnAwake);
        double now = 1000;
        InterstitialGate gate([&now] { return now; });
        // Start takes the current clock as the time of the last advert, so sinceLast counts from
        // 1000. It runs before the fields are set so that it cannot overwrite them.
        gate.Start();
        gate.startShow = c.startShow;
        gate.PlayCount = c.playCount;
        now += c.sinceLast;
        EXPECT_EQ(gate.IsCheckShowInter(), c.expected);
        EXPECT_EQ(gate.startShow, c.startShowAfter);
    }
}

TEST_F(RemoteSettingsTest, IdleInterstitialWaitsForTheFirstSceneAndRestartsOnTouches) {
    store().SetFloat("TimeShowAdsIngame", 40);
    double now = 0;
    InterstitialGate gate([&now] { return now; });
    gate.Start();
    now = 100;
    // The first flag says that there was a touch, the second that the first scene is up. This call
    // moves the start of the idle time to 100, so 139 is 39 s and too early, while 141 is 41 s and
    // past the limit of 40.
    EXPECT_FALSE(gate.IdleFrame(false, false));  // before the first scene: the idle time waits
    now = 139;
    EXPECT_FALSE(gate.IdleFrame(false, true));
    now = 141;
    EXPECT_TRUE(gate.IdleFrame(false, true));
    now = 170;
    EXPECT_FALSE(gate.IdleFrame(true, true));  // a touch restarts it
    now = 209;
    EXPECT_FALSE(gate.IdleFrame(false, true));
    // Counted from the touch at 170, 209 is one second short and 210 is exactly 40 s, which is
    // enough.
    now = 210;
    EXPECT_TRUE(gate.IdleFrame(false, true));
    gate.PlayCount = 4;
    // Closing clears the plays and stamps the time, so both ways through the gate start over from
    // here.
    gate.OnInterstitialClosed();
    EXPECT_EQ(gate.PlayCount, 0);
    EXPECT_EQ(gate.lastTimeShowAd, 210);
}

}  // namespace
}  // namespace crashlab
