#pragma once
// AudioSource in object templates, e.g. a saw blade's whirr:
//
//   {"type": "AudioSource", "clip": "SawActive", "loop": true, "volume": 0.6, "pitch": 1,
//    "mute": false, "playOnAwake": false}
//
// A clip is named as AudioClips knows it ("" or null for none). A name that is not a clip, or a
// clip whose file is missing or broken, is an error of the template, found when it is loaded.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/content/ContentValue.h"

namespace crashlab {

class ComponentRegistry;

template <>
struct ContentValue<std::shared_ptr<const AudioClip>>
    : PlainContentValue<std::shared_ptr<const AudioClip>> {
    static bool Read(const ContentJson& json, std::shared_ptr<const AudioClip>& out,
                     ContentReader& reader);
    static ContentJson Write(const std::shared_ptr<const AudioClip>& value, const ContentWriter&);
};

// Registers AudioSource and its content fields; the program calls it once at start-up.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace crashlab
