// The shop screens as the player sees them, drawn headless with the shipped catalogue in a wide,
// a full-HD and a tall window: the menu shop's four lists, the statistics and the achievements,
// and in the run scene the kit and prop list, the vehicle panel, the unlock announcement and the
// results' unlock tile. Each card's picture is its own item's, inside its card and within the
// list's 150 × 90; each dialog lies inside the screen. Set CRASHLAB_PICTURES to a folder to keep
// the pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "gameplay/GameplayScene.h"
#include "gameplay/RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/Files.h"
#include "platform/ui/UIContentAtlas.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITest.h"
#include "progression/UnlockableByPlayShopItem.h"
#include "ui/AchievementItem.h"
#include "ui/ControllerUIMenu.h"
#include "ui/EndgameUIController.h"
#include "ui/IngameScreenBuilder.h"
#include "ui/IngameShopUIKitProp.h"
#include "ui/IngameShopUIVehicleDoll.h"
#include "ui/IngameUIController.h"
#include "ui/ItemPictureCache.h"
#include "ui/MenuShopUI.h"
#include "ui/RewardVehicleUI.h"
#include "ui/ShopItemMenu.h"
#include "ui/ShopItemUIKitProp.h"
#include "ui/ShopItemUIVehicleDoll.h"
#include "ui/StartupScenes.h"
#include "ui/UIAchievement.h"
#include "ui/UIDailyReward.h"
#include "ui/UIStat.h"
#include "ui/UnlockShopItemUI.h"

