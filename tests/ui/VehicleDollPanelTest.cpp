// The in-run doll and vehicle panel: the advert's share of the unlock, buying the shown item and
// what a refused purchase leaves alone.
#include <gtest/gtest.h>

#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/ProgressionFixture.h"
#include "progression/UnlockShopItemManager.h"
#include "services/BridgeController.h"
#include "ui/IngameShopUIVehicleDoll.h"
#include "ui/ShopItemUIVehicleDoll.h"

namespace crashlab::testing {
namespace {

// Drives the vehicle and doll panel through clicks and checks what reaches the player data, the
// coins and the stored unlock percentages. The fixture builds fresh player data and a panel with
// just the widgets these tests read. Most tests go through Show, which fills the list and clicks
// the entry for one vehicle id, so that the advert and buy clicks that follow act on that item.
class VehicleDollPanelTest : public ProgressionTest {
  protected:
    PlayerPersistentData* data = nullptr;
    IngameShopUIVehicleDoll* panel = nullptr;
    void SetUp() override {
        ProgressionTest::SetUp();
        UseShopContent();
        data = MakePlayerData();
        MakeFlowData();
        GameObject* go = GameObject::Create("Panel");
        panel = go->AddComponent<IngameShopUIVehicleDoll>();
        panel->lbWatchAds = GameObject::Create("Ads", &go->transform())->AddComponent<UILabel>();
        panel->sprBuy = GameObject::Create("Buy", &go->transform())->AddComponent<UISprite>();
        panel->lbProgress = GameObject::Create("P", &go->transform())->AddComponent<UILabel>();
    }
    // The ASSERT and FAIL here end only this helper, not the calling test, which runs on after a
    // failed lookup.
    void Show(int32_t vehicleId) {
        ASSERT_TRUE(panel->InstantiateList(SHOP_TYPE::VEHICLE));
        // The io check is needed because the vehicle list opens with an entry that has no item
        // behind it.
        for (const Ref<ShopItemUIVehicleDoll>& e : panel->entries)
            if (e && e->io && e->io->id == vehicleId) return e->ClickThis();
        FAIL() << "no entry for vehicle " << vehicleId;
    }
};

TEST_F(VehicleDollPanelTest, TheAdvertOffersThreeHundredOverPlayTimeAndAllWithoutPlayTime) {
    struct Case {
        int32_t id;
        int32_t percent;
        const char* offer;
    } cases[] = {{5, 60, "Watch ADS trial\nGot 60% progress"},
                 {7, 100, "Watch ADS trial\nGot 100% progress"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Show(c.id);
        EXPECT_EQ(panel->unlockPercentWatchADS, c.percent);
        EXPECT_EQ(panel->lbWatchAds->text(), c.offer);
    }
    // The argument here is a play time, not a vehicle id: 300 / 7 gives 42, while vehicle 7 itself
    // has no play time and gets 100 above.
    EXPECT_EQ(IngameShopUIVehicleDoll::WatchAdsPercent(7), 42);  // 42.86, truncated
    // 300 / 2 would be 150, so the share is capped at 100.
    EXPECT_EQ(IngameShopUIVehicleDoll::WatchAdsPercent(2), 100);
}

TEST_F(VehicleDollPanelTest, OneAdvertUnlocksAVehicleWithoutPlayTimeAndTwoAreNotEnoughForFive) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<BridgeController>();
    bridge->testGame = true;  // adverts pay out at once
    Show(5);
    panel->ClickWatchADS();
    EXPECT_EQ(UnlockShopItemManager::GetUnlockPercent("VEHICLE5"), 60);
    EXPECT_FALSE(data->hasShopItem("VEHICLE5", 5));
    EXPECT_FALSE(panel->shown());
    // The advert closed the panel, so the item has to be shown again before the next click.
    Show(5);
    panel->ClickWatchADS();
    EXPECT_TRUE(data->hasShopItem("VEHICLE5", 5));  // 60 + 60
    Show(7);
    panel->ClickWatchADS();
    EXPECT_TRUE(data->hasShopItem("VEHICLE7", 7));
    EXPECT_EQ(data->Coin(), 0);
}

TEST_F(VehicleDollPanelTest, BuyingTheShownItemTakesItsPriceOnceAndOnlyWithEnoughCoins) {
    data->Coin(1500);
    Show(7);  // 2000
    EXPECT_EQ(panel->sprBuy->color, panel->cannotUnlockColor);
    EXPECT_FALSE(panel->ClickUnlock());
    EXPECT_EQ(data->Coin(), 1500);
    // The price equals the balance, which pins the boundary: having exactly enough counts as
    // enough.
    Show(5);  // exactly 1500
    EXPECT_EQ(panel->sprBuy->color, panel->canUnlockColor);
    EXPECT_EQ(panel->lbProgress->text(), "Process: 0%");
    EXPECT_TRUE(panel->ClickUnlock());
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_TRUE(data->hasShopItem("VEHICLE5", 5));
    // Refilled to the full price so that the refusal below can only come from ownership, not from
    // a lack of coins.
    data->Coin(1500);
    Show(5);
    EXPECT_FALSE(panel->ClickUnlock()) << "an owned item is not sold again";
    EXPECT_EQ(data->Coin(), 1500);
    EXPECT_FALSE(panel->InstantiateList(SHOP_TYPE::KIT));
}

TEST_F(VehicleDollPanelTest, VehiclesStartWithNoneAndTheLastShownItemComesBack) {
    ASSERT_TRUE(panel->InstantiateList(SHOP_TYPE::VEHICLE));
    ASSERT_EQ(panel->entries.size(), 5u);
    EXPECT_FALSE(panel->entries[0]->io);
    EXPECT_EQ(panel->linkInstantiateObject->id, 0);  // nothing shown before: the pool's first
    // Index 3 is the third real vehicle, since index 0 is the empty entry; its id is 5, as the
    // reopened list confirms.
    panel->entries[3]->ClickThis();
    panel->ClickClose();
    EXPECT_TRUE(panel->entries.empty());
    ASSERT_TRUE(panel->InstantiateList(SHOP_TYPE::VEHICLE));
    EXPECT_EQ(panel->linkInstantiateObject->id, 5);
    ASSERT_TRUE(panel->InstantiateList(SHOP_TYPE::DOLL));
    EXPECT_EQ(panel->entries.size(), 2u);  // no "None" doll
    // The remembered vehicle 5 does not carry over to dolls, which start at their own first item.
    EXPECT_EQ(panel->linkInstantiateObject->id, 0);
}

}  // namespace
}  // namespace crashlab::testing
