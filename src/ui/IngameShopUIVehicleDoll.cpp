/*
 * Runs the panel on which a doll or vehicle is looked at, used, bought or tried through an advert.
 * InstantiateList fills the list and picks the item to show first; SelectItem stores that item and
 * its kind, and UpdateItemInfo derives the details from them and the player's data. The click
 * handlers act on the stored item, so a selection has to be made before they are of use. Using,
 * buying or earning a trial ends in ClickClose, which drops the entries but keeps the last shown
 * doll and vehicle for the next opening.
 */
#include "ui/IngameShopUIVehicleDoll.h"

#include <algorithm>
#include <string>

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"
#include "services/BridgeController.h"
#include "ui/IngameShopUIKitProp.h"
#include "ui/ItemPicture.h"
#include "ui/ShopItemUIVehicleDoll.h"
#include "ui/ShopPurchase.h"

namespace crashlab {

int32_t IngameShopUIVehicleDoll::WatchAdsPercent(int32_t playTime) {
    // Zero is answered first because it would divide by zero below.
    if (playTime == 0) return 100;
    // The fraction is dropped: 7 runs give 300 / 7 = 42.86, so 42. With 3 runs or fewer the result
    // is the full 100, as 2 runs would give 150 before the clamp, and above 300 runs it falls to
    // 0.
    return TruncToInt(std::clamp(300.0f / static_cast<float>(playTime), 0.0f, 100.0f));
}

bool IngameShopUIVehicleDoll::shown() const {
    return dialog && dialog->activeSelf();
}

bool IngameShopUIVehicleDoll::InstantiateList(SHOP_TYPE kind) {
    if (kind != SHOP_TYPE::DOLL && kind != SHOP_TYPE::VEHICLE) {
        Log::Error("The doll and vehicle panel lists dolls or vehicles only, not " +
                   std::string(ShopTypeName(kind)));
        return false;
    }
    // Entries of the previous opening go first, since the panel can be refilled for the other kind
    // without having been closed.
    ClearEntries();
    type = kind;
    if (lbTitle) lbTitle->SetText(std::string(ShopTypeName(kind)));
    if (dialog) dialog->SetActive(true);
    const GameFlowData* flow = GameFlowData::Instance();
    // An empty pool stands in when there is no game-flow data, so the code below needs no separate
    // case and simply shows "None" or the remembered item.
    static const std::vector<Ref<InstantiateObject>> kNone;
    const auto& pool = flow ? flow->PoolOf(kind) : kNone;
    InstantiateObject* last =
        kind == SHOP_TYPE::DOLL ? selectingDoll.get() : selectingVehicle.get();
    // With nothing remembered for this kind the first item of the pool is shown. That includes the
    // opening after "None" was chosen for vehicles, because that choice clears the remembered one.
    if (!last && !pool.empty()) last = pool.front().get();
    SelectItem(last, kind);
    Transform* parent = grid ? &grid->transform() : &transform();
    auto add = [&](InstantiateObject* item) {
        ShopItemUIVehicleDoll* entry =
            makeEntry ? makeEntry(parent)
                      : GameObject::Create("Item", parent)->AddComponent<ShopItemUIVehicleDoll>();
        entry->Set(item, kind, this);
        entries.emplace_back(entry);
    };
    // Only vehicles get the "None" entry, so a run can go without a vehicle but the list offers no
    // run without a doll.
    if (kind == SHOP_TYPE::VEHICLE) add(nullptr);
    for (const Ref<InstantiateObject>& item : pool)
        if (item) add(item.get());
    if (grid) grid->Reposition();
    if (scrollView) scrollView->ResetPosition();
    return true;
}

void IngameShopUIVehicleDoll::SelectItem(InstantiateObject* item, SHOP_TYPE kind) {
    // Kind and item are stored before anything else because UpdateItemInfo, ShownOwned and the
    // click handlers read them instead of taking parameters.
    type = kind;
    linkInstantiateObject = item;
    if (!item) {
        // "None" counts as owned, so it can be used but not bought or tried.
        if (ownedGroup) ownedGroup->SetActive(true);
        if (notOwnedGroup) notOwnedGroup->SetActive(false);
        if (itemGroup) itemGroup->SetActive(false);
        if (lbItemName) lbItemName->SetText("None");
        if (lbBonus) lbBonus->SetText("+0%");
        if (kind == SHOP_TYPE::VEHICLE) selectingVehicle = nullptr;
        return;
    }
    if (itemGroup) itemGroup->SetActive(true);
    if (lbItemName) lbItemName->SetText(item->itemName);
    // The bonus is cut to a whole number: 12.9 shows as "+12%".
    if (lbBonus) lbBonus->SetText("+" + std::to_string(TruncToInt(item->bonusCoinEarn)) + "%");
    if (lbPrice) lbPrice->SetText(std::to_string(item->price));
    UpdateItemInfo();
}

bool IngameShopUIVehicleDoll::ShownOwned() const {
    const InstantiateObject* item = linkInstantiateObject.get();
    if (!item) return true;
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Without player data the item counts as not owned.
    return data && data->hasShopItem(ItemString(type, item->id), item->id);
}

void IngameShopUIVehicleDoll::UpdateItemInfo() {
    InstantiateObject* item = linkInstantiateObject.get();
    if (!item) return;
    const std::string itemString = ItemString(type, item->id);
    // Progress is kept per item string, so the kind and the id together identify it.
    const float p = UnlockShopItemManager::GetUnlockPercent(itemString);
    (type == SHOP_TYPE::DOLL ? selectingDoll : selectingVehicle) = item;
    if (sprItem) {
        ShowItemPicture(sprItem.get(), ItemSpriteName(type, item->id), 300, 150);
    }
    if (lbProgress) lbProgress->SetText("Process: " + std::to_string(static_cast<int>(p)) + "%");
    if (ShownOwned()) {
        if (ownedGroup) ownedGroup->SetActive(true);
        if (notOwnedGroup) notOwnedGroup->SetActive(false);
        return;
    }
    if (ownedGroup) ownedGroup->SetActive(false);
    if (notOwnedGroup) notOwnedGroup->SetActive(true);
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    const int32_t coins = data ? data->Coin() : 0;
    // Having exactly the price counts as enough: 500 coins for a price of 500 give the can-unlock
    // colour.
    if (sprBuy) sprBuy->color = coins < item->price ? cannotUnlockColor : canUnlockColor;
    // Set only for items not owned, as the owned case has returned above. ClickWatchADS refuses
    // owned items, so it reads the value worked out here for the item on show.
    unlockPercentWatchADS = WatchAdsPercent(item->playTime);
    if (lbWatchAds)
        lbWatchAds->SetText("Watch ADS trial\nGot " + std::to_string(unlockPercentWatchADS) +
                            "% progress");
}

void IngameShopUIVehicleDoll::ClickUse() {
    const InstantiateObject* item = linkInstantiateObject.get();
    // "None" is passed on as id -1. The use comes before the close, as in ClickUnlock.
    useItem(item ? item->id : -1, type);
    ClickClose();
}

void IngameShopUIVehicleDoll::useItem(int32_t id, SHOP_TYPE kind) {
    GameController* c = gc.get();
    if (!c) return;
    if (kind == SHOP_TYPE::VEHICLE) c->createVehicle(id);
    if (kind == SHOP_TYPE::DOLL) c->createDoll(id);
}

// The order of the tests matters: BuyShopItem makes the purchase itself, so it stands last and is
// not reached with nothing shown or for an event item.
bool IngameShopUIVehicleDoll::ClickUnlock() {
    InstantiateObject* item = linkInstantiateObject.get();
    // Event items are never sold.
    if (!item || item->isEventItem || !BuyShopItem(ItemString(type, item->id), item->price))
        return false;
    UpdateItemInfo();
    useItem(item->id, type);
    ClickClose();
    return true;
}

void IngameShopUIVehicleDoll::ClickWatchADS() {
    InstantiateObject* item = linkInstantiateObject.get();
    BridgeController* bridge = BridgeController::Instance();
    if (!item || item->isEventItem || ShownOwned() || !bridge) return;
    // The reward arrives later, when the player may have moved to another item or the panel may be
    // gone. The item and its percentage are therefore copied now, and the panel is held by a
    // reference that the callback tests first.
    Ref<IngameShopUIVehicleDoll> self = this;
    const UnlockableByPlayShopItem reference(type, item->id);
    const int32_t percent = unlockPercentWatchADS;
    bridge->ShowRewarded("reward_item", [self, reference, percent] {
        if (!self) return;
        IngameShopUIKitProp::TrialAndUnlock10Percent(reference, static_cast<float>(percent),
                                                     self->gc.get(), false, nullptr);
        self->UpdateItemInfo();
        self->ClickClose();
    });
}

void IngameShopUIVehicleDoll::ClickClose() {
    if (dialog) dialog->SetActive(false);
    ClearEntries();
}

void IngameShopUIVehicleDoll::ClearEntries() {
    // An empty reference is skipped, and the list is cleared afterwards so that no entry is
    // destroyed twice.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (*it) Destroy(it->get()->gameObject());
    entries.clear();
}

}  // namespace crashlab
