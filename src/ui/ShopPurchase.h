#pragma once
// Buying an item with coins, shared by every shop screen. Only items of the catalogue that are
// not owned yet can be bought: a stray string would sit in the owned list forever, and an owned
// item must not cost coins twice.
#include <cstdint>
#include <string>

namespace crashlab {

// The item string names a doll, vehicle, kit or prop of the catalogue.
bool InShopCatalogue(const std::string& itemString);
// Takes `price` coins and adds the item to the owned list; false, with the coins untouched, for
// an item outside the catalogue, one already owned, or too few coins.
bool BuyShopItem(const std::string& itemString, int32_t price);

}  // namespace crashlab
