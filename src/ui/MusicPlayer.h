#pragma once
// Plays one looping music track while the stored "Sound" setting is on and stops it while it is
// off. The setting is read every frame (the store keeps values in memory), so the switch acts at
// once from wherever it is flipped.
//
// A track of notes (content/music) takes a tenth of a second or more to synthesise, so it is made
// on a worker thread the first time it is asked for and starts playing in the first frame after
// it is ready; made tracks are kept for the rest of the run of the program. Other clip names are
// taken from AudioClips.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class AudioClip;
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

    // The track's clip when it is made; otherwise starts making it (once) and gives null.
    static std::shared_ptr<const AudioClip> Track(const std::string& clipName);
    // Waits until every track asked for is made (tests, and the program's end).
    static void FinishMaking();

    void Awake() override;
    void Update() override { Apply(); }

  private:
    std::string loaded_;
};

}  // namespace crashlab
