#pragma once
// The reward wheel's draw and payout. Each slice owns a share of the draws 0..maxSeed-1: slice i
// wins the draws from its threshold up to the next slice's (the last one up to maxSeed). A
// slice's amount pays coins (> 0), nothing (0), or a random item the player does not own yet: -1
// a doll, -2 a vehicle, -3 a prop, -4 a kit. When every item of that kind is owned the slice pays
// kWheelAllOwnedCoins instead.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Random.h"
#include "progression/ShopType.h"

namespace crashlab {

inline constexpr int32_t kWheelAllOwnedCoins = 5000;

// The highest slice whose threshold is at most `draw` (0 when none is).
int32_t WheelSliceForDraw(std::span<const int32_t> prizeSeed, int32_t draw);
// Draws uniformly in [0, maxSeed) and picks the slice.
int32_t DrawWheelSlice(std::span<const int32_t> prizeSeed, int32_t maxSeed, RandomStream& random);

// The item kind of a negative slice amount; nullopt for amounts that are not an item.
std::optional<SHOP_TYPE> WheelItemKind(int32_t amount);

struct WheelPayout {
    enum class Kind { Nothing, Coins, Item };
    Kind kind = Kind::Nothing;
    int32_t coins = 0;
    SHOP_TYPE itemType = SHOP_TYPE::DOLL;
    int32_t itemId = 0;
    std::string itemString;  // "DOLL2"
    std::string itemName;    // the catalogue's display name
};

// Pays a slice's amount into the stored player data: coins are added, an item is unlocked. The
// item is drawn uniformly from the kind's catalogue entries (pool order) that are not owned.
WheelPayout PayWheelPrize(int32_t amount, RandomStream& random);

}  // namespace crashlab
