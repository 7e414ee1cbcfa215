/*
 * Picks a wheel slice by weighted draw and pays out the amount the slice stands for. A positive
 * amount is coins, and -1 to -4 choose an item kind, from which one unowned item is drawn at
 * random and unlocked. The returned payout tells the caller what was given and stays at its
 * defaults when nothing was.
 */
#include "progression/RewardWheel.h"

#include <vector>

#include "platform/core/Log.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {

int32_t WheelSliceForDraw(std::span<const int32_t> prizeSeed, int32_t draw) {
    int32_t slice = 0;
    // Each seed is the lowest draw of its slice, so seeds must ascend: with {0, 40, 90}, a draw of
    // 57 passes 0 and 40 and gives slice 1. A draw below the first seed gives slice 0.
    for (size_t i = 0; i < prizeSeed.size(); ++i)
        if (prizeSeed[i] <= draw) slice = static_cast<int32_t>(i);
    return slice;
}

int32_t DrawWheelSlice(std::span<const int32_t> prizeSeed, int32_t maxSeed, RandomStream& random) {
    return WheelSliceForDraw(prizeSeed, random.Range(0, maxSeed));
}

std::optional<SHOP_TYPE> WheelItemKind(int32_t amount) {
    switch (amount) {
        case -1:
            return SHOP_TYPE::DOLL;
        case -2:
            return SHOP_TYPE::VEHICLE;
        case -3:
            return SHOP_TYPE::PROP;
        case -4:
            return SHOP_TYPE::KIT;
        default:
            return std::nullopt;
    }
}

WheelPayout PayWheelPrize(int32_t amount, RandomStream& random) {
    WheelPayout payout;
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (!data) {
        Log::Warning("Reward wheel: no stored player data; the prize is not paid");
        return payout;
    }
    auto payCoins = [&](int32_t coins) {
        payout.kind = WheelPayout::Kind::Coins;
        payout.coins = coins;
        data->AddCoin(coins);
    };
    if (amount > 0) {
        payCoins(amount);
        return payout;
    }
    const std::optional<SHOP_TYPE> kind = WheelItemKind(amount);
    if (!kind) return payout;  // 0, or an amount that names no kind: nothing
    std::vector<const InstantiateObject*> unowned;
    if (const GameFlowData* flow = GameFlowData::Instance())
        for (const Ref<InstantiateObject>& item : flow->PoolOf(*kind))
            if (item && !data->hasShopItem(ItemString(*kind, item->id), item->id))
                unowned.push_back(item.get());
    // An empty pool or absent flow data also ends here, as does UnlockAll, which makes every item
    // count as owned.
    if (unowned.empty()) {
        payCoins(kWheelAllOwnedCoins);
        return payout;
    }
    const InstantiateObject* won =
        unowned[static_cast<size_t>(random.Range(0, static_cast<int>(unowned.size())))];
    payout.kind = WheelPayout::Kind::Item;
    payout.itemType = *kind;
    payout.itemId = won->id;
    payout.itemString = ItemString(*kind, won->id);
    payout.itemName = won->itemName;
    data->unlockItem(payout.itemString);
    return payout;
}

}  // namespace crashlab
