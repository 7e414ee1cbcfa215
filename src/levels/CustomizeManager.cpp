#include "levels/CustomizeManager.h"

#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"

namespace crashlab {
namespace {

template <class Sample>
const Sample* Stored(const char* key, const std::vector<Sample>& samples) {
    const int32_t index = SettingsStore::Shared().GetInt(key, 0);
    if (index < 0 || static_cast<size_t>(index) >= samples.size()) return nullptr;
    return &samples[static_cast<size_t>(index)];
}

}  // namespace

const CustomizeSamples& CustomizeManager::Samples() {
    static const CustomizeSamples none;
    if (samples_) return *samples_;
    if (const GameFlowData* flow = GameFlowData::Instance()) return flow->customizeSamples;
    return none;
}

void CustomizeManager::SetSamples(std::optional<CustomizeSamples> samples) {
    samples_ = std::move(samples);
}

void CustomizeManager::SetGroundColorSamples(std::vector<crashlab::GroundColor> samples) {
    if (samples.empty()) {
        samples_.reset();
        return;
    }
    if (!samples_) samples_.emplace();
    samples_->grounds = std::move(samples);
}

const std::vector<crashlab::GroundColor>& CustomizeManager::GroundColorSamples() {
    return Samples().grounds;
}

const crashlab::BackgroundColor* CustomizeManager::BackgroundColor() {
    return Stored(kBackgroundKey, Samples().backgrounds);
}

const crashlab::GroundColor* CustomizeManager::GroundColor() {
    return Stored(kGroundColorKey, Samples().grounds);
}

const crashlab::Element* CustomizeManager::Element() {
    return Stored(kElementKey, Samples().elements);
}

const crashlab::BackgroundMusic* CustomizeManager::BackgroundMusic() {
    return Stored(kBackgroundMusicKey, Samples().music);
}

void CustomizeManager::BackgroundColor(const crashlab::BackgroundColor& sample) {
    SettingsStore::Shared().SetInt(kBackgroundKey, sample.id);
    onChangeBackgroundColor();
}

void CustomizeManager::GroundColor(const crashlab::GroundColor& sample) {
    SettingsStore::Shared().SetInt(kGroundColorKey, sample.id);
    onChangeGroundColor();
}

void CustomizeManager::Element(const crashlab::Element& sample) {
    SettingsStore::Shared().SetInt(kElementKey, sample.id);
}

void CustomizeManager::BackgroundMusic(const crashlab::BackgroundMusic& sample) {
    BackgroundMusic(sample.id);
}

void CustomizeManager::BackgroundMusic(int32_t id) {
    SettingsStore::Shared().SetInt(kBackgroundMusicKey, id);
    onBgMusicChange(id);
}

}  // namespace crashlab
