#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

UnlockableByPlayShopItemType UnlockableByPlayShopItem::ConvertFrom(SHOP_TYPE type) {
    return type == SHOP_TYPE::VEHICLE ? UnlockableByPlayShopItemType::VEHICLE
                                      : UnlockableByPlayShopItemType::DOLL;
}

SHOP_TYPE UnlockableByPlayShopItem::shopType() const {
    return type == UnlockableByPlayShopItemType::VEHICLE ? SHOP_TYPE::VEHICLE : SHOP_TYPE::DOLL;
}

std::string UnlockableByPlayShopItem::ToString() const {
    return ItemString(shopType(), id);
}

std::string UnlockableByPlayShopItem::SpriteName() const {
    return ItemSpriteName(shopType(), id);
}

}  // namespace crashlab
