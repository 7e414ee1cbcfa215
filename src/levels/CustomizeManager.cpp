#include "levels/CustomizeManager.h"

#include "platform/storage/Settings.h"

namespace crashlab {

const crashlab::GroundColor* CustomizeManager::GroundColor() {
    const int32_t index = SettingsStore::Shared().GetInt(kGroundColorKey, 0);
    if (index < 0 || static_cast<size_t>(index) >= groundColors_.size()) return nullptr;
    return &groundColors_[static_cast<size_t>(index)];
}

void CustomizeManager::GroundColor(const crashlab::GroundColor& sample) {
    SettingsStore::Shared().SetInt(kGroundColorKey, sample.id);
    onChangeGroundColor();
}

void CustomizeManager::BackgroundMusic(int32_t id) {
    SettingsStore::Shared().SetInt("BackgroundMusic", id);
    onBgMusicChange(id);
}

void CustomizeManager::SetGroundColorSamples(std::vector<crashlab::GroundColor> samples) {
    groundColors_ = std::move(samples);
}

const std::vector<crashlab::GroundColor>& CustomizeManager::GroundColorSamples() {
    return groundColors_;
}

}  // namespace crashlab
