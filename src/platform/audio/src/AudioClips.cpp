#include "platform/audio/AudioClips.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

namespace fs = std::filesystem;

// Keyed by content folder and name, so pointing the game at another content folder never hands
// out a clip from the old one. An entry without a clip remembers a failure.
using CacheKey = std::pair<std::string, std::string>;
struct CacheEntry {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
};
std::map<CacheKey, CacheEntry>& Cache() {
    static std::map<CacheKey, CacheEntry> cache;
    return cache;
}

// The entry for `name`, loading it when new (`fresh` says so).
const CacheEntry& Lookup(std::string_view name, bool& fresh) {
    CacheKey key{Files::ContentFolder().string(), std::string(name)};
    auto& cache = Cache();
    fresh = false;
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    fresh = true;
    CacheEntry entry;
    entry.clip = AudioClips::Load(name, &entry.error);
    return cache.emplace(std::move(key), std::move(entry)).first->second;
}

fs::path SoundsFolder() {
    return Files::ContentFolder() / "sounds";
}

}  // namespace

bool AudioClips::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::shared_ptr<const AudioClip> AudioClips::Load(std::string_view name, std::string* error) {
    // The name becomes part of a path; only plain names may, so it can never leave the folder.
    if (!IsValidName(name)) {
        if (error) *error = "\"" + std::string(name) + "\" is not a clip name";
        return nullptr;
    }
    const fs::path folder = SoundsFolder();
    const fs::path wav = folder / (std::string(name) + ".wav");
    const fs::path recipeFile = folder / (std::string(name) + ".json");
    const fs::path musicFile = Files::ContentFolder() / "music" / (std::string(name) + ".json");
    std::error_code ec;
    if (fs::exists(wav, ec)) return AudioClip::LoadWav(wav, std::string(name), error);
    if (!fs::exists(recipeFile, ec) && fs::exists(musicFile, ec)) {
        // A music track: its notes are checked now, the track is made when first played.
        auto track = LoadMusicRecipe(musicFile, name, error);
        if (!track) return nullptr;
        return AudioClip::Deferred(std::string(name),
                                   [track = std::move(*track)] { return SynthesizeSound(track); });
    }
    if (!fs::exists(recipeFile, ec)) {
        if (error)
            *error = "no sound \"" + std::string(name) + "\": neither " + wav.string() + ", " +
                     recipeFile.string() + " nor " + musicFile.string() + " exists";
        return nullptr;
    }
    // The recipe is read and checked now, so a mistake in it is reported at load; the sound is
    // made when it is first played.
    auto recipe = LoadSoundRecipe(recipeFile, name, error);
    if (!recipe) return nullptr;
    return AudioClip::Deferred(std::string(name),
                               [recipe = std::move(*recipe)] { return SynthesizeSound(recipe); });
}

std::shared_ptr<const AudioClip> AudioClips::Get(std::string_view name) {
    bool fresh = false;
    const CacheEntry& entry = Lookup(name, fresh);
    if (!entry.clip && fresh) Log::Error("Audio: " + entry.error);
    return entry.clip;
}

std::shared_ptr<const AudioClip> AudioClips::Find(std::string_view name, std::string* error) {
    bool fresh = false;
    const CacheEntry& entry = Lookup(name, fresh);
    if (!entry.clip && error) *error = entry.error;
    return entry.clip;
}

void AudioClips::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    CacheKey key{Files::ContentFolder().string(), clip->name()};
    Cache()[std::move(key)] = CacheEntry{std::move(clip), {}};
}

void AudioClips::Clear() {
    Cache().clear();
}

}  // namespace crashlab
