// The menu scene's layout in wide and tall windows: the main menu's panel, settings and coins
// inside the screen and apart, and on the level selection the title, the back button, the coins,
// the list and the level panel apart, with both rows of cards inside the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gameplay/RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITest.h"
#include "platform/ui/UIWidget.h"
#include "progression/GameFlowData.h"
#include "services/BridgeController.h"
#include "ui/AchievementItem.h"
#include "ui/ControllerUIMenu.h"
#include "ui/LevelItemUIVer2.h"
#include "ui/MenuSceneBuilder.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/RewardWheelBuilder.h"
#include "ui/UIDailyReward.h"
#include "ui/UIMenu.h"
#include "ui/UISelectLevel.h"

namespace crashlab::testing {
namespace {

// Loads the real menu scene at three window sizes and judges the layout by the world rectangles of
// its widgets. The fixture sizes the UI root and closes the daily reward; a test then brings up a
// page, waits some frames and measures. RectOf turns a widget path into a rectangle, Inside
// compares it with a container, and ExpectLaidOut combines both for a whole group. The tests share
// the root pointer, which belongs to the loaded scene and has to be fetched again after a reload.
struct Window {
    const char* name;
    int width, height;
};

class MenuLayout : public RunTest, public ::testing::WithParamInterface<Window> {
  protected:
    // Not owned: it points into the loaded scene, and its rect is the screen that ExpectLaidOut
    // measures against.
    UIRoot* root = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        SceneManager::RegisterScene("menu", 3, BuildMenuScene);
        SceneManager::LoadScene("menu");
        Frames(2);
        GameObject* top = UITest::Find("MenuUI");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // root.
        ASSERT_TRUE(top);
        root = top->GetComponent<UIRoot>();
        root->readInput = false;
        root->SetScreenSize(GetParam().width, GetParam().height);
        // The new size gets two frames to take effect before the pages are touched, and closing
        // the daily reward gets two more.
        Frames(2);
        // A fresh player's first menu opens on the daily reward; the layout is of what is behind.
        for (UIDailyReward* daily : FindObjectsOfType<UIDailyReward>()) daily->Close();
        Frames(2);
    }
    UIRect RectOf(const std::string& path) {
        // A failed lookup is reported but not fatal, since ASSERT cannot be used in a function
        // that returns a value. A widget not found gives an empty rectangle, while one that is
        // merely hidden fails the check and still gives its real one.
        auto* widget = UITest::FindWidget<UIWidget>(path);
        EXPECT_TRUE(widget && widget->gameObject()->activeInHierarchy()) << path << " shown";
        return widget ? widget->worldRect() : UIRect{};
    }
    static bool Inside(const UIRect& r, const UIRect& in) {
        // The slack of 0.01 on every side absorbs float rounding: with a container starting at
        // 100, an edge at 99.995 still counts as inside, one at 99.98 does not.
        return r.xMin >= in.xMin - 0.01f && r.xMax <= in.xMax + 0.01f &&
               r.yMin >= in.yMin - 0.01f && r.yMax <= in.yMax + 0.01f;
    }
    // Checks that every widget lies on the screen and that no two overlap. All paths must name
    // widgets that are showing at the same moment, because their rectangles are read first and
    // compared afterwards.
    void ExpectLaidOut(const std::vector<std::string>& paths) {
        std::vector<UIRect> rects;
        for (const std::string& p : paths) rects.push_back(RectOf(p));
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(Inside(rects[i], root->rect())) << paths[i] << " inside the screen";
            // Starting at i + 1 compares each pair once and no widget with itself; eight paths
            // give 28 pairs.
            for (size_t k = i + 1; k < rects.size(); ++k) {
                const UIRect &r = rects[i], &o = rects[k];
                // Two rectangles are apart if a gap on either axis separates them. Touching edges
                // pass, as with xMax 100 beside xMin 100, but there is no slack here: 100.005
                // beside 100 is an overlap.
                EXPECT_TRUE(r.xMax <= o.xMin || o.xMax <= r.xMin || r.yMax <= o.yMin ||
                            o.yMax <= r.yMin)
                    << paths[i] << " clear of " << paths[k];
            }
        }
    }
};

