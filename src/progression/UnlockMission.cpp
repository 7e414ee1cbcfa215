#include "progression/UnlockMission.h"

#include "platform/core/Numbers.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {

std::string UnlockMission::MissionKey() const {
    return "UnlockMission:" + std::string(ShopTypeName(unlockType)) + ":" +
           std::to_string(unlockSID);
}

std::string UnlockMission::RewardItemString() const {
    return ItemString(unlockType, unlockSID);
}

int32_t UnlockMission::StoredCount() const {
    return SettingsStore::Shared().GetInt(MissionKey(), 0);
}

bool UnlockMission::hasItemUnlocked() const {
    if (unlockType == SHOP_TYPE::COIN) return false;
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->hasShopItem(RewardItemString(), unlockSID);
}

bool UnlockMission::doneMission() const {
    return StoredCount() >= requireTime;
}

void UnlockMission::AddUnlock(int64_t scoreAmount, bool hasVehicle) {
    const bool qualifies =
        (missionType == MissionType::Score && amount < scoreAmount) ||
        (missionType == MissionType::ScoreWithVehicle && amount < scoreAmount && hasVehicle);
    if (qualifies) Unlock();
}

void UnlockMission::Unlock() {
    const int32_t count = SatAdd(StoredCount(), int32_t{1});
    SettingsStore::Shared().SetInt(MissionKey(), count);
    if (count < requireTime) return;
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
        data->unlockItem(RewardItemString());
    OnCompleteUnlockMission.Invoke(unlockType, unlockSID);
}

std::string UnlockMission::ToString() const {
    const char* key = nullptr;
    if (missionType == MissionType::ScoreWithVehicle)
        key = "unlockmissionscorewithvehicle";
    else if (missionType == MissionType::Score)
        key = "unlockmissionscore";
    else
        return "No Data";
    const std::string pattern = GameFlowData::SelectedText(key);
    return Format(pattern, amount, requireTime) + Format(" ({0}/{1})", StoredCount(), requireTime);
}

}  // namespace crashlab
