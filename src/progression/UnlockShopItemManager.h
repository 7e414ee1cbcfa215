#pragma once
// Play progress towards dolls and vehicles: a stored percentage per item ("UnlockPercent" + item
// string) that finished runs and rewarded adverts raise, and the percentage last shown to the
// player ("LastUnlockPercent" + item string), where the next fill animation starts. An owned item
// reads 100 whatever is stored.
#include "progression/UnlockableByPlayShopItem.h"

#include <string>
#include <string_view>

namespace crashlab {

class UnlockShopItemManager {
  public:
    static std::string PercentKey(std::string_view itemString);
    static std::string LastPercentKey(std::string_view itemString);

    // 100 when owned; else the stored value truncated and clamped to 0..100.
    static float GetUnlockPercent(std::string_view itemName);
    static float GetUnlockPercent(const UnlockableByPlayShopItem& item);
    // Stores GetUnlockPercent(item) + percent: the stored value restarts from the reading.
    static void AddUnlockItem(const UnlockableByPlayShopItem& item, float percent);
    // 100 / playTime of the item's template; 0 when playTime is 0 or there is no template.
    static float GetUnlockPercentPerSimulate(const UnlockableByPlayShopItem& item);
    // A random multiple in [minMultiply, maxmultiply] of the per-run step.
    static void AddUnlockItem(const UnlockableByPlayShopItem& item, float minMultiply,
                              float maxmultiply);
    static bool CanUnlockItem(const UnlockableByPlayShopItem& item);
    static float GetLastUnlockPercent(const UnlockableByPlayShopItem& item);
    static void SetLastUnlockPercent(const UnlockableByPlayShopItem& item);
};

}  // namespace crashlab
