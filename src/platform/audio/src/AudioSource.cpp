/*
 * Plays one main clip and any number of overlapping one-shots through the current audio device,
 * holding just the voice ids the device hands out. `main_` is replaced on each Play, while
 * `oneShots_` grows with each PlayOneShot and keeps the volume scale each shot was started with.
 * Setters store the value first and then push freshly built settings to the held voices through
 * ApplyToVoices. The device is looked up on each call because there may be none. Enabling may
 * start the main clip, and disabling stops everything.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything; a source that never woke may still hold voices.
    if (AudioDevice* device = AudioDevice::Current()) device->StopAllOf(this);
}

// Content writes the members directly, so the volume is kept in range here as well.
VoiceSettings AudioSource::MainSettings() const {
    return VoiceSettings{mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f), pitch_, loop_};
}

// The scale multiplies after the clamp and has no upper limit, so volume 0.8 with scale 1.5 gives
// 1.2. One-shots take the source's pitch but ignore `loop_`.
VoiceSettings AudioSource::OneShotSettings(float volumeScale) const {
    return VoiceSettings{mute_ ? 0.0f : std::clamp(volume_, 0.0f, 1.0f) * volumeScale, pitch_,
                         false};
}

// Called just from PlayOneShot, so ended shots stay listed until the next one starts. Paused shots
// are kept, or UnPause could not resume them.
void AudioSource::ForgetFinishedOneShots(AudioDevice& device) {
    std::erase_if(oneShots_, [&](const OneShot& shot) {
        const VoiceState state = device.State(shot.voice);
        return state == VoiceState::Gone || state == VoiceState::Stopped;
    });
}

void AudioSource::Play() {
    AudioDevice* device = AudioDevice::Current();
    if (!device || !clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + name() + "\": cannot play while disabled or inactive");
        return;
    }
    // The old main voice is stopped before its id is overwritten; afterwards `main_` could no
    // longer reach it. One-shots play on.
    device->Stop(main_);
    main_ = device->Start(clip_, MainSettings(), this, /*oneShot=*/false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    AudioDevice* device = AudioDevice::Current();
    if (!device || !clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on \"" + name() + "\": cannot play while disabled or inactive");
        return;
    }
    ForgetFinishedOneShots(*device);
    // Negative scales become 0 and non-finite ones 1.
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    // The scale is stored without the source volume, so ApplyToVoices can recompute the product
    // when volume or mute changes.
    if (const VoiceId voice = device->Start(clip, OneShotSettings(scale), this, /*oneShot=*/true))
        oneShots_.push_back({voice, scale});
}

void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current()) device->StopAllOf(this);
    // The ids are dropped even without a device, so a later UnPause has nothing to resume.
    main_ = {};
    oneShots_.clear();
}

void AudioSource::Pause() {
    AudioDevice* device = AudioDevice::Current();
    if (!device) return;
    device->Pause(main_);
    for (const OneShot& shot : oneShots_) device->Pause(shot.voice);
}

void AudioSource::UnPause() {
    AudioDevice* device = AudioDevice::Current();
    if (!device) return;
    device->Resume(main_);
    for (const OneShot& shot : oneShots_) device->Resume(shot.voice);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = AudioDevice::Current();
    if (!device) return false;
    // The main voice is checked first; a playing one-shot is enough to make the source count as
    // playing.
    if (device->State(main_) == VoiceState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& shot) {
        return device->State(shot.voice) == VoiceState::Playing;
    });
}

// Follows the main voice; one-shots have no say in it, and SetTime does not move them.
float AudioSource::time() const {
    const AudioDevice* device = AudioDevice::Current();
    return device ? device->Offset(main_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioDevice* device = AudioDevice::Current()) device->SetOffset(main_, seconds);
}

void AudioSource::ApplyToVoices() {
    AudioDevice* device = AudioDevice::Current();
    if (!device) return;
    device->Apply(main_, MainSettings());
    for (const OneShot& shot : oneShots_)
        device->Apply(shot.voice, OneShotSettings(shot.volumeScale));
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplyToVoices();
}

void AudioSource::SetVolume(float volume) {
    // NaN or infinity leaves the old volume in place.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : volume_;
    ApplyToVoices();
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) return;
    pitch_ = pitch;
    ApplyToVoices();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyToVoices();
}

std::vector<VoiceReadback> AudioSource::DebugVoices() const {
    std::vector<VoiceReadback> out;
    const AudioDevice* device = AudioDevice::Current();
    if (!device) return out;
    if (auto r = device->Readback(main_)) out.push_back(*r);
    for (const OneShot& shot : oneShots_)
        if (auto r = device->Readback(shot.voice)) out.push_back(*r);
    return out;
}

void AudioSource::OnEnable() {
    // Runs on every enable, so a source that is disabled and enabled again starts its clip from a
    // new voice.
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace crashlab
