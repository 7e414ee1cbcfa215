#pragma once
// A doll or vehicle named by kind and id: what free trials and unlock-by-play progress refer to.
// Its kind numbers run the other way round from SHOP_TYPE (VEHICLE 0, DOLL 1); content and stored
// data rely on those numbers, so they must not be "fixed".
#include <cstdint>
#include <string>
#include <string_view>

#include "progression/ShopType.h"

namespace crashlab {

enum class UnlockableByPlayShopItemType : int32_t { VEHICLE = 0, DOLL = 1 };

struct UnlockableByPlayShopItem {
    UnlockableByPlayShopItemType type = UnlockableByPlayShopItemType::VEHICLE;
    int32_t id = 0;

    UnlockableByPlayShopItem() = default;
    UnlockableByPlayShopItem(UnlockableByPlayShopItemType type_, int32_t id_)
        : type(type_), id(id_) {}
    // VEHICLE stays VEHICLE; every other kind becomes DOLL.
    UnlockableByPlayShopItem(SHOP_TYPE type_, int32_t id_) : type(ConvertFrom(type_)), id(id_) {}

    static UnlockableByPlayShopItemType ConvertFrom(SHOP_TYPE type);
    SHOP_TYPE shopType() const;

    // "VEHICLE3" / "DOLL0": the same text as the item string.
    std::string ToString() const;
    // "vehicle3" / "doll0".
    std::string SpriteName() const;

    bool operator==(const UnlockableByPlayShopItem&) const = default;
};

}  // namespace crashlab
