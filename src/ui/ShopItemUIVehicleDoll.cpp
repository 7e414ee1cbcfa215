/*
 * Draws a card of the doll and vehicle panel and passes a tap on to the panel. Set takes a
 * snapshot of price, unlock progress and ownership; nothing here subscribes to changes, so a card
 * shows new values only after another Set. ClickThis hands the stored item and type to SelectItem,
 * with a null item for the "None" card.
 */
#include "ui/ShopItemUIVehicleDoll.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"
#include "ui/IngameShopUIVehicleDoll.h"
#include "ui/ItemPicture.h"

namespace crashlab {

void ShopItemUIVehicleDoll::Set(InstantiateObject* item, SHOP_TYPE type,
                                IngameShopUIVehicleDoll* owner) {
    io = item;
    t = type;
    panel = owner;
    progress = 0;
    // The name stays visible for "None"; the picture and veil go with itemGroup, while price,
    // progress and lock are hidden one by one.
    if (!item) {
        if (lbName) lbName->SetText("None");
        if (itemGroup) itemGroup->SetActive(false);
        if (lbPrice) lbPrice->gameObject()->SetActive(false);
        if (lbProgress) lbProgress->gameObject()->SetActive(false);
        if (locker) locker->SetActive(false);
        if (unlockFill) unlockFill->fillAmount = 0;
        return;
    }
    const std::string itemString = ItemString(type, item->id);
    progress = UnlockShopItemManager::GetUnlockPercent(itemString);
    if (itemGroup) itemGroup->SetActive(true);
    if (lbName) lbName->SetText(item->itemName);
    if (lbPrice) lbPrice->SetText(std::to_string(item->price));
    if (sprItem) {
        ShowItemPicture(sprItem.get(), ItemSpriteName(type, item->id), 130, 60);
    }
    if (lbProgress) {
        lbProgress->SetText(std::to_string(static_cast<int>(progress)) + "%");
        lbProgress->gameObject()->SetActive(progress != 0);
    }
    // At 30 percent the veil covers 0.7 of the picture, and at 100 it is gone.
    if (unlockFill) unlockFill->fillAmount = 1 - progress / 100;
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Ownership decides both the lock and the price, so an owned item shows neither.
    const bool owned = data && data->hasShopItem(itemString, item->id);
    if (locker) locker->SetActive(!owned);
    if (lbPrice) lbPrice->gameObject()->SetActive(!owned);
}

void ShopItemUIVehicleDoll::ClickThis() {
    if (IngameShopUIVehicleDoll* owner = panel.get()) owner->SelectItem(io.get(), t);
}

}  // namespace crashlab