namespace crashlab::testing {
namespace {

// One window size to draw in. The name also ends up in the test's name and in the picture's file
// name.
struct Window {
    const char* name;
    int width, height;
};
// GoogleTest finds this by argument-dependent lookup and prints the window's name in failures
// instead of its raw bytes.
void PrintTo(const Window& w, std::ostream* os) {
    *os << w.name;
}

// The name sits below the picture, never across it.
void ExpectNameClear(const UISprite* picture, const UIWidget* name) {
    // A card without a picture or a visible name has nothing to overlap, so it passes. Callers
    // that require the picture check it separately.
    if (!picture || !name || !name->gameObject()->activeInHierarchy()) return;
    // The vertical axis points up, so the name's upper edge must not be higher than the picture's
    // lower edge.
    EXPECT_LE(name->worldRect().yMax, picture->worldRect().yMin + 0.01f)
        << picture->spriteName << ": the name overlaps the picture";
}

// Draws whole screens without a visible window, once per window size. A test loads a scene, fits
// its root to the canvas with RootOf, brings up a page, lets Take settle and capture it, and only
// then measures the widgets, so that no position is read in the middle of an entrance animation.
class ShopScreensPicture : public RunTest, public ::testing::WithParamInterface<Window> {
  protected:
    // Built after the base fixture, whose engine it uses, and destroyed before it.
    RenderSystem render{engine};
    void SetUp() override {
        RunTest::SetUp();
        Files::SetDataFolder(dir / "data");
        // The cache is shared by the whole process, so pictures left by an earlier case are
        // dropped before this one draws its own.
        ItemPictureCache::Shared().Clear();
        ItemPictureCache::Install();
        ASSERT_TRUE(render.UseHeadlessCanvas(GetParam().width, GetParam().height));
    }
    void TearDown() override {
        // The source is detached before the cache is emptied, so the atlas has no way to ask for a
        // picture during the clean-up. The base fixture is taken down last.
        UIContentAtlas::SetPictureSource(nullptr);
        ItemPictureCache::Shared().Clear();
        Files::SetDataFolder({});
        RunTest::TearDown();
    }
    // Gives the root the same size as the canvas, so that layout and capture agree, and stops it
    // from reading real input. A missing object is recorded as a failure but does not end the test
    // here; callers must check for null.
    UIRoot* RootOf(const char* name) {
        GameObject* top = UITest::Find(name);
        EXPECT_TRUE(top) << name;
        UIRoot* root = top ? top->GetComponent<UIRoot>() : nullptr;
        if (root) {
            root->readInput = false;
            root->SetScreenSize(GetParam().width, GetParam().height);
        }
        return root;
    }
    // Lets the page settle and captures it, even when no folder is set, so drawing itself is
    // always exercised. The asserts leave only this function: the caller goes on after a failure.
    void Take(const std::string& what) {
        Frames(30);  // entrance tweens done
        std::string error;
        auto picture = render.CaptureScreen(&error);
        ASSERT_TRUE(picture) << error;
        if (const char* folder = std::getenv("CRASHLAB_PICTURES")) {
            auto png = EncodePng(*picture, &error);
            ASSERT_TRUE(png) << error;
            // The window's name keeps the sizes apart, as in menu_shop_dolls_1280x720.png.
            Files::AtomicSave(
                std::filesystem::path(folder) / (what + "_" + GetParam().name + ".png"),
                std::as_bytes(std::span(*png)));
        }
    }
    // Allows 0.01 on each side, so rounding in the layout does not count as sticking out.
    static bool Inside(const UIRect& inner, const UIRect& outer) {
        constexpr float e = 0.01f;
        return inner.xMin >= outer.xMin - e && inner.xMax <= outer.xMax + e &&
               inner.yMin >= outer.yMin - e && inner.yMax <= outer.yMax + e;
    }
    // The card shows its own item's picture, made from the catalogue, inside the card.
    static void ExpectOwnPicture(const UISprite* picture, const UIWidget* card, SHOP_TYPE type,
                                 int32_t id, float maxWidth, float maxHeight) {
        ASSERT_TRUE(picture);
        const std::string name = ItemSpriteName(type, id);
        EXPECT_EQ(picture->spriteName, name);
        const auto* atlas = dynamic_cast<const UIContentAtlas*>(UISprites::Atlas());
        ASSERT_TRUE(atlas);
        // Finding a sprite is not enough: its own name is compared too, so another item's picture
        // returned under this name would fail.
        const Sprite* drawn = atlas->Find(name);
        ASSERT_TRUE(drawn) << name << " has a picture";
        EXPECT_EQ(drawn->name(), name);
        // The picture must fit both limits and keep its shape. A sprite of 300 × 200 in a 150 × 90
        // box, for example, is held by its height: the scale is 0.45 and the result 135 × 90,
        // still 1.5 times as wide as high.
        EXPECT_LE(picture->width, maxWidth + 0.01f) << name;
        EXPECT_LE(picture->height, maxHeight + 0.01f) << name;
        // Scaled with its proportions kept.
        EXPECT_NEAR(picture->width / picture->height, drawn->size().x / drawn->size().y, 0.02f)
            << name;
        // The card is optional, for screens where the picture does not sit on one; the size limits
        // hold either way.
        if (card) EXPECT_TRUE(Inside(picture->worldRect(), card->worldRect())) << name;
    }
    // Lists scroll up and down, never sideways: every card is across the screen whole.
    static void ExpectAcross(const UIRoot* root, const UIWidget* card) {
        ASSERT_TRUE(card);
        // Only the horizontal edges are compared, as a card further down the list may rightly lie
        // outside the screen.
        const UIRect r = card->worldRect(), screen = root->rect();
        EXPECT_TRUE(r.xMin >= screen.xMin - 0.01f && r.xMax <= screen.xMax + 0.01f)
            << card->gameObject()->name << " " << r.xMin << ".." << r.xMax;
    }
    void ExpectOnScreen(const UIRoot* root, const GameObject* dialog) {
        ASSERT_TRUE(dialog);
        // The dialog object itself must carry the widget that gives its bounds; one on a child is
        // not looked for.
        const auto* widget = dialog->GetComponent<UIWidget>();
        ASSERT_TRUE(widget);
        EXPECT_TRUE(Inside(widget->worldRect(), root->rect())) << dialog->name;
    }
};

TEST_P(ShopScreensPicture, TheMenuShopStatisticsAndAchievements) {
    RegisterGameScenes();
    SceneManager::LoadScene("menu");
    Frames(3);
    // A fresh player's menu opens on the daily reward; these are the pages behind it.
    for (UIDailyReward* daily : FindObjectsOfType<UIDailyReward>()) daily->Close();
    UIRoot* root = RootOf("MenuUI");
    ASSERT_TRUE(root);
    // Passing true also finds inactive objects, which matters because the shop page has not been
    // opened yet.
    auto* shop = FindObjectOfType<MenuShopUI>(true);
    ASSERT_TRUE(shop);
    // Ties each list to the method that opens it, so the type used for the expected picture names
    // cannot drift from the list on show.
    struct List {
        SHOP_TYPE type;
        void (MenuShopUI::*show)();
        const char* name;
    };
    for (const List& list :
         {List{SHOP_TYPE::DOLL, &MenuShopUI::ShowShopChar, "menu_shop_dolls"},
          List{SHOP_TYPE::VEHICLE, &MenuShopUI::ShowShopVehicle, "menu_shop_vehicles"},
          List{SHOP_TYPE::KIT, &MenuShopUI::ShowShopItem, "menu_shop_kits"},
          List{SHOP_TYPE::PROP, &MenuShopUI::ShowShopProp, "menu_shop_props"}}) {
        SCOPED_TRACE(list.name);
        ControllerUIMenu::Instance()->SwitchState(MenuUIState::Shop);
        (shop->*list.show)();
        Take(list.name);
        ExpectOnScreen(root, shop->gameObject());
        // An empty list would let the loop below pass without checking a single card.
        ASSERT_FALSE(shop->entries.empty());
        for (const Ref<ShopItemMenu>& entry : shop->entries) {
            ExpectOwnPicture(entry->sprItem.get(), entry->GetComponent<UIWidget>(), list.type,
                             entry->id, 150, 90);
            ExpectAcross(root, entry->GetComponent<UIWidget>());
            ExpectNameClear(entry->sprItem.get(), entry->lbName.get());
        }
    }
    // Goes back to the menu page first, so that the statistics are entered from there and not from
    // the shop.
    ControllerUIMenu::Instance()->SwitchState(MenuUIState::Menu);
    auto* stats = FindObjectOfType<UIStat>(true);
    ASSERT_TRUE(stats);
    ControllerUIMenu::Instance()->SwitchState(MenuUIState::Stat);
    Take("menu_statistics");
    ExpectOnScreen(root, stats->page.get());
    auto* achievements = FindObjectOfType<UIAchievement>(true);
    ASSERT_TRUE(achievements);
    ControllerUIMenu::Instance()->SwitchState(MenuUIState::Achievement);
    Take("menu_achievements");
    ExpectOnScreen(root, achievements->page.get());
    ASSERT_FALSE(achievements->entries.empty());
    for (const Ref<AchievementItem>& entry : achievements->entries)
        ExpectAcross(root, entry->GetComponent<UIWidget>());
}

TEST_P(ShopScreensPicture, TheRunScenesListsPanelAnnouncementAndUnlockTile) {
    RegisterGameplayScene();
    RegisterIngameScreens();
    SceneManager::LoadScene(std::string(kGameplaySceneName));
    Frames(3);
    UIRoot* root = RootOf("IngameUI");
    ASSERT_TRUE(root);
    // The scene can hold further roots besides this one. They take part in the same captured
    // frame, so they get the same size and ignore input too.
    for (auto* other : FindObjectsOfType<UIRoot>(true)) {
        other->readInput = false;
        other->SetScreenSize(GetParam().width, GetParam().height);
    }

    auto* list = FindObjectOfType<IngameShopUIKitProp>(true);
    ASSERT_TRUE(list);
    for (SHOP_TYPE type : {SHOP_TYPE::KIT, SHOP_TYPE::PROP}) {
        list->showList(type, nullptr);
        Take(type == SHOP_TYPE::KIT ? "run_list_kits" : "run_list_props");
        ExpectOnScreen(root, list->dialog.get());
        // The list also has an entry with id -1 that stands for no item, so a single entry would
        // mean that no real item is shown.
        ASSERT_GT(list->entries.size(), 1u);
        for (const Ref<ShopItemUIKitProp>& entry : list->entries) {
            ExpectAcross(root, entry->GetComponent<UIWidget>());
            // This entry has no catalogue picture to compare, but it must still fit across the
            // screen, which is why that check comes first.
            if (entry->id == -1) continue;
            ExpectOwnPicture(entry->sprItem.get(), entry->GetComponent<UIWidget>(), type, entry->id,
                             150, 90);
            ExpectNameClear(entry->sprItem.get(), entry->lbName.get());
        }
        // Closed before the next list or panel, so that each capture shows one dialog.
        list->hide();
    }

    auto* panel = FindObjectOfType<IngameShopUIVehicleDoll>(true);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->InstantiateList(SHOP_TYPE::VEHICLE));
    // Every vehicle is selected in turn, and the last selection stays on the panel. The check on
    // id 11 below therefore depends on the order of the entries.
    for (const Ref<ShopItemUIVehicleDoll>& entry : panel->entries)
        if (entry && entry->io)
            panel->SelectItem(entry->io.get(), SHOP_TYPE::VEHICLE);  // the last: the truck
    Take("run_panel_vehicles");
    ExpectOnScreen(root, panel->dialog.get());
    // The panel shows one large picture without a card, so it gets a wider limit of 300 × 150 and
    // no card to lie in.
    ExpectOwnPicture(panel->sprItem.get(), nullptr, SHOP_TYPE::VEHICLE, 11, 300, 150);
    panel->ClickClose();

