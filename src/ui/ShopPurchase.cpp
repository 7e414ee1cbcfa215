/*
 * Guards a coin purchase: the item is looked up in the four type pools, then checked against the
 * owned list and the balance before it is unlocked.
 */
#include "ui/ShopPurchase.h"

#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {

bool InShopCatalogue(const std::string& itemString) {
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return false;
    for (SHOP_TYPE type : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT, SHOP_TYPE::PROP})
        for (const Ref<InstantiateObject>& item : flow->PoolOf(type))
            if (item && ItemString(type, item->id) == itemString) return true;
    return false;
}

bool BuyShopItem(const std::string& itemString, int32_t price) {
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // checkBuy is the only call given the price and comes last, so an unlisted or owned item is
    // refused before coins are involved.
    if (!data || !InShopCatalogue(itemString) || data->hasShopItem(itemString, 0) ||
        !data->checkBuy(price))
        return false;
    data->unlockItem(itemString);
    return true;
}

}  // namespace crashlab
