/*
 * Lets content files refer to audio clips by name and exposes the audio source's settings as named
 * fields. Reading goes through the AudioClips cache, and writing stores just the clip's name.
 */
#include "platform/audio/AudioContent.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

bool ContentValue<std::shared_ptr<const AudioClip>>::Read(const ContentJson& json,
                                                          std::shared_ptr<const AudioClip>& out,
                                                          ContentReader& reader) {
    // Null and the empty string both mean no clip, which is valid.
    if (json.is_null() || (json.is_string() && json.get<std::string>().empty())) {
        out = nullptr;
        return true;
    }
    if (!json.is_string()) return reader.Expected("a clip name", json);
    std::string error;
    // Find hands back the remembered error for a name that failed earlier, so each field using it
    // fails with the reason.
    out = AudioClips::Find(json.get<std::string>(), &error);
    return out || reader.Fail(error);
}

ContentJson ContentValue<std::shared_ptr<const AudioClip>>::Write(
    const std::shared_ptr<const AudioClip>& value, const ContentWriter&) {
    return value ? ContentJson(value->name()) : ContentJson(nullptr);
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("loop", &AudioSource::loop_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_);
}

}  // namespace crashlab
