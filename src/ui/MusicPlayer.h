#pragma once
// Plays one looping music track while the stored "Sound" setting is on and stops it while it is
// off. The setting is read every frame (the store keeps values in memory), so the switch acts at
// once from wherever it is flipped.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class AudioSource;

class MusicPlayer : public Behaviour {
  public:
    static constexpr float kVolume = 0.45f;

    Ref<AudioSource> source;  // made on this object when none is given
    std::string clip;         // the track's clip name; empty plays nothing

    // Changes the track (restarting it when it differs) and applies the setting.
    void Play(const std::string& clipName);
    // Starts or stops the source to match the setting.
    void Apply();
    bool playing() const;

    void Awake() override;
    void Update() override { Apply(); }

  private:
    std::string loaded_;
};

}  // namespace crashlab