TEST_P(MenuLayout, EveryPageFitsWithNothingOnTopOfAnything) {
    // The reward screens' entries in the left column, the customisation's in the right one.
    const std::string side = "MenuUI/UIMenuPage/MenuContent/SideButtons";
    // The prefix is completed by the column's name, so side + "Left/BtnDaily" ends in
    // SideButtonsLeft/BtnDaily.
    ExpectLaidOut({"MenuUI/UIMenuPage/MenuContent/BtnSetting", "MenuUI/ButtonCoin",
                   side + "Left/BtnDaily", side + "Left/BtnWheel", side + "Left/BtnBonus",
                   side + "Left/BtnEvent", side + "Right/BtnCustomize",
                   "MenuUI/UIMenuPage/MenuContent/MenuPanel"});
    ExpectLaidOut({"MenuUI/UIMenuPage/MenuContent/MenuPanel",
                   "MenuUI/UIMenuPage/MenuContent/BtnSetting", "MenuUI/ButtonCoin"});
    ControllerUIMenu::Instance()->SwitchState(MenuUIState::SelectLevel);
    // The page switch gets half a second at 60 frames a second, so that the rectangles are read
    // after the page has come to rest.
    Frames(30);
    const std::string page = "MenuUI/UISelectLevelPage/SelectLevelContent/";
    ExpectLaidOut({page + "Title", page + "Back", "MenuUI/ButtonCoin", page + "LevelList",
                   page + "UILevelInfo"});
    const UIRect list = RectOf(page + "LevelList");
    auto* select = UITest::Find("MenuUI/UISelectLevelPage")->GetComponent<UISelectLevel>();
    // Fatal, because the loop below indexes the first two cards.
    ASSERT_GE(select->lstLevelItemUIVer2s.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const UIRect card = select->lstLevelItemUIVer2s[i]->GetComponent<UIWidget>()->worldRect();
        EXPECT_TRUE(Inside(card, list)) << "card " << i << " of the first column";
    }
}

TEST_P(MenuLayout, TheRewardPagesStandClearOfTheCoinsAndOfTheBannersStrip) {
    // Pairs the path of the page to measure with the call that opens it, as the three pages are
    // opened in different ways.
    const std::vector<std::pair<std::string, std::function<void()>>> pages = {
        {"MenuUI/UIDailyReward/DailyRewardPage", [] { UIDailyReward::Instance()->Open(); }},
        {"MenuUI/UISpin/RewardWheelPage", [] { OpenRewardWheel(); }},
        {"MenuUI/PanelHalloweenUI/SeasonPage", [] { PanelHalloweenUI::Instance()->Open(); }},
    };
    for (const auto& [path, open] : pages) {
        // Adds the page's path to any failure in this pass, since the messages below do not name
        // the page.
        SCOPED_TRACE(path);
        open();
        Frames(40);
        const UIRect page = RectOf(path);
        const UIRect coins = RectOf("MenuUI/ButtonCoin");
        EXPECT_TRUE(page.xMax <= coins.xMin || coins.xMax <= page.xMin || page.yMax <= coins.yMin ||
                    coins.yMax <= page.yMin)
            << "clear of the coins";
        EXPECT_TRUE(Inside(page, root->rect())) << "inside the screen";
        // Here yMin is the bottom edge, so the page has to start at least a banner's height above
        // the bottom of the screen.
        EXPECT_GE(page.yMin, root->rect().yMin + BridgeController::kBannerHeight - 0.01f)
            << "above the banner's strip";
        // Both closing calls run after every page, whichever one was open, so that the next page
        // is measured without an earlier one over it.
        for (UIDailyReward* daily : FindObjectsOfType<UIDailyReward>()) daily->Close();
        if (PanelHalloweenUI* season = PanelHalloweenUI::Instance()) season->ClickClose();
        ControllerUIMenu::Instance()->SwitchState(MenuUIState::Menu);
        Frames(40);
    }
}

TEST_P(MenuLayout, TheSettingsGroupShowsEveryRowAndLanguageApartInsideIt) {
    ASSERT_TRUE(UITest::Click("MenuUI/UIMenuPage/MenuContent/BtnSetting"));
    Frames(40);
    const std::string group = "MenuUI/UIMenuPage/MenuContent/SettingGroup";
    std::vector<std::string> parts = {group + "/Sound", group + "/Slow", group + "/LanguageTitle"};
    // The names come from the game's own list, so a language added there is checked here without a
    // change to the test.
    for (std::string_view language : GameFlowData::kLanguages)
        parts.push_back(group + "/" + std::string(language));
    ExpectLaidOut(parts);
    // ExpectLaidOut has only shown that the rows are on the screen and apart; they must also stay
    // within the group's own panel.
    const UIRect panel = RectOf(group);
    for (const std::string& part : parts)
        EXPECT_TRUE(Inside(RectOf(part), panel)) << part << " inside the group";
}

TEST_P(MenuLayout, AnAchievementShowsItsPartsApartInsideItsCardAtFullTextSize) {
    ControllerUIMenu::Instance()->SwitchState(MenuUIState::Achievement);
    Frames(30);
    std::vector<AchievementItem*> entries = FindObjectsOfType<AchievementItem>();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty());
    AchievementItem* entry = entries.front();
    const UIRect card = entry->GetComponent<UIWidget>()->worldRect();
    EXPECT_TRUE(Inside(card, root->rect())) << "the card inside the screen";
    // The description has to stay first, since the height check at the end reads parts[0]. For the
    // bar, the parent widget is measured, because the bar's own width changes with progress.
    const std::vector<UIRect> parts = {
        entry->lbDescription->worldRect(), entry->lbPrize->worldRect(),
        entry->sprButton->worldRect(),
        entry->progressBar->transform().parent()->GetComponent<UIWidget>()->worldRect()};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i], card)) << "part " << i << " inside the card";
        for (size_t k = i + 1; k < parts.size(); ++k) {
            const UIRect &r = parts[i], &o = parts[k];
            EXPECT_TRUE(r.xMax <= o.xMin || o.xMax <= r.xMin || r.yMax <= o.yMin ||
                        o.yMax <= r.yMin)
                << "part " << i << " clear of part " << k;
        }
    }
    // Not scaled down to fit: the description keeps its authored height in root units.
    EXPECT_NEAR(parts[0].height(), 34, 0.01f);
}

