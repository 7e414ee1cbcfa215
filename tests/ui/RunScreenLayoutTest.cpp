// The run screen's layout in wide and tall windows: every panel of the set-up and of the results
// inside the screen, above the advert banner along its foot, none on another, and a tall
// window's UI at full size (the short side is 720 units, so the minimum text size is 18 pixels
// there too).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/GameplayScene.h"
#include "gameplay/RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITest.h"
#include "platform/ui/UIWidget.h"
#include "services/BridgeController.h"
#include "ui/EndgameUIController.h"
#include "ui/IngameScreenBuilder.h"
#include "ui/IngameUIController.h"
#include "ui/RewardVehicleUI.h"

namespace crashlab::testing {
namespace {

// Checks the run screen by the rectangles of its widgets and not by pictures. The fixture loads
// the gameplay scene and keeps its UI root; the test then sizes that root for each window, runs a
// frame and passes lists of widget paths to ExpectLaidOut. A list holds panels that are shown at
// the same time and must not overlap, so a parent and its children go into separate lists. Panels
// that need a certain moment of a run are switched on by hand.
class RunScreenLayoutTest : public RunTest {
  protected:
    UIRoot* root = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        RegisterGameplayScene();
        RegisterIngameScreens();
        SceneManager::LoadScene(std::string(kGameplaySceneName));
        Frames(3);
        GameObject* top = UITest::Find("IngameUI");
        ASSERT_TRUE(top);
        root = top->GetComponent<UIRoot>();
        ASSERT_TRUE(root);
        root->readInput = false;
    }
    // A missing or hidden widget is reported without stopping the test. A missing one gives an
    // empty rectangle, so the rest of the list is still checked.
    UIRect RectOf(const std::string& path) {
        auto* widget = UITest::FindWidget<UIWidget>(path);
        EXPECT_TRUE(widget) << path;
        EXPECT_TRUE(widget && widget->gameObject()->activeInHierarchy()) << path << " shown";
        return widget ? widget->worldRect() : UIRect{};
    }
    // Each rectangle inside the root, above the banner's strip, and clear of every other one.
    void ExpectLaidOut(const std::vector<std::string>& paths) {
        UIRect screen = root->rect();
        // Here y grows upwards, so raising yMin cuts the banner's strip off the foot of the
        // screen.
        screen.yMin += BridgeController::kBannerHeight;
        std::vector<UIRect> rects;
        for (const std::string& p : paths) rects.push_back(RectOf(p));
        for (size_t i = 0; i < rects.size(); ++i) {
            const UIRect& r = rects[i];
            // The 0.01 allows for float rounding where a panel sits exactly on the edge.
            EXPECT_TRUE(r.xMin >= screen.xMin - 0.01f && r.xMax <= screen.xMax + 0.01f &&
                        r.yMin >= screen.yMin - 0.01f && r.yMax <= screen.yMax + 0.01f)
                << paths[i] << " inside the screen: " << r.xMin << "," << r.yMin << " to " << r.xMax
                << "," << r.yMax;
            // Starting at i + 1 compares each pair once and never a panel with itself.
            for (size_t k = i + 1; k < rects.size(); ++k) {
                const UIRect& o = rects[k];
                // Two rectangles are apart if, on either axis, one ends where the other begins or
                // before it. Touching edges pass: one ending at x = 200 is clear of one starting
                // at 200.
                const bool apart =
                    r.xMax <= o.xMin || o.xMax <= r.xMin || r.yMax <= o.yMin || o.yMax <= r.yMin;
                EXPECT_TRUE(apart) << paths[i] << " clear of " << paths[k] << ": " << r.xMin << ","
                                   << r.yMin << " to " << r.xMax << "," << r.yMax << " and "
                                   << o.xMin << "," << o.yMin << " to " << o.xMax << "," << o.yMax;
            }
        }
    }
};

// `scale` is the UI scale expected for the window, its short side over 720: 1080 / 720 = 1.5 for
// 1920x1080 and 1080x1920 alike.
struct Window {
    const char* name;
    int width, height;
    float scale;
};

class RunScreenWindows : public RunScreenLayoutTest,
                         public ::testing::WithParamInterface<Window> {};

TEST_P(RunScreenWindows, TheSetUpAndTheResultsFitWithNothingOnTopOfAnything) {
    const Window& w = GetParam();
    root->SetScreenSize(w.width, w.height);
    Frame();
    EXPECT_FLOAT_EQ(root->scale(), w.scale);
    ExpectLaidOut({"IngameUI/LevelBonus", "IngameUI/CoinBalance", "IngameUI/Score",
                   "IngameUI/Simulating/SetupPicker", "IngameUI/Simulating/KeysPanel",
                   "IngameUI/Simulating/PowerBar/Face"});

    // The end-of-run countdown, on the run's own label root, at the right below the coins.
    GameController* run = GameController::Instance();
    ASSERT_TRUE(run && run->lbCount);
    // The countdown label hangs under a different root from the other panels. That root must get
    // the same window size, or the rectangles compared below would belong to two different
    // layouts.
    UIRoot* labels = run->lbCount->GetComponentInParent<UIRoot>();
    ASSERT_TRUE(labels);
    labels->readInput = false;
    labels->SetScreenSize(w.width, w.height);
    run->lbCount->gameObject()->SetActive(true);
    run->lbCount->SetText("3");
    Frame();
    ExpectLaidOut(
        {"RunScreen/lbCount", "IngameUI/LevelBonus", "IngameUI/CoinBalance", "IngameUI/Score"});
    // The disc is a child of the label and would count as overlapping it, so it is checked alone,
    // against the screen and the banner only.
    ExpectLaidOut({"RunScreen/lbCount/Disc"});
    // The countdown is hidden again so that it plays no part in the results' layout.
    run->lbCount->gameObject()->SetActive(false);

    auto* screen = root->GetComponent<IngameUIController>();
    ASSERT_TRUE(screen && screen->endgame);
    GameObject* results = screen->endgame.get();
    results->SetActive(true);
    Frame();
    ExpectLaidOut({"IngameUI/Endgame", "IngameUI/LevelBonus", "IngameUI/CoinBalance"});
    // These lie inside the Endgame panel, which the list above already held against the other
    // panels; here they are held against one another.
    ExpectLaidOut({"IngameUI/Endgame/Points", "IngameUI/Endgame/Coins", "IngameUI/Endgame/X5Coin",
                   "IngameUI/Endgame/lbScore", "IngameUI/Endgame/lbBestScore"});

    // The unlock card and each set of buttons the results can show together: a level owned, one
    // played on trial, the editor's and an online level's.
    auto* ledger = results->GetComponent<EndgameUIController>();
    ASSERT_TRUE(ledger && ledger->rewardItem && ledger->grdButton);
    // The unlock card stays on for each set of buttons, so the buttons are tried with the results
    // at their fullest.
    ledger->rewardItem->gameObject()->SetActive(true);
    const std::vector<std::vector<std::string>> sets = {
        {"replayButton", "tomenuButton"},
        {"buttonUnlock", "buttonAdsTryMore", "tomenuButton"},
        {"replayButton", "buttonEditLevel"},
        {"replayButton", "btnOnlineLevel"}};
    GameObject* row = ledger->grdButton->gameObject();
    for (const auto& shown : sets) {
        SCOPED_TRACE(shown.front() + " and " + shown.back());
        // Each button in the row is switched on or off by its name, so nothing from the set before
        // stays visible.
        for (int i = 0; i < row->transform().childCount(); ++i) {
            GameObject* button = row->transform().GetChild(i)->gameObject();
            button->SetActive(std::find(shown.begin(), shown.end(), button->name) != shown.end());
        }
        // The grid is laid out again after the buttons change, and a frame follows, so that the
        // rectangles read below belong to this set and not to the one before.
        ledger->grdButton->Reposition();
        Frame();
        std::vector<std::string> paths = {
            "IngameUI/Endgame/Points",      "IngameUI/Endgame/Coins",
            "IngameUI/Endgame/X5Coin",      "IngameUI/Endgame/lbScore",
            "IngameUI/Endgame/lbBestScore", "IngameUI/Endgame/RewardItem",
            "IngameUI/LevelBonus",          "IngameUI/CoinBalance"};
        // Only the buttons of this set are added, since RectOf reports a hidden widget as a
        // failure.
        for (const std::string& name : shown) paths.push_back("IngameUI/Endgame/grdButton/" + name);
        ExpectLaidOut(paths);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RunScreenWindows,
                         ::testing::Values(Window{"wide_1280x720", 1280, 720, 1},
                                           Window{"full_hd_1920x1080", 1920, 1080, 1.5f},
                                           Window{"tall_720x1280", 720, 1280, 1},
                                           Window{"tall_1080x1920", 1080, 1920, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace crashlab::testing