    auto* announce = FindObjectOfType<UnlockShopItemUI>(true);
    ASSERT_TRUE(announce);
    // The item is set before the panel is shown, so the capture already has the right picture.
    announce->SetItem(UnlockableByPlayShopItem(UnlockableByPlayShopItemType::VEHICLE, 3));
    announce->Show();
    Take("run_unlock_announcement");
    ExpectOwnPicture(announce->sprItem.get(), announce->panel->GetComponent<UIWidget>(),
                     SHOP_TYPE::VEHICLE, 3, 300, 150);
    announce->Hide();

    auto* screen = root->GetComponent<IngameUIController>();
    ASSERT_TRUE(screen && screen->endgame);
    // The results are switched on directly, without playing a run, because only the layout of the
    // unlock tile matters here.
    screen->endgame->SetActive(true);
    auto* results = FindObjectOfType<EndgameUIController>(true);
    ASSERT_TRUE(results && results->rewardItem);
    results->rewardItem->gameObject()->SetActive(true);
    results->rewardItem->SetItem(UnlockableByPlayShopItem(UnlockableByPlayShopItemType::DOLL, 2));
    Take("run_results_unlock_tile");
    ExpectOnScreen(root, results->rewardItem->gameObject());
    // The limits come from the tile itself, so a change to its size needs no change here.
    ExpectOwnPicture(results->rewardItem->picture.get(),
                     results->rewardItem->GetComponent<UIWidget>(), SHOP_TYPE::DOLL, 2,
                     results->rewardItem->maxWidth, results->rewardItem->maxHeight);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShopScreensPicture,
                         ::testing::Values(Window{"1280x720", 1280, 720},
                                           Window{"1920x1080", 1920, 1080},
                                           Window{"720x1280", 720, 1280}),
                         [](const auto& info) {
                             // Gives each case a readable ending such as w1280x720 in place of an
                             // index. Test names may hold only letters, digits and underscores, so
                             // a new window's name must keep to these.
                             std::string n = info.param.name;
                             return "w" + n;
                         });

}  // namespace
}  // namespace crashlab::testing
