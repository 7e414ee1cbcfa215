/*
 * Drives a card of the in-run item list through two routes: kits and props show a price and are
 * bought with coins, while dolls and vehicles show unlock progress and an advert badge. setItem
 * draws the item and subscribes to the coin balance and, for dolls and vehicles, to the free trial
 * list. Those events lead back to ApplyCoins and ApplyTrial, which redraw only the parts that
 * depend on them. Taps and finished adverts are passed on through the owning list.
 */
#include "ui/ShopItemUIKitProp.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"
#include "services/BridgeController.h"
#include "ui/IngameShopUIKitProp.h"
#include "ui/ItemPicture.h"

namespace crashlab {
namespace {

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

template <class W>
void ShowWidget(const Ref<W>& widget, bool on) {
    if (widget) widget->gameObject()->SetActive(on);
}

// True for the types that play and adverts can unlock; it decides between the advert badge and the
// price, and which entries take part in trials.
bool TriedOrUnlocked(SHOP_TYPE t) {
    return t == SHOP_TYPE::DOLL || t == SHOP_TYPE::VEHICLE;
}

}  // namespace

void ShopItemUIKitProp::setItem(InstantiateObject* item, SHOP_TYPE type,
                                IngameShopUIKitProp* owner) {
    io = item;
    t = type;
    list = owner;
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // The entry for no item hides all item parts and returns before the subscriptions. Its id of
    // -1 still goes into itemString, so Owned and clickItem have a key to work with.
    if (!item) {
        id = -1;
        price = 0;
        itemString = ItemString(type, -1);
        if (lbName) lbName->SetText("None");
        ShowWidget(sprItem, false);
        Show(bonusGroup, false);
        Show(locker, false);
        ShowWidget(sprPrice, false);
        ShowWidget(sprAds, false);
        ShowWidget(lbProgress, false);
        ShowWidget(unlockFill, false);
        Show(eventButton, false);
        Show(watchVideoButton, false);
        return;
    }
    id = item->id;
    price = item->price;
    const bool byPlay = TriedOrUnlocked(type);
    ShowWidget(sprPrice, !byPlay);
    ShowWidget(sprAds, byPlay);
    Show(watchVideoButton, byPlay);
    if (lbName) lbName->SetText(item->itemName);
    if (lbPrice) lbPrice->SetText(std::to_string(price));
    // Halves go to the even neighbour, so a bonus of 12.5 reads "+12%" and 13.5 reads "+14%".
    if (lbBonus)
        lbBonus->SetText("+" +
                         std::to_string(SaturatingCast<int64_t>(
                             RoundHalfEven(static_cast<double>(item->bonusCoinEarn)))) +
                         "%");
    itemString = ItemString(type, id);
    progress = 0;
    if (byPlay) {
        progress = UnlockShopItemManager::GetUnlockPercent(itemString);
        // The bonus stays hidden for doll 0 and for vehicle -1.
        Show(bonusGroup, type == SHOP_TYPE::DOLL ? id != 0 : id != -1);
    } else {
        Show(bonusGroup, false);
    }
    if (lbProgress) {
        // The cast drops the fraction, so 39.9 reads "39%". The label hides only at exactly 0; the
        // veil below takes the rest, so 30 percent unlocked leaves 0.7 of it.
        lbProgress->SetText(std::to_string(static_cast<int>(progress)) + "%");
        lbProgress->gameObject()->SetActive(progress != 0);
    }
    // The veil shows how far play has unlocked a doll or vehicle; kits and props are only
    // bought, so their pictures stay clear.
    if (unlockFill) unlockFill->fillAmount = 1 - progress / 100;
    ShowWidget(unlockFill, byPlay);
    if (sprItem) {
        sprItem->gameObject()->SetActive(true);
        ShowItemPicture(sprItem.get(), ItemSpriteName(type, id), 150, 90);
    }
    // Owned depends on itemString and id, which are both set above.
    Show(locker, !Owned());
    if (data) {
        ApplyCoins(data->Coin());
        // A card can be given another item; the callback uses the price current at that moment, so
        // a second subscription would only repeat the work.
        if (!coinSubscribed_) {
            coinToken_ =
                data->OnCoinChange.Subscribe([this](int32_t, int32_t now) { ApplyCoins(now); });
            coinSubscribed_ = true;
        }
    }
    if (byPlay) {
        ApplyTrial();
        if (GameFlowData* flow = GameFlowData::Instance(); flow && !trialSubscribed_) {
            trialToken_ =
                flow->OnAddFreeTrialItem.Subscribe([this](const FreeTrialList&) { ApplyTrial(); });
            trialSubscribed_ = true;
        }
    }
    // This comes last because it overrides the price, badge and progress switched on above for
    // ordinary items.
    if (item->isEventItem) {
        Show(eventButton, true);
        ShowWidget(sprPrice, false);
        ShowWidget(sprAds, false);
        Show(watchVideoButton, false);
        ShowWidget(lbProgress, false);
    } else {
        Show(eventButton, false);
    }
}

bool ShopItemUIKitProp::Owned() const {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->hasShopItem(itemString, id);
}

void ShopItemUIKitProp::HideLocker() {
    Show(locker, false);
}

void ShopItemUIKitProp::ApplyCoins(int32_t coins) {
    // The affordable look needs more coins than the price; buying needs only as many.
    if (sprPrice) sprPrice->color = price < coins ? canPurchaseColor : cannotPurchaseColor;
}

// Runs once from setItem and again whenever the trial list changes. An owned item loses its lock;
// otherwise a list entry equal to this type and id marks the card as on trial. The advert badge
// then stays only for an ordinary item that is not on trial.
void ShopItemUIKitProp::ApplyTrial() {
    if (Owned()) {
        HideLocker();
    } else if (const GameFlowData* flow = GameFlowData::Instance()) {
        const UnlockableByPlayShopItem mine(t, id);
        for (const FreeTrialEntry& entry : flow->freeTrialItem)
            if (entry && *entry == mine) isFreeTrial = true;
    }
    ShowWidget(sprAds, !isFreeTrial && io && !io->isEventItem);
}

void ShopItemUIKitProp::clickItem() {
    IngameShopUIKitProp* owner = list.get();
    if (!owner) return;
    // An owned or tried item is used at once, without the purchase dialog.
    if (Owned() || isFreeTrial) {
        owner->useItem(id, t);
        return;
    }
    // Dolls and vehicles fall through here with no effect, since their way in is the advert badge.
    // The entry for no item stops at the check on io.
    if ((t == SHOP_TYPE::KIT || t == SHOP_TYPE::PROP) && io && !io->isEventItem)
        owner->showUnlockDiaglog(itemString, price, this);
}

void ShopItemUIKitProp::ClickWatchVideo() {
    if (!TriedOrUnlocked(t) || !io || io->isEventItem) return;
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge) return;
    // The advert ends some time after this method returns, so the callback holds a Ref and checks
    // both the card and its list before using them.
    Ref<ShopItemUIKitProp> self = this;
    bridge->ShowRewarded("reward_unlock", [self] {
        if (!self || !self->list) return;
        IngameShopUIKitProp::TrialAndUnlock10Percent(UnlockableByPlayShopItem(self->t, self->id),
                                                     10, self->list->gc.get(), true,
                                                     self->list.get());
    });
}

// Both callbacks hold a plain pointer to this card and must be removed with it. A flag is set only
// after its token was stored, so an unused token is not passed on.
void ShopItemUIKitProp::OnDestroy() {
    if (coinSubscribed_)
        if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
            data->OnCoinChange.Unsubscribe(coinToken_);
    if (trialSubscribed_)
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->OnAddFreeTrialItem.Unsubscribe(trialToken_);
    coinSubscribed_ = trialSubscribed_ = false;
}

}  // namespace crashlab
