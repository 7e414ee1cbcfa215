/*
 * Turns a track name into a clip and keeps one audio source in step with the sound setting. Update
 * calls Apply every frame, and Apply asks Track for the clip until it gets one, so a track still
 * in the making is simply asked for again. The cache is shared by all players and has no lock: the
 * worker gets only its recipe, and Track and FinishMaking must stay on one thread.
 */
#include "ui/MusicPlayer.h"

#include <filesystem>
#include <future>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {
namespace {

using Clip = std::shared_ptr<const AudioClip>;

// A key moves from making to made once its future is collected. A null clip in made is a
// remembered failure, so it is neither tried nor logged again each frame.
struct Tracks {
    std::map<std::string, Clip> made;
    std::map<std::string, std::future<Clip>> making;
};

Tracks& Cache() {
    static Tracks tracks;
    return tracks;
}

// Without player data the sound counts as off.
bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

}  // namespace

Clip MusicPlayer::Track(const std::string& clipName) {
    Tracks& tracks = Cache();
    // Keyed by content folder too, so a track never comes from another folder's files.
    const std::string key = Files::ContentFolder().string() + "|" + clipName;
    if (const auto it = tracks.made.find(key); it != tracks.made.end()) return it->second;
    if (const auto it = tracks.making.find(key); it != tracks.making.end()) {
        // A wait of zero seconds only polls, so the frame is not held up.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return nullptr;
        // A future gives its result once, so the entry is erased and the clip kept in made.
        Clip clip = it->second.get();
        tracks.making.erase(it);
        return tracks.made[key] = clip;
    }
    // Checked before the name becomes part of a file path.
    if (!AudioClips::IsValidName(clipName)) return tracks.made[key] = nullptr;
    const auto file = Files::ContentFolder() / "music" / (clipName + ".json");
    std::error_code ec;
    // With no recipe file the name belongs to AudioClips. The error code overload does not throw;
    // a failed lookup counts as no file.
    if (!std::filesystem::exists(file, ec)) return tracks.made[key] = AudioClips::Get(clipName);
    std::string error;
    auto recipe = LoadMusicRecipe(file, clipName, &error);
    if (!recipe) {
        Log::Error("Audio: " + error);
        return tracks.made[key] = nullptr;
    }
    // The synthesis reads nothing but its recipe, so it may run beside the game.
    tracks.making.emplace(key, std::async(std::launch::async, [r = std::move(*recipe)] {
                              Clip clip = SynthesizeSound(r);
                              clip->samples();  // made here, not when first played
                              return clip;
                          }));
    return nullptr;
}

// Only waits: the finished clips stay in making until Track next asks for them.
void MusicPlayer::FinishMaking() {
    for (auto& [name, future] : Cache().making) future.wait();
}

void MusicPlayer::Awake() {
    if (!source) source = gameObject()->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetVolume(kVolume);
}

void MusicPlayer::Play(const std::string& clipName) {
    if (clipName != clip) {
        clip = clipName;
        // Without this stop the old track would play on while the new one is being made. Asking
        // for the current track again does not restart it.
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
    // loaded_ names the track the source holds. It is set only after SetClip, so a null from Track
    // leads to another try in the next frame.
    if (loaded_ != clip || !s->clip()) {
        Clip made = Track(clip);
        if (!made) return;  // still being made
        s->SetClip(std::move(made));
        loaded_ = clip;
    }
    if (!s->isPlaying()) s->Play();
}

}  // namespace crashlab
