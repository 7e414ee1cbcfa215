/*
 * Copies the player's coins, achievement amounts, unlock percentages and owned items out of the
 * live progression objects, and works out the difference between two such copies. Compare is
 * called on the earlier snapshot with the later one as its argument. Entries are matched by id or
 * name, not by position, and only the later snapshot's entries are walked, so one that has
 * disappeared since is not reported.
 */
#include "gameplay/RunEconomy.h"

#include <algorithm>

#include "platform/storage/Settings.h"
#include "progression/GameAchievement.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"

namespace crashlab {

RunEconomySnapshot RunEconomySnapshot::Take() {
    RunEconomySnapshot s;
    // Without player data the coins stay 0 and the owned list stays empty; the snapshot can still
    // be compared.
    if (const PlayerPersistentData* data = PlayerPersistentData::gInstance()) {
        s.coins_ = data->Coin();
        s.owned_ = data->listShopItemOwned();
    }
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return s;
    for (const auto& achievement : flow->achievementPool)
        if (achievement)
            s.achievements_.emplace_back(achievement->achieID, achievement->CurrentPlayingAmount());
    SettingsStore& store = SettingsStore::Shared();
    for (SHOP_TYPE type : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE})
        for (const Ref<InstantiateObject>& item : flow->PoolOf(type))
            if (item) {
                // The same string builds the settings key and is the name Compare matches on.
                const std::string name = ItemString(type, item->id);
                s.percents_.emplace_back(
                    name, store.GetFloat(UnlockShopItemManager::PercentKey(name), 0));
            }
    return s;
}

RunEconomy RunEconomySnapshot::Compare(const RunEconomySnapshot& later) const {
    RunEconomy e;
    e.coinsBefore = coins_;
    e.coinsAfter = later.coins_;
    for (const auto& [id, after] : later.achievements_) {
        const auto was = std::find_if(achievements_.begin(), achievements_.end(),
                                      [id = id](const auto& a) { return a.first == id; });
        // An achievement absent from the earlier snapshot counts from 0, so absent then and 5 now
        // gives before 0, after 5.
        const int64_t before = was == achievements_.end() ? 0 : was->second;
        if (after != before)
            e.achievements.push_back({id, GameAchievement::TextKey(id), before, after});
    }
    for (const auto& [item, after] : later.percents_) {
        const auto was = std::find_if(percents_.begin(), percents_.end(),
                                      [&item = item](const auto& p) { return p.first == item; });
        const float before = was == percents_.end() ? 0 : was->second;
        if (after != before) e.unlockProgress.push_back({item, before, after});
    }
    // The second search keeps an item that is listed twice among the owned ones from being
    // reported twice.
    for (const std::string& item : later.owned_)
        if (std::find(owned_.begin(), owned_.end(), item) == owned_.end() &&
            std::find(e.itemsUnlocked.begin(), e.itemsUnlocked.end(), item) ==
                e.itemsUnlocked.end())
            e.itemsUnlocked.push_back(item);
    return e;
}

}  // namespace crashlab
