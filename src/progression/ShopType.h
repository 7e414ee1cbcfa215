#pragma once
// Item kinds and the names built from them. The item string ("DOLL0", "VEHICLE3", "LEVEL1") keys
// ownership and unlock progress in the stored settings, so its spelling is a stored format.
#include <cstdint>
#include <string>
#include <string_view>

namespace crashlab {

enum class SHOP_TYPE : int32_t { DOLL = 0, VEHICLE = 1, KIT = 2, PROP = 3, COIN = 4, LEVEL = 5 };

// The kind of the current gameplay scene. Coins, statistics, achievements and level scores only
// count in Normal.
enum class PlayMode : int32_t { Normal = 0, Editor = 1, OnlineLevel = 2 };

// "DOLL", "VEHICLE", ... ; "" for a value outside the enumeration.
std::string_view ShopTypeName(SHOP_TYPE type);

// The kind's name followed by the decimal id, no separator: "PROP6", "VEHICLE-1".
std::string ItemString(SHOP_TYPE type, int32_t id);

// The lower-case kind followed by the id: "doll0", "kit2".
std::string ItemSpriteName(SHOP_TYPE type, int32_t id);

}  // namespace crashlab
