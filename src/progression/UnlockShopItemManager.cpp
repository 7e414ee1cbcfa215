#include "progression/UnlockShopItemManager.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {
namespace {

// A damaged store can hold NaN or an infinity; neither may reach a percentage.
float Sane(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

std::string UnlockShopItemManager::PercentKey(std::string_view itemString) {
    return "UnlockPercent" + std::string(itemString);
}

std::string UnlockShopItemManager::LastPercentKey(std::string_view itemString) {
    return "LastUnlockPercent" + std::string(itemString);
}

float UnlockShopItemManager::GetUnlockPercent(std::string_view itemName) {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (data && data->hasShopItem(itemName, 0)) return 100;
    const float stored = Sane(SettingsStore::Shared().GetFloat(PercentKey(itemName), 0));
    return Clamp(std::trunc(stored), 0.0f, 100.0f);
}

float UnlockShopItemManager::GetUnlockPercent(const UnlockableByPlayShopItem& item) {
    return GetUnlockPercent(item.ToString());
}

void UnlockShopItemManager::AddUnlockItem(const UnlockableByPlayShopItem& item, float percent) {
    const std::string name = item.ToString();
    Log::Info("Add item unlock: " + name + ": " + Format("{0}", percent) + "%");
    SettingsStore::Shared().SetFloat(PercentKey(name), GetUnlockPercent(item) + Sane(percent));
}

float UnlockShopItemManager::GetUnlockPercentPerSimulate(const UnlockableByPlayShopItem& item) {
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) return 0;
    const InstantiateObject* prefab = item.type == UnlockableByPlayShopItemType::VEHICLE
                                          ? flow->GetVehiclePrefab(item.id)
                                          : flow->GetDollPrefab(item.id);
    if (!prefab || prefab->playTime <= 0) return 0;
    return 100.0f / static_cast<float>(prefab->playTime);
}

void UnlockShopItemManager::AddUnlockItem(const UnlockableByPlayShopItem& item, float minMultiply,
                                          float maxmultiply) {
    const float r = Random::Range(minMultiply, maxmultiply);
    AddUnlockItem(item, r * GetUnlockPercentPerSimulate(item));
}

bool UnlockShopItemManager::CanUnlockItem(const UnlockableByPlayShopItem& item) {
    return GetUnlockPercent(item) >= 100;
}

float UnlockShopItemManager::GetLastUnlockPercent(const UnlockableByPlayShopItem& item) {
    const float stored = Sane(SettingsStore::Shared().GetFloat(LastPercentKey(item.ToString()), 0));
    return Clamp(stored, 0.0f, 100.0f);
}

void UnlockShopItemManager::SetLastUnlockPercent(const UnlockableByPlayShopItem& item) {
    SettingsStore::Shared().SetFloat(LastPercentKey(item.ToString()), GetUnlockPercent(item));
}

}  // namespace crashlab
