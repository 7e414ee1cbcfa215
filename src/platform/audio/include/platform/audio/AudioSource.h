#pragma once
// Plays clips for a game object: its own clip (Play, with loop, pause and time) and any number of
// overlapping one-shots (PlayOneShot). Sound is flat: every source sits on the listener, whatever
// its object's position.
//
// A new source is silent until told to play (playOnAwake defaults to false). Volume, pitch, mute
// and loop apply at once, to the clip and to the one-shots already playing. Disabling the source,
// deactivating its object or destroying it stops everything it plays; destruction silences it
// before the end of the same frame.
//
// All calls do nothing while there is no audio device (AudioDevice::Current).
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace crashlab {

class AudioClip;
class ComponentRegistry;

class AudioSource final : public Behaviour {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next Play; a clip already playing goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    // Plays the clip from the start, replacing the source's own clip if it was playing. Does
    // nothing with no clip, or while the source is disabled or its object inactive (logged).
    void Play();
    // Plays `clip` once on a voice of its own, alongside everything else this source plays; its
    // loudness is volume × volumeScale. Never loops.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and the one-shots.
    void Stop();
    // Holds the clip and the one-shots where they are, and lets them go on.
    void Pause();
    void UnPause();

    // True while the clip or a one-shot is audible (playing, not paused).
    bool isPlaying() const;
    // Seconds into the source's own clip; 0 when it is not playing or paused.
    float time() const;
    void SetTime(float seconds);

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // 0..1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Speed of playback, 1 = as recorded; the game uses 0.75 in slow motion and 0.1..4 for
    // engines. Any value is kept; the sound library gets max(0, pitch). Not-a-number is ignored.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    // True: the clip starts whenever the source becomes enabled and active.
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // The voices this source holds right now, as the sound library reports them: its own clip
    // first (when it has one), then the one-shots in starting order. For tests and diagnostics.
    std::vector<VoiceReadback> DebugVoices() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Content fields go straight into the members below (see AudioContent.h).
    friend void RegisterAudioComponents(ComponentRegistry& registry);

    struct OneShot {
        VoiceId voice;
        float volumeScale = 1;
    };
    VoiceSettings MainSettings() const;
    VoiceSettings OneShotSettings(float volumeScale) const;
    void ApplyToVoices();
    void ForgetFinishedOneShots(AudioDevice& device);

    std::shared_ptr<const AudioClip> clip_;
    VoiceId main_;
    std::vector<OneShot> oneShots_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = false;
};

}  // namespace crashlab
