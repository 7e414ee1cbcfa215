// Screens keep clear of the advert banner: the clearance listens to the facade's banner event
// and reserves its height along the bottom of every root, reading it when it starts; hiding the
// banner, or a banner that is switched off, leaves the whole screen to the screens.
#include "ui/BannerClearance.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "services/BridgeController.h"
#include "services/RemoteSettings.h"
#include "ui/ScreenShapeLayout.h"

namespace crashlab::testing {
namespace {

class BannerClearanceTest : public EngineTest {
  protected:
    ScratchDir dir;
    void SetUp() override {
        SettingsStore::UseSharedFile(dir / "settings.db");
        Files::SetDataFolder(dir.path());
        RemoteSettings::ResetFetchedForTests();
    }
    void TearDown() override {
        Input::SetScreenSize(1280, 720);
        SettingsStore::UseSharedFile(std::nullopt);
        RemoteSettings::ResetFetchedForTests();
    }
    BridgeController* MakeBridge() {
        auto* b = GameObject::Create("BridgeController")->AddComponent<BridgeController>();
        b->testGame = false;
        return b;
    }
    // A root of the size of the screen, with a button on its bottom edge.
    UIWidget* ButtonOnTheBottom(int width, int height) {
        auto* root = GameObject::Create("Screen")->AddComponent<UIRoot>();
        root->readInput = false;
        root->SetScreenSize(width, height);
        auto* button = GameObject::Create("Button", &root->transform())->AddComponent<UIWidget>();
        button->Place(UIAnchor::Bottom, {0, 0});
        button->SetSize(300, 70);
        return button;
    }
    static float BannerTop(BridgeController& bridge, int height) {
        return static_cast<float>(height - bridge.GetBannerHeightInPixels());
    }
};

TEST_F(BannerClearanceTest, ScreensKeepAboveTheBannerAndGetTheRoomBackWhenItHides) {
    struct Case {
        const char* what;
        int width, height;
        int pixels;  // the banner's 60 units on this screen
    };
    for (Case c : {Case{"wide", 1280, 720, 60}, Case{"large", 1920, 1080, 90},
                   Case{"tall", 720, 1280, 60}}) {
        SCOPED_TRACE(c.what);
        Input::SetScreenSize(c.width, c.height);
        BridgeController* bridge = MakeBridge();
        UIWidget* button = ButtonOnTheBottom(c.width, c.height);
        // Shown before the clearance starts: read when it starts.
        bridge->ShowBanner();
        ASSERT_EQ(bridge->GetBannerHeightInPixels(), c.pixels);
        auto* clearance = GameObject::Create("Clearance")->AddComponent<BannerClearance>();
        Frame();
        EXPECT_NEAR(UIRoot::reservedBottom(), BridgeController::kBannerHeight, 0.01f);
        EXPECT_LE(button->screenRect().yMax, BannerTop(*bridge, c.height) + 0.5f);
        EXPECT_GE(button->screenRect().yMax, BannerTop(*bridge, c.height) - 0.5f);

        bridge->HideBanner();
        EXPECT_EQ(UIRoot::reservedBottom(), 0);
        EXPECT_NEAR(button->screenRect().yMax, static_cast<float>(c.height), 0.01f);
        bridge->ShowBanner();  // heard through the event, no frame needed
        EXPECT_NEAR(UIRoot::reservedBottom(), BridgeController::kBannerHeight, 0.01f);

        Destroy(clearance->gameObject());
        Frame();
        EXPECT_EQ(UIRoot::reservedBottom(), 0);  // nobody keeps the room reserved any more
        Destroy(bridge->gameObject());
        Destroy(button->root()->gameObject());
        Frame();
    }
}

TEST_F(BannerClearanceTest, ABannerSwitchedOffReservesNothing) {
    SettingsStore::Shared().SetInt("CanShowBanner  ", 0);
    BridgeController* bridge = MakeBridge();
    GameObject::Create("Clearance")->AddComponent<BannerClearance>();
    UIWidget* button = ButtonOnTheBottom(1280, 720);
    Frame();
    bridge->ShowBanner();
    Frame();
    EXPECT_FALSE(bridge->bannerShown());
    EXPECT_EQ(UIRoot::reservedBottom(), 0);
    EXPECT_NEAR(button->screenRect().yMax, 720, 0.01f);
}

TEST_F(BannerClearanceTest, ScreenShapeRulesRunAgainWithTheRoomLeftAboveTheBanner) {
    BridgeController* bridge = MakeBridge();
    GameObject::Create("Clearance")->AddComponent<BannerClearance>();
    UIWidget* button = ButtonOnTheBottom(1280, 720);
    auto* shape = button->root()->gameObject()->AddComponent<ScreenShapeLayout>();
    shape->root = button->root();
    std::vector<float> heights, bottoms;
    shape->Add([&](bool, const UIRect& room) {
        heights.push_back(room.height());
        bottoms.push_back(room.yMin);
    });
    Frame();
    bridge->ShowBanner();
    Frame();
    bridge->HideBanner();
    Frame();
    // In root units from the screen's centre, so positions taken from it land above the banner.
    EXPECT_EQ(heights, (std::vector<float>{720, 660, 720}));
    EXPECT_EQ(bottoms, (std::vector<float>{-360, -300, -360}));
}

}  // namespace
}  // namespace crashlab::testing
