#pragma once
// The sound output of one engine and the pool of voices that AudioSources play on.
//
// The program makes one AudioDevice after its Engine and drops it before the engine; while it
// lives it is the current device (AudioDevice::Current) and hooks itself into the engine's frame
// loop. Sources find it through Current, so game code never passes it around.
//
// Which output:
//   Speakers  the system's default sound device (or a named one). When it cannot be opened (no
//             sound hardware, no sound server) the device says so once with a warning and goes
//             on with the silent output.
//   Silent    no sound. Playback still runs: the sound library mixes in the frame loop, by as
//             much time as the engine's clock advanced (real frame time, not scaled game time).
//             Tests and headless runs use it, so clips end after the same frames on every run.
// When even the silent output cannot be made, kind() is None and every call does nothing: the game
// never stops for sound.
//
// Voices: every playing sound (a source's clip or one of its one-shots) holds one voice. There are
// at most maxVoices; when all are busy, a new sound takes the voice of the oldest one-shot. When
// every busy voice is a source's own clip, the new sound is dropped (logged once).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace crashlab {

class AudioClip;
class Component;

enum class AudioOutput { Speakers, Silent };
enum class AudioDeviceKind { Speakers, Silent, None };

struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::Speakers;
    std::string deviceName;        // Speakers: empty for the system's default
    bool fallbackToSilent = true;  // Speakers that fail to open: go on silently, or go without
    int maxVoices = 64;            // 1..256
    int silentSampleRate = 48000;  // the silent output's mixing rate
};

// One voice, as a source knows it. A voice that was stolen or reused reads as gone.
struct VoiceId {
    uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
    bool operator==(const VoiceId&) const = default;
};

enum class VoiceState { Gone, Playing, Paused, Stopped };

struct VoiceSettings {
    float gain = 1;   // >= 0
    float pitch = 1;  // >= 0; the speed factor of playback
    bool loop = false;
};

// What the sound library holds for a voice, read back from it (tests and diagnostics).
struct VoiceReadback {
    VoiceState state = VoiceState::Gone;
    float gain = 0;
    float pitch = 0;
    bool looping = false;
    bool listenerRelative = false;
    float offsetSeconds = 0;
    bool oneShot = false;
    std::string clipName;
};

class AudioDevice final : public EngineSystem {
  public:
    explicit AudioDevice(Engine& engine, AudioDeviceOptions options = {});
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The newest living device, or null.
    static AudioDevice* Current();

    AudioDeviceKind kind() const;
    bool available() const { return kind() != AudioDeviceKind::None; }
    // The sound library's name for the output ("" when None).
    const std::string& outputName() const;

    // Master volume 0..1 and mute, applied to every voice at once.
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetMuted(bool muted);
    bool muted() const;

    // Holds all output (minimised window, application pause) and resumes it where it was.
    void SetPaused(bool paused);
    bool paused() const;

    // ---- voices (AudioSource's side) ---------------------------------------------------------
    // Starts `clip` on a free voice for `owner`. An empty id when the device is off, the clip is
    // null or no voice can be had.
    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                  Component* owner, bool oneShot);
    void Apply(VoiceId voice, const VoiceSettings& settings);
    VoiceState State(VoiceId voice) const;
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void Stop(VoiceId voice);
    float Offset(VoiceId voice) const;  // seconds into the clip
    void SetOffset(VoiceId voice, float seconds);
    void StopAllOf(const Component* owner);
    std::optional<VoiceReadback> Readback(VoiceId voice) const;

    int maxVoices() const;
    int busyVoices() const;  // playing or paused

    // Silent output: the largest sample value mixed during the last frame (0 otherwise).
    float lastFramePeak() const;

    // EngineSystem: stops the voices of destroyed sources and, on the silent output, mixes the
    // frame's time.
    void EndOfFrame() override;

  private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    AudioDevice* previous_ = nullptr;
};

}  // namespace crashlab
