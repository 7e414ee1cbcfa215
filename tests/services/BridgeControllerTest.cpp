// The advert facade over the local providers: the counts and camera aspect of its first run, the
// cloud check and the user properties in the analytics file, the gate and the idle interstitial,
// the banner and its height event, and the developer mode's redacted log.
#include "services/BridgeController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "services/AdvertCard.h"
#include "services/DeveloperMode.h"
#include "services/RemoteSettings.h"

namespace crashlab::testing {
namespace {

// The settings store, the data folder and the fetched state of RemoteSettings are shared by the
// whole process, so each test points the first two at its own scratch directory and clears the
// third before and after, or results would carry over from one test to the next.
class BridgeTest : public EngineTest {
  protected:
    ScratchDir dir;
    void SetUp() override {
        SettingsStore::UseSharedFile(dir / "settings.db");
        Files::SetDataFolder(dir.path());
        RemoteSettings::ResetFetchedForTests();
    }
    void TearDown() override {
        SettingsStore::UseSharedFile(std::nullopt);
        RemoteSettings::ResetFetchedForTests();
    }
    static SettingsStore& store() { return SettingsStore::Shared(); }
    BridgeController* Make() {
        auto* b = GameObject::Create("BridgeController")->AddComponent<BridgeController>();
        // The banner test shows that a test build gets no banner, so the facade is switched to a
        // normal build here. This happens after AddComponent, so whatever the component does while
        // being added has already run.
        b->testGame = false;
        b->advertSeconds = 1;
        return b;
    }
    // The file is read afresh on each call. A file that does not exist yet gives an empty list, so
    // Logged is then simply false.
    std::vector<std::string> Lines() const {
        std::ifstream in(dir / AnalyticsLog::kFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The piece may match anywhere in a line, which is why callers pass names with their JSON
    // quotes: a bare name could also match inside a longer one.
    bool Logged(const std::string& piece) const {
        for (const std::string& line : Lines())
            if (line.find(piece) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BridgeTest, EachStartCountsOneOpenAndStoresTheMainCameraAspect) {
    store().SetInt("Amount_Open", 4);
    BridgeController* first = Make();
    // The open is counted by the time AddComponent returns, while the aspect below is looked at
    // only after a frame.
    EXPECT_EQ(store().GetInt("Amount_Open"), 5);
    Frame();
    EXPECT_FLOAT_EQ(store().GetFloat("CameraAspectGame"), BridgeController::kDefaultCameraAspect);
    // The first facade must be gone before the next Make, or the new one would be the duplicate
    // that destroys itself and the count would stay at 5.
    Destroy(first->gameObject());
    Frame();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    const float aspect = cameraObject->AddComponent<Camera>()->aspect();
    // If the camera happened to have the default aspect, the last check could not tell a stored
    // camera aspect from the fallback.
    ASSERT_NE(aspect, BridgeController::kDefaultCameraAspect);
    Make();
    Make();  // a second facade of the same run destroys itself and counts nothing
    EXPECT_EQ(store().GetInt("Amount_Open"), 6);
    Frame();
    EXPECT_FLOAT_EQ(store().GetFloat("CameraAspectGame"), aspect);
}

TEST_F(BridgeTest, TheCloudCheckLogsTheOpenAndTheDeviceIdAndPropertiesAreLinesOfTheirOwn) {
    BridgeController* bridge = Make();
    // Without a fetch, frames alone neither make the cloud ready nor write app_open. The advert
    // manager is ready all the same, as it does not wait for the cloud.
    Frames(3);
    EXPECT_FALSE(bridge->isCloudReady);
    EXPECT_FALSE(Logged("\"app_open\""));
    EXPECT_TRUE(bridge->IsAdvertManagerReady());
    RemoteSettings::FetchAtStart();
    Frame();
    EXPECT_TRUE(bridge->isCloudReady);
    EXPECT_TRUE(Logged("\"event\":\"app_open\""));
    // The facade keeps its id in the data folder, and the analytics line has to carry the same
    // text as that file.
    auto id = Files::ReadAll(dir / "device_id");
    ASSERT_TRUE(id);
    EXPECT_TRUE(Logged("\"user_property\":\"user_id\",\"value\":\"" + *id + "\""));
    bridge->SetPropertyRetendDay("D3");
    // Cutting at the property's key leaves out whatever stands before it in the line, and the
    // closing brace in the expected text shows that nothing follows the value. Were the key
    // missing, substr would throw out_of_range and fail the test.
    EXPECT_EQ(Lines().back().substr(Lines().back().find(",\"user")),
              ",\"user_property\":\"retent_type\",\"value\":\"D3\"}");
}

TEST_F(BridgeTest, TheGateLetsTheFirstInterstitialThroughAndHoldsTheNextBack) {
    BridgeController* bridge = Make();
    Frame();
    std::vector<std::string> heard;
    bridge->ShowInterstitial(
        "endgame", [&] { heard.push_back("closed"); }, [&] { heard.push_back("done"); });
    ASSERT_TRUE(bridge->showingAdvert());
    // Showing an advert calls neither callback. Both wait for Close, and the closed one comes
    // before the done one.
    EXPECT_TRUE(heard.empty());
    bridge->showingAdvert()->Close();
    Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"closed", "done"}));
    EXPECT_EQ(bridge->gate.PlayCount, 0);
    heard.clear();
    Frame(5);
    // Nothing is stored, so the defaults of 20 seconds and 2 plays apply, and 5 seconds with 0
    // plays miss both. A refused request still calls the closed callback, and at once, so a caller
    // that waits for it can go on.
    bridge->ShowInterstitial("endgame", [&] { heard.push_back("closed"); });
    EXPECT_FALSE(bridge->showingAdvert());  // 5 s after the last, no plays: held back
    EXPECT_EQ(heard, std::vector<std::string>{"closed"});
    bridge->ShowInterstitialAOA("inter_splash", {});  // the start's advert skips the gate
    EXPECT_TRUE(bridge->showingAdvert());
    EXPECT_TRUE(Logged("\"event\":\"inter_attempt\""));
    EXPECT_TRUE(Logged("\"event\":\"ad_inter_show\",\"params\":{\"placement\":\"inter_splash\""));
}

TEST_F(BridgeTest, TheIdleInterstitialWaitsForTheFirstSceneAndItsIdleSeconds) {
    // The idle interstitial is off by default, so the test has to switch it on.
    store().SetInt("CanShowInterIngame", 1);
    store().SetFloat("TimeShowAdsIngame", 12);
    BridgeController* bridge = Make();  // game seconds: frames of a quarter second
    // 120 frames of 0.25 s are 30 s, well past the 12 s limit, so only the missing first scene can
    // be holding the advert back.
    Frames(120, 0.25);
    EXPECT_FALSE(bridge->showingAdvert());  // the first scene is not up yet
    bridge->isLoadGameSuccess = true;
    // 44 frames are 11 s, one second short of the limit when the press arrives.
    Frames(44, 0.25);
    Input::Feed(InputEvent::MouseDown(0, {10, 10}));
    Frame(0.25);
    Input::Feed(InputEvent::MouseUp(0, {10, 10}));
    // Another 11 s make more than 22 s since the scene came up but only about 11 s since the
    // press, so an advert here would mean that the press was ignored.
    Frames(44, 0.25);
    EXPECT_FALSE(bridge->showingAdvert());  // the press restarted the idle time
    // Two more seconds bring the idle time to about 13 s, past the limit of 12.
    Frames(8, 0.25);
    ASSERT_TRUE(bridge->showingAdvert());
    EXPECT_EQ(bridge->showingAdvert()->placement, "ingame_ads");
}

TEST_F(BridgeTest, TheBannerTellsItsHeightAndHidingSaysMinusOne) {
    struct Case {
        const char* what;
        bool testGame;
        int allowed;
        bool shown;
    };
    for (Case c : {Case{"allowed", false, 1, true}, Case{"switched off", false, 0, false},
                   Case{"test build", true, 1, false}}) {
        SCOPED_TRACE(c.what);
        // The two spaces at the end belong to the stored key. Without them the value would land
        // under another key and the banner would keep its default, which is on.
        store().SetInt("CanShowBanner  ", c.allowed);
        BridgeController* bridge = Make();
        bridge->testGame = c.testGame;
        std::vector<int> heights;
        bridge->onBannerState += [&](int h) { heights.push_back(h); };
        bridge->ShowBanner();
        EXPECT_EQ(bridge->bannerShown(), c.shown);
        const int pixels = bridge->GetBannerHeightInPixels();
        bridge->HideBanner();
        EXPECT_FALSE(bridge->bannerShown());
        if (c.shown) {
            EXPECT_EQ(heights, (std::vector<int>{pixels, -1}));
            EXPECT_GE(pixels, 30);  // 60 units on a screen of at least 640 x 360
        } else {
            // A refused ShowBanner sends no height at all, yet HideBanner sends -1 even when no
            // banner was up.
            EXPECT_EQ(heights, std::vector<int>{-1});
        }
        // As a second facade destroys itself, this one has to go before the next case makes its
        // own.
        Destroy(bridge->gameObject());
        Frame();
    }
}

TEST_F(BridgeTest, TheFacadesLogLinesOnlyInDeveloperModeAndAlwaysWithoutTokens) {
    BridgeController* bridge = Make();
    LogCapture log;
    bridge->LogEvent("level_load_003");
    EXPECT_FALSE(log.Contains("level_load_003"));
    // The same facade starts to log from here on, so the setting is read when an event is logged
    // and not just once at the start.
    store().SetInt("IsDeviceTest", 1);
    bridge->LogEvent("download", "url", "https://files.example/a?token=secret");
    EXPECT_TRUE(log.Contains("url=https://files.example/a?[redacted]"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_TRUE(Logged("\"event\":\"download\""));  // the analytics line itself is whole
    // From a question mark or a hash up to the next space the address is replaced, so " done, see"
    // survives between the two. A fragment such as #frag also comes out as ?[redacted].
    EXPECT_EQ(DeveloperMode::Redact("Download URL: https://files.example/level.lvl?alt=media&"
                                    "token=abc123 done, see http://a.example/x#frag"),
              "Download URL: https://files.example/level.lvl?[redacted] done, see "
              "http://a.example/x?[redacted]");
    EXPECT_EQ(DeveloperMode::Redact("no address here"), "no address here");
    EXPECT_EQ(DeveloperMode::Redact("https://plain.example/path"), "https://plain.example/path");
}

}  // namespace
}  // namespace crashlab::testing
