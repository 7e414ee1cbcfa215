/*
 * Fills a menu shop card from the item it is given and keeps the price colour in step with the
 * coin balance. setItem stores the item, draws it and subscribes to coin changes; from then on
 * ApplyCoins recolours the price. A tap passes the item string and price to the shop, and
 * HideLocker switches the card to its owned look.
 */
#include "ui/ShopItemMenu.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ItemPicture.h"
#include "ui/MenuShopUI.h"

namespace crashlab {

void ShopItemMenu::setItem(int32_t itemId, const std::string& name, int32_t itemPrice,
                           SHOP_TYPE type, MenuShopUI* owner) {
    id = itemId;
    price = itemPrice;
    t = type;
    shop = owner;
    itemString = ItemString(type, id);
    if (lbName) lbName->SetText(name);
    if (lbPrice) lbPrice->SetText(std::to_string(price));
    if (sprItem) {
        ShowItemPicture(sprItem.get(), ItemSpriteName(type, id), 150, 90);
    }
    // Owned looks the item up by itemString and id, so both must be set by this point.
    const bool owned = Owned();
    if (locker) locker->SetActive(!owned && id != -1);
    if (sprPrice) sprPrice->gameObject()->SetActive(!owned);
    if (ownedMark) ownedMark->SetActive(owned);
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance()) {
        ApplyCoins(data->Coin());
        // A repeated setItem keeps the first subscription; the callback reads price when it fires.
        if (!coinSubscribed_) {
            coinToken_ =
                data->OnCoinChange.Subscribe([this](int32_t, int32_t now) { ApplyCoins(now); });
            coinSubscribed_ = true;
        }
    }
}

bool ShopItemMenu::Owned() const {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->hasShopItem(itemString, id);
}

void ShopItemMenu::HideLocker() {
    if (locker) locker->SetActive(false);
    if (sprPrice) sprPrice->gameObject()->SetActive(false);
    if (ownedMark) ownedMark->SetActive(true);
}

// With a price of 500, a balance of 500 gives cannotPurchaseColor and 501 gives canPurchaseColor.
void ShopItemMenu::ApplyCoins(int32_t coins) {
    // The affordable look needs more coins than the price; buying needs only as many.
    if (sprPrice) sprPrice->color = price < coins ? canPurchaseColor : cannotPurchaseColor;
}

void ShopItemMenu::clickItem() {
    if (!Owned() && shop) shop->showUnlockDiaglog(itemString, price, this);
}

// The coin callback holds a plain pointer to this card, so it must be taken off before the card
// goes.
void ShopItemMenu::OnDestroy() {
    if (coinSubscribed_)
        if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
            data->OnCoinChange.Unsubscribe(coinToken_);
    coinSubscribed_ = false;
}

}  // namespace crashlab
