#include "progression/StatsManager.h"

#include "platform/core/Numbers.h"
#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"

namespace crashlab {

int32_t StatsManager::Get(std::string_view key) {
    return SettingsStore::Shared().GetInt(key, 0);
}

void StatsManager::Set(std::string_view key, int32_t value) {
    SettingsStore::Shared().SetInt(key, value);
}

void StatsManager::Add(std::string_view key, int32_t amount) {
    Set(key, SatAdd(Get(key), amount));
}

void StatsManager::Raise(std::string_view key, int32_t value) {
    if (value > Get(key)) Set(key, value);
}

void StatsManager::CheckBestScore(int32_t score) {
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow || flow->currentPlayMode != PlayMode::Normal) return;
    Raise(k_STAT_bestScore, score);
}

}  // namespace crashlab