TEST_P(MenuLayout, TheLooksScreenHidesTheWholeMenuPageAndBackBringsItBack) {
    const std::string content = "MenuUI/UIMenuPage/MenuContent";
    std::vector<std::pair<std::string, GameObject*>> parts;
    // The objects are looked up while the menu page is showing and kept, so the same four are
    // asked again after it is hidden and after it returns. They are asked for activeInHierarchy,
    // which is also false when only a parent has been switched off.
    for (const char* part :
         {"/MenuPanel", "/SideButtonsLeft", "/SideButtonsRight", "/BtnSetting"}) {
        parts.emplace_back(part, UITest::Find(content + part));
        ASSERT_TRUE(parts.back().second) << part;
    }
    ASSERT_TRUE(UITest::Click(content + "/SideButtonsRight/BtnCustomize"));
    Frames(30);
    GameObject* looks = UITest::Find("MenuUI/CustomizeUI");
    ASSERT_TRUE(looks);
    EXPECT_TRUE(looks->activeInHierarchy());
    // Nothing of the menu page shows over the screen: not its panel, columns or settings.
    for (const auto& [name, object] : parts) EXPECT_FALSE(object->activeInHierarchy()) << name;
    // Its controls fit the window, whatever its shape, with nothing on top of anything.
    std::vector<std::string> controls = {"MenuUI/CustomizeUI/Back", "MenuUI/CustomizeUI/Title"};
    // Builds eight names, from PrevSky and NextSky to PrevMusic and NextMusic, so ten controls are
    // compared with the two above.
    for (const char* row : {"Sky", "Ground", "Element", "Music"})
        for (const char* side : {"Prev", "Next"})
            controls.push_back(std::string("MenuUI/CustomizeUI/") + side + row);
    ExpectLaidOut(controls);
    EXPECT_TRUE(UITest::Click("MenuUI/CustomizeUI/Back"));
    Frames(30);
    for (const auto& [name, object] : parts) EXPECT_TRUE(object->activeInHierarchy()) << name;
}

TEST_P(MenuLayout, TheLevelListIsKeptWhereItCameToRestAndRestoredUnlessAtTheStart) {
    // Looks the page up on every call, so it also works after the scene has been loaded again,
    // when earlier pointers belong to the old scene.
    auto select = [] {
        ControllerUIMenu::Instance()->SwitchState(MenuUIState::SelectLevel);
        return UITest::Find("MenuUI/UISelectLevelPage")->GetComponent<UISelectLevel>();
    };
    UIScrollView* scroll = select()->levelScrollView.get();
    Frames(30);
    const float start = scroll->position().x;  // the first card at the list's left edge
    scroll->SetPosition({-150, 0});
    // Called by hand to report that the list has come to rest; this is the moment at which the
    // position is stored.
    scroll->onStoppedMoving();
    EXPECT_FLOAT_EQ(GameFlowData::posScrollView().x, -150);
    // The offset is the position with its sign turned: a list moved to -150 is stored with an
    // offset of 150.
    EXPECT_FLOAT_EQ(GameFlowData::posOffset().x, 150);

    // Each saved position is paired with the one expected after a reload. The list returns to
    // -150, but -0.05 is close enough to zero to count as the start, so the list keeps its own
    // starting position.
    const float saved[] = {-150, -0.05f};
    const float restored[] = {-150, start};
    for (int i = 0; i < 2; ++i) {
        // Written before the load, because the page of the new scene takes its position from this
        // stored value.
        GameFlowData::posScrollView({saved[i], 0, 0});
        SceneManager::LoadScene("menu");
        Frames(3);
        // The reload replaced the scene, so the root is fetched and sized again as in SetUp.
        root = UITest::Find("MenuUI")->GetComponent<UIRoot>();
        root->readInput = false;
        root->SetScreenSize(GetParam().width, GetParam().height);
        Frames(2);
        EXPECT_FLOAT_EQ(select()->levelScrollView->position().x, restored[i]) << saved[i];
    }
}

// The window's name becomes the end of the test's name. gtest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Windows, MenuLayout,
                         ::testing::Values(Window{"wide_1280x720", 1280, 720},
                                           Window{"full_hd_1920x1080", 1920, 1080},
                                           Window{"tall_720x1280", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace crashlab::testing
