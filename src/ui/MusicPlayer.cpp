#include "ui/MusicPlayer.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {
namespace {

bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

}  // namespace

void MusicPlayer::Awake() {
    if (!source) source = gameObject()->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetVolume(kVolume);
}

void MusicPlayer::Play(const std::string& clipName) {
    if (clipName != clip) {
        clip = clipName;
        if (source) source->Stop();
    }
    Apply();
}

bool MusicPlayer::playing() const {
    return source && source->isPlaying();
}

void MusicPlayer::Apply() {
    AudioSource* s = source.get();
    if (!s || !isActiveAndEnabled()) return;
    if (!SoundOn() || clip.empty()) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    if (loaded_ != clip || !s->clip()) {
        s->SetClip(AudioClips::Get(clip));
        loaded_ = clip;
    }
    if (s->clip() && !s->isPlaying()) s->Play();
}

}  // namespace crashlab
