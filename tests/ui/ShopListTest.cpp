// The in-run item list: purchases with coins, the affordable look, advert trials and what a
// failed purchase leaves alone.
#include <gtest/gtest.h>

#include "platform/ui/UISprite.h"
#include "progression/ProgressionFixture.h"
#include "progression/UnlockShopItemManager.h"
#include "services/BridgeController.h"
#include "ui/IngameShopUIKitProp.h"
#include "ui/ShopItemUIKitProp.h"

namespace crashlab::testing {
namespace {

// Builds the item list over the shop content and a new player's data, with no run scene. Flow data
// is made as well, because the trial test resets its trial list.
class ShopListTest : public ProgressionTest {
  protected:
    PlayerPersistentData* data = nullptr;
    IngameShopUIKitProp* list = nullptr;
    void SetUp() override {
        ProgressionTest::SetUp();
        UseShopContent();
        data = MakePlayerData();
        MakeFlowData();
        list = GameObject::Create("List")->AddComponent<IngameShopUIKitProp>();
    }
    // Finds a listed entry by item id, skipping references that are empty, and gives null when the
    // id is not listed.
    ShopItemUIKitProp* Entry(int32_t id) {
        for (const Ref<ShopItemUIKitProp>& e : list->entries)
            if (e && e->id == id) return e.get();
        return nullptr;
    }
};

TEST_F(ShopListTest, ExactCoinsLookUnaffordableYetTheKitIsBoughtAndStaysListed) {
    data->Coin(400);
    list->showList(SHOP_TYPE::KIT, nullptr);
    ASSERT_EQ(list->entries.size(), 3u);  // None, Pack, Pad
    ShopItemUIKitProp* pack = Entry(1);
    ASSERT_NE(pack, nullptr);
    auto* price = GameObject::Create("Price")->AddComponent<UISprite>();
    pack->sprPrice = price;
    // The price sprite was attached after the list had filled the entry, so the item is set again
    // to colour it. With 400 coins for a price of 400 the entry has the colour for too few coins,
    // yet the tap below spends them all.
    pack->setItem(pack->io.get(), SHOP_TYPE::KIT, list);
    EXPECT_EQ(price->color, pack->cannotPurchaseColor);
    pack->clickItem();
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(data->hasShopItem("KIT1", 1));
    EXPECT_EQ(list->entries.size(), 3u) << "a bought item is used only when tapped again";
}

TEST_F(ShopListTest, FailedPurchasesLeaveTheCoinsAlone) {
    data->Coin(350);
    data->unlockItem("PROP3");
    struct Case {
        const char* item;
        // One refusal each: 350 coins are too few for 400; the second item is affordable but
        // already owned; the third costs nothing but is not in the catalogue.
        int32_t price;
    } cases[] = {{"KIT1", 400}, {"PROP3", 250}, {"KIT77", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_FALSE(list->unlockItem(c.item, c.price, nullptr));
        EXPECT_EQ(data->Coin(), 350);
    }
}

TEST_F(ShopListTest, AnAdvertTrialMarksTheDollInEveryEntryUntilTheLaunch) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<BridgeController>();
    bridge->testGame = true;
    list->showList(SHOP_TYPE::DOLL, nullptr);
    ShopItemUIKitProp* heavy = Entry(2);
    ASSERT_NE(heavy, nullptr);
    heavy->clickItem();  // not owned, not on trial: dolls are not bought here
    EXPECT_EQ(data->Coin(), 0);
    IngameShopUIKitProp::TrialAndUnlock10Percent({UnlockableByPlayShopItemType::DOLL, 2}, 10,
                                                 nullptr, true, nullptr);
    // This entry was listed before the trial began, so the mark must reach it without the list
    // being shown again.
    EXPECT_TRUE(heavy->isFreeTrial);
    EXPECT_EQ(UnlockShopItemManager::GetUnlockPercent("DOLL2"), 10);
    GameFlowData::Instance()->ResetFreeTrialList();  // the launch
    list->showList(SHOP_TYPE::DOLL, nullptr);
    // Looked up afresh, since showing the list again may have replaced the earlier entry.
    EXPECT_FALSE(Entry(2)->isFreeTrial);
}

}  // namespace
}  // namespace crashlab::testing
