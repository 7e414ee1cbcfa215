// The menu's progression screens: the shop's listing and purchases, the achievement entries with
// their collect button and bar, the badge, and the statistics screen.
#include <gtest/gtest.h>

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/ProgressionFixture.h"
#include "progression/StatsManager.h"
#include "ui/AchievementBadge.h"
#include "ui/AchievementItem.h"
#include "ui/MenuShopUI.h"
#include "ui/ShopItemMenu.h"
#include "ui/UIAchievement.h"
#include "ui/UIStat.h"

namespace crashlab::testing {
namespace {

// Drives the shop, achievement and statistics screens directly, each built from bare objects with
// only the widgets a test reads. The fixture supplies the shop content, the player's coins and
// purchases, and the flow data with the achievement progress. A test changes that shared data,
// shows a screen or clicks an entry, and then checks both the widgets and the data. Screens with a
// menu panel hide it while they are open and bring it back on closing.
class MenuScreensTest : public ProgressionTest {
  protected:
    PlayerPersistentData* data = nullptr;
    GameFlowData* flow = nullptr;
    GameObject* menuPanel = nullptr;
    void SetUp() override {
        ProgressionTest::SetUp();
        UseShopContent();
        data = MakePlayerData();
        flow = MakeFlowData();
        menuPanel = GameObject::Create("MenuPanel");
    }
    // Makes an object with a single component and no parent; the caller fills in the fields
    // afterwards.
    template <class W>
    static W* Make(const char* name) {
        return GameObject::Create(name)->AddComponent<W>();
    }
};

TEST_F(MenuScreensTest, TheShopListsOnlyPricedItemsInPoolOrderAndHidesTheMenu) {
    auto* shop = Make<MenuShopUI>("Shop");
    shop->menuPanel = menuPanel;
    struct Case {
        void (MenuShopUI::*show)();
        std::vector<std::string> items;
    } cases[] = {{&MenuShopUI::ShowShopChar, {"DOLL2"}},
                 {&MenuShopUI::ShowShopVehicle, {"VEHICLE1", "VEHICLE5", "VEHICLE7"}},
                 {&MenuShopUI::ShowShopItem, {"KIT1"}},    // the pad is free
                 {&MenuShopUI::ShowShopProp, {"PROP3"}}};  // the pumpkin only comes by event
    // The shop is not hidden between the passes, so each list also proves that showing a category
    // clears the entries of the one before.
    for (const Case& c : cases) {
        (shop->*c.show)();
        std::vector<std::string> listed;
        for (const Ref<ShopItemMenu>& e : shop->entries) listed.push_back(e->itemString);
        EXPECT_EQ(listed, c.items);
    }
    EXPECT_FALSE(menuPanel->activeSelf());
    shop->hide();
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_TRUE(shop->entries.empty());
}

TEST_F(MenuScreensTest, AShopEntryIsBoughtWithExactCoinsAndRefusedWithoutThem) {
    auto* shop = Make<MenuShopUI>("Shop");
    data->Coin(300);
    shop->ShowShopVehicle();
    // Vehicles are listed in pool order, so these two are VEHICLE1 and VEHICLE5.
    ShopItemMenu* board = shop->entries[0].get();
    ShopItemMenu* bed = shop->entries[1].get();
    auto* price = Make<UISprite>("Price");
    board->sprPrice = price;
    board->locker = GameObject::Create("Lock");
    // The entry was bound when the shop was shown, before it had a price sprite or a lock, so it
    // is bound again to fill them in.
    board->setItem(1, "Board", 300, SHOP_TYPE::VEHICLE, shop);
    EXPECT_EQ(price->color, board->cannotPurchaseColor);  // exactly the price: not "affordable"
    EXPECT_TRUE(board->locker->activeSelf());
    // This entry is refused at the present balance, which leaves all 300 coins for the board.
    bed->clickItem();
    EXPECT_EQ(data->Coin(), 300);
    board->clickItem();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(data->hasShopItem("VEHICLE1", 1));
    EXPECT_FALSE(board->locker->activeSelf());
    // Enough for the price, so the refusal that follows can only come from the item being owned
    // already.
    data->Coin(900);
    EXPECT_FALSE(shop->unlockItem("VEHICLE1", 300, nullptr)) << "owned";
    EXPECT_EQ(data->Coin(), 900);
}

TEST_F(MenuScreensTest, CollectingPaysTheStepMovesTheTargetAndClearsTheBadge) {
    auto* screen = Make<UIAchievement>("Achievements");
    auto* badge = Make<AchievementBadge>("Badge");
    badge->badge = GameObject::Create("Dot");
    badge->lbCount = Make<UILabel>("Count");
    screen->badge = badge;
    screen->menuPanel = menuPanel;
    // The screen calls this for every achievement in the pool and binds the entry it gets back.
    screen->makeEntry = [](Transform* parent) {
        GameObject* go = GameObject::Create("Entry", parent);
        auto* e = go->AddComponent<AchievementItem>();
        e->lbButton = GameObject::Create("Text", &go->transform())->AddComponent<UILabel>();
        e->lbPrize = GameObject::Create("Prize", &go->transform())->AddComponent<UILabel>();
        e->lbDescription = GameObject::Create("D", &go->transform())->AddComponent<UILabel>();
        e->progressBar = GameObject::Create("Bar", &go->transform())->AddComponent<UISprite>();
        e->button = go->AddComponent<UIButton>();
        return e;
    };
    flow->UpdateAchievement(0, 10);  // finished runs: target 10, reward 100
    flow->UpdateAchievement(5, 4);   // flips: 4 of 10
    screen->Show();
    // There is one entry for each achievement in pool order, so the indices below are the ids
    // passed to UpdateAchievement.
    ASSERT_EQ(screen->entries.size(), flow->achievementPool.size());
    AchievementItem* runs = screen->entries[0].get();
    AchievementItem* flips = screen->entries[5].get();
    EXPECT_EQ(runs->lbButton->text(), "Collect");
    EXPECT_TRUE(runs->button->isEnabled());
    // 858 is the full width of the bar, reached at 10 of 10.
    EXPECT_EQ(runs->progressBar->width, 858);
    EXPECT_EQ(runs->lbDescription->text(), "Complete 10 dismounts");
    EXPECT_EQ(flips->lbButton->text(), "4/10");
    EXPECT_FALSE(flips->button->isEnabled());
    EXPECT_EQ(flips->progressBar->width, 343);  // 343.2
    EXPECT_TRUE(badge->badge->activeSelf());
    // The badge counts achievements ready to collect: the runs are, the flips at 4 of 10 are not.
    EXPECT_EQ(badge->lbCount->text(), "1");
    runs->ClickCollect();
    EXPECT_EQ(data->Coin(), 100);
    EXPECT_EQ(runs->lbButton->text(), "Completed");
    // Collecting moved the entry to its next step, with a reward of 130 and a target of 24. The
    // ten runs are kept and count towards it.
    EXPECT_EQ(runs->lbPrize->text(), "130");
    EXPECT_EQ(runs->progressBar->width, 358);  // 10 / 24 of 858 is 357.5, to even
    EXPECT_FALSE(badge->badge->activeSelf());
    runs->ClickCollect();  // not ready: nothing paid
    EXPECT_EQ(data->Coin(), 100);
    // Progress is added to what is there: 10 and 14 make 24, which just meets the new target.
    flow->UpdateAchievement(0, 14);  // a change of progress re-binds the entries
    EXPECT_EQ(runs->lbButton->text(), "Collect");
    EXPECT_EQ(badge->lbCount->text(), "1");
    EXPECT_FALSE(menuPanel->activeSelf());
    screen->Back();
    EXPECT_TRUE(menuPanel->activeSelf());
}

TEST_F(MenuScreensTest, TheStatisticsScreenWritesEveryStatisticWhenShown) {
    auto* stat = Make<UIStat>("Stats");
    auto* best = Make<UILabel>("Best");
    auto* flips = Make<UILabel>("Flips");
    // Pairs a function that reads a statistic with the label it goes to, so the value is fetched
    // when the screen is shown and not when the list is made.
    stat->labels = {{[] { return StatsManager::STAT_bestScore(); }, best},
                    {[] { return StatsManager::STAT_totalFlip(); }, flips}};
    // Set after the labels were bound but before Show, which is the call that writes them.
    StatsManager::STAT_bestScore(48213);
    StatsManager::STAT_totalFlip(77);
    stat->Show();
    EXPECT_EQ(best->text(), "48213");
    EXPECT_EQ(flips->text(), "77");
}

}  // namespace
}  // namespace crashlab::testing
