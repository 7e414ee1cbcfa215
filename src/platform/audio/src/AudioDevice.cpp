#include "platform/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace crashlab {
namespace {

AudioDevice* g_current = nullptr;
// Voice ids never repeat in a run, so an id kept from a closed device matches nothing later.
uint64_t g_nextVoiceSerial = 1;

constexpr int kVoiceLimit = 256;         // the sound library's own source limit per context
constexpr double kMaxMixPerFrame = 1.0;  // seconds; a long stall does not mix for ages
constexpr int kMixChunkFrames = 1024;
constexpr uint64_t kSweepEveryFrames = 60;  // release finished voices' clips about once a second
constexpr float kMaxVoiceGain = 16;         // one-shots may be louder than their source's volume

float SafeGain(float gain) {
    return std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}
// The library takes any pitch >= 0 (0 holds playback where it is) and refuses the rest.
float SafePitch(float pitch) {
    return std::isnan(pitch) ? 1.0f : std::max(0.0f, pitch);
}

// Looking for a sound device on a machine without one makes the sound libraries complain on
// stderr: ALSA prints about ten lines of configuration errors for a missing card, and OpenAL
// Soft one more of its own. The game says it in one line of its own, so both are kept quiet
// while the device is looked for. OpenAL Soft reads its log level once, at its first use, so
// that is set before any call into it; a level the user set in the environment is kept.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibraryLog() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

class QuietAlsaProbe {
  public:
    QuietAlsaProbe() { snd_lib_error_set_handler(&IgnoreAlsaError); }
    ~QuietAlsaProbe() { snd_lib_error_set_handler(nullptr); }  // ALSA's own handler again
    QuietAlsaProbe(const QuietAlsaProbe&) = delete;
    QuietAlsaProbe& operator=(const QuietAlsaProbe&) = delete;
};

std::string AlcErrorText(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    if (code == ALC_NO_ERROR) return "unknown reason";
    const ALCchar* text = alcGetString(device, code);
    return text ? text : "unknown reason";
}

struct Voice {
    ALuint source = 0;
    uint64_t serial = 0;  // 0 while free
    const Component* owner = nullptr;
    Ref<Component> ownerAlive;
    std::shared_ptr<const AudioClip> clip;
    bool oneShot = false;
    uint64_t startOrder = 0;
};

struct ClipBuffer {
    ALuint buffer = 0;
    std::weak_ptr<const AudioClip> clip;
};

}  // namespace

struct AudioDevice::Impl {
    AudioDeviceOptions options;
    AudioDeviceKind kind = AudioDeviceKind::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The silent output makes its mixing context when the first voice starts: making one costs
    // milliseconds, and most silent runs (headless runs, tools) never play a sound.
    bool contextDeferred = false;
    std::string outputName;
    bool floatBuffers = false;
    float masterVolume = 1;
    bool muted = false;
    bool paused = false;
    std::vector<Voice> voices;
    std::unordered_map<uint64_t, ClipBuffer> buffers;  // by clip id
    std::vector<uint64_t> failedClips;                 // clips the library refused, logged once
    uint64_t nextStartOrder = 1;
    bool warnedFull = false;
    uint64_t frameCounter = 0;
    double mixCarry = 0;  // fraction of a sample frame left over from the last frame
    std::vector<float> mixBuffer;
    float lastPeak = 0;

    bool MakeCurrent() const {
        if (!context) return false;
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
        return true;
    }

    bool OpenSpeakers(std::string* reason) {
        const char* name = options.deviceName.empty() ? nullptr : options.deviceName.c_str();
        {
            QuietAlsaProbe quiet;
            device = alcOpenDevice(name);
        }
        if (!device) {
            *reason = options.deviceName.empty()
                          ? "the default sound device cannot be opened"
                          : "the sound device \"" + options.deviceName + "\" cannot be opened";
            return false;
        }
        context = alcCreateContext(device, nullptr);
        if (!context) {
            *reason = "the sound device refused a mixing context (" + AlcErrorText(device) + ")";
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        const ALCchar* deviceNames = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
        if (!deviceNames) deviceNames = alcGetString(device, ALC_DEVICE_SPECIFIER);
        outputName = deviceNames ? deviceNames : "";
        return true;
    }

    // A loopback device: the library mixes only when asked, into our buffer, which is thrown
    // away. This needs no backend at all, so it works where the library's own silent driver
    // cannot be chosen any more (the driver list is read once, at the library's first use).
    bool OpenSilent(std::string* reason) {
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device) {
            *reason = "no silent sound device could be made";
            return false;
        }
        const ALCint rate = options.silentSampleRate;
        if (!alcIsRenderFormatSupportedSOFT(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            *reason = "the silent sound device cannot mix at " + std::to_string(rate) + " Hz";
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        outputName = "silent";
        contextDeferred = true;
        return true;
    }

    // The silent output's mixing context, made now if it was put off. False when the library
    // refuses it; the device is then off, with one warning.
    bool EnsureContext() {
        if (!contextDeferred) return context != nullptr;
        contextDeferred = false;
        const ALCint rate = options.silentSampleRate;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     rate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        context = alcCreateContext(device, attributes);
        if (!context) {
            Log::Warning("Audio: the silent sound device refused a mixing context (" +
                         AlcErrorText(device) + "); sound is off");
            alcCloseDevice(device);
            device = nullptr;
            kind = AudioDeviceKind::None;
            outputName.clear();
            return false;
        }
        SetUpContext();
        return true;
    }

    void SetUpContext() {
        if (!context) return;
        alcMakeContextCurrent(context);
        // Side view, no 3D sound: every voice sits on the listener, nothing fades with distance.
        alDistanceModel(AL_NONE);
        floatBuffers = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        ApplyListenerGain();
    }

    void ApplyListenerGain() {
        if (MakeCurrent()) alListenerf(AL_GAIN, muted ? 0.0f : masterVolume);
    }

    Voice* Find(VoiceId id) {
        if (!id) return nullptr;
        for (Voice& v : voices)
            if (v.serial == id.serial) return &v;
        return nullptr;
    }
    const Voice* Find(VoiceId id) const { return const_cast<Impl*>(this)->Find(id); }

    static ALint SourceState(const Voice& v) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }
    static bool IsBusy(const Voice& v) {
        if (v.serial == 0) return false;
        const ALint state = SourceState(v);
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    void Release(Voice& v) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.serial = 0;
        v.owner = nullptr;
        v.ownerAlive.reset();
        v.clip.reset();
    }

    Voice* FreeVoice() {
        for (Voice& v : voices)
            if (!IsBusy(v)) return &v;
        if (static_cast<int>(voices.size()) >= options.maxVoices) return nullptr;
        Voice v;
        alGetError();
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
        alSourcef(v.source, AL_MAX_GAIN, kMaxVoiceGain);
        voices.push_back(std::move(v));
        return &voices.back();
    }

    Voice* StealOldestOneShot() {
        Voice* oldest = nullptr;
        for (Voice& v : voices)
            if (v.oneShot && IsBusy(v) && (!oldest || v.startOrder < oldest->startOrder))
                oldest = &v;
        if (oldest) Release(*oldest);
        return oldest;
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (const auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.buffer;
        if (std::find(failedClips.begin(), failedClips.end(), clip->id()) != failedClips.end())
            return 0;
        const bool stereo = clip->channels() == 2;
        ALenum format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        const void* data = clip->int16Samples().data();
        size_t bytes = clip->int16Samples().size_bytes();
        std::vector<int16_t> converted;
        if (clip->format() == AudioClip::Format::Float32) {
            if (floatBuffers) {
                format = stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
                data = clip->floatSamples().data();
                bytes = clip->floatSamples().size_bytes();
            } else {
                converted.reserve(clip->floatSamples().size());
                for (float s : clip->floatSamples())
                    converted.push_back(
                        static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
                data = converted.data();
                bytes = converted.size() * sizeof(int16_t);
            }
        }
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() == AL_NO_ERROR) {
            alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), clip->frequency());
            if (alGetError() == AL_NO_ERROR) {
                buffers[clip->id()] = ClipBuffer{buffer, clip};
                return buffer;
            }
            alDeleteBuffers(1, &buffer);
        }
        failedClips.push_back(clip->id());
        Log::Error("Audio: the sound library refused the clip \"" + clip->name() + "\"");
        return 0;
    }

    void ApplySettings(const Voice& v, const VoiceSettings& s) {
        alSourcef(v.source, AL_GAIN, std::min(SafeGain(s.gain), kMaxVoiceGain));
        alSourcef(v.source, AL_PITCH, SafePitch(s.pitch));
        alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    }

    // Finished voices let go of their clips, and buffers of clips nobody holds any more go.
    void Sweep() {
        for (Voice& v : voices)
            if (v.serial != 0 && !IsBusy(v)) Release(v);
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    void MixSilently(double seconds) {
        lastPeak = 0;
        const double rate = options.silentSampleRate;
        double wanted = std::min(seconds, kMaxMixPerFrame) * rate + mixCarry;
        const auto frames = static_cast<int64_t>(std::floor(wanted));
        mixCarry = wanted - static_cast<double>(frames);
        mixBuffer.resize(static_cast<size_t>(kMixChunkFrames) * 2);
        for (int64_t done = 0; done < frames;) {
            const int chunk = static_cast<int>(std::min<int64_t>(kMixChunkFrames, frames - done));
            alcRenderSamplesSOFT(device, mixBuffer.data(), chunk);
            for (int i = 0; i < chunk * 2; ++i)
                lastPeak = std::max(lastPeak, std::fabs(mixBuffer[static_cast<size_t>(i)]));
            done += chunk;
        }
    }

    void Close() {
        if (MakeCurrent()) {
            for (Voice& v : voices) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
            for (auto& [id, entry] : buffers) alDeleteBuffers(1, &entry.buffer);
        }
        voices.clear();
        buffers.clear();
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
            context = nullptr;
        }
        if (device) {
            alcCloseDevice(device);
            device = nullptr;
        }
        kind = AudioDeviceKind::None;
    }
};

AudioDevice::AudioDevice(Engine& engine, AudioDeviceOptions options)
    : engine_(engine), impl_(std::make_unique<Impl>()) {
    options.maxVoices = std::clamp(options.maxVoices, 1, kVoiceLimit);
    impl_->options = std::move(options);
    Impl& s = *impl_;
    QuietSoundLibraryLog();

    std::string reason;
    bool open = false;
    // The silent output mixes into memory and needs none of the library's output back-ends, which
    // it would otherwise all try at its first use in the process (PulseAudio's connects to the
    // sound server). Unless the user chose back-ends, only the null one is brought up.
    if (s.options.output == AudioOutput::Silent) setenv("ALSOFT_DRIVERS", "null", 0);
    if (s.options.output == AudioOutput::Speakers) {
        open = s.OpenSpeakers(&reason);
        if (open) s.kind = AudioDeviceKind::Speakers;
    }
    if (!open && (s.options.output == AudioOutput::Silent || s.options.fallbackToSilent)) {
        std::string silentReason;
        open = s.OpenSilent(&silentReason);
        if (open) {
            s.kind = AudioDeviceKind::Silent;
            if (s.options.output == AudioOutput::Speakers)
                Log::Warning("Audio: " + reason + "; the game plays without sound");
        } else {
            reason = reason.empty() ? silentReason : reason + ", and " + silentReason;
        }
    }
    if (open) {
        s.SetUpContext();
        if (s.kind == AudioDeviceKind::Speakers) Log::Info("Audio: playing on " + s.outputName);
    } else {
        Log::Warning("Audio: " + reason + "; sound is off");
    }

    previous_ = g_current;
    g_current = this;
    engine_.AddSystem(this);
}

AudioDevice::~AudioDevice() {
    engine_.RemoveSystem(this);
    impl_->Close();
    if (g_current == this) g_current = previous_;
    // Hand the library back to the device that was current before this one.
    if (g_current && g_current->impl_->context) alcMakeContextCurrent(g_current->impl_->context);
}

AudioDevice* AudioDevice::Current() {
    return g_current;
}

AudioDeviceKind AudioDevice::kind() const {
    return impl_->kind;
}
const std::string& AudioDevice::outputName() const {
    return impl_->outputName;
}

void AudioDevice::SetMasterVolume(float volume) {
    impl_->masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    impl_->ApplyListenerGain();
}
float AudioDevice::masterVolume() const {
    return impl_->masterVolume;
}

void AudioDevice::SetMuted(bool muted) {
    impl_->muted = muted;
    impl_->ApplyListenerGain();
}
bool AudioDevice::muted() const {
    return impl_->muted;
}

void AudioDevice::SetPaused(bool paused) {
    Impl& s = *impl_;
    if (s.paused == paused) return;
    s.paused = paused;
    // The silent output simply stops mixing; a real one is held by the library.
    if (s.kind == AudioDeviceKind::Speakers) {
        if (paused)
            alcDevicePauseSOFT(s.device);
        else
            alcDeviceResumeSOFT(s.device);
    }
}
bool AudioDevice::paused() const {
    return impl_->paused;
}

VoiceId AudioDevice::Start(const std::shared_ptr<const AudioClip>& clip,
                           const VoiceSettings& settings, Component* owner, bool oneShot) {
    Impl& s = *impl_;
    if (!clip || !s.EnsureContext() || !s.MakeCurrent()) return {};
    const ALuint buffer = s.BufferFor(clip);
    if (!buffer) return {};
    Voice* v = s.FreeVoice();
    if (!v) v = s.StealOldestOneShot();
    if (!v) {
        if (!s.warnedFull) {
            s.warnedFull = true;
            Log::Warning("Audio: all " + std::to_string(s.options.maxVoices) +
                         " voices are busy with looping or playing clips; \"" + clip->name() +
                         "\" and later sounds are dropped while that lasts");
        }
        return {};
    }
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    s.ApplySettings(*v, settings);
    alSourcePlay(v->source);
    v->serial = g_nextVoiceSerial++;
    v->owner = owner;
    v->ownerAlive = Ref<Component>(owner);
    v->clip = clip;
    v->oneShot = oneShot;
    v->startOrder = s.nextStartOrder++;
    return VoiceId{v->serial};
}

void AudioDevice::Apply(VoiceId id, const VoiceSettings& settings) {
    if (!impl_->MakeCurrent()) return;
    if (const Voice* v = impl_->Find(id)) impl_->ApplySettings(*v, settings);
}

VoiceState AudioDevice::State(VoiceId id) const {
    if (!impl_->MakeCurrent()) return VoiceState::Gone;
    const Voice* v = impl_->Find(id);
    if (!v) return VoiceState::Gone;
    switch (Impl::SourceState(*v)) {
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        default:
            return VoiceState::Stopped;
    }
}

void AudioDevice::Pause(VoiceId id) {
    if (!impl_->MakeCurrent()) return;
    if (const Voice* v = impl_->Find(id); v && Impl::SourceState(*v) == AL_PLAYING)
        alSourcePause(v->source);
}

void AudioDevice::Resume(VoiceId id) {
    if (!impl_->MakeCurrent()) return;
    if (const Voice* v = impl_->Find(id); v && Impl::SourceState(*v) == AL_PAUSED)
        alSourcePlay(v->source);
}

void AudioDevice::Stop(VoiceId id) {
    if (!impl_->MakeCurrent()) return;
    if (Voice* v = impl_->Find(id)) impl_->Release(*v);
}

float AudioDevice::Offset(VoiceId id) const {
    if (!impl_->MakeCurrent()) return 0;
    const Voice* v = impl_->Find(id);
    if (!v) return 0;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AudioDevice::SetOffset(VoiceId id, float seconds) {
    if (!impl_->MakeCurrent()) return;
    const Voice* v = impl_->Find(id);
    if (!v || !v->clip || !std::isfinite(seconds)) return;
    // The library refuses offsets at or past the end; the last frame is as far as it goes.
    const float last =
        static_cast<float>(v->clip->samples() - 1) / static_cast<float>(v->clip->frequency());
    alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, last));
}

void AudioDevice::StopAllOf(const Component* owner) {
    if (!owner || !impl_->MakeCurrent()) return;
    for (Voice& v : impl_->voices)
        if (v.serial != 0 && v.owner == owner) impl_->Release(v);
}

std::optional<VoiceReadback> AudioDevice::Readback(VoiceId id) const {
    if (!impl_->MakeCurrent()) return std::nullopt;
    const Voice* v = impl_->Find(id);
    if (!v) return std::nullopt;
    VoiceReadback r;
    r.state = State(id);
    ALint flag = 0;
    alGetSourcef(v->source, AL_GAIN, &r.gain);
    alGetSourcef(v->source, AL_PITCH, &r.pitch);
    alGetSourcei(v->source, AL_LOOPING, &flag);
    r.looping = flag == AL_TRUE;
    alGetSourcei(v->source, AL_SOURCE_RELATIVE, &flag);
    r.listenerRelative = flag == AL_TRUE;
    alGetSourcef(v->source, AL_SEC_OFFSET, &r.offsetSeconds);
    r.oneShot = v->oneShot;
    r.clipName = v->clip ? v->clip->name() : "";
    return r;
}

int AudioDevice::maxVoices() const {
    return impl_->options.maxVoices;
}

int AudioDevice::busyVoices() const {
    if (!impl_->MakeCurrent()) return 0;
    return static_cast<int>(
        std::count_if(impl_->voices.begin(), impl_->voices.end(), &Impl::IsBusy));
}

float AudioDevice::lastFramePeak() const {
    return impl_->lastPeak;
}

void AudioDevice::EndOfFrame() {
    Impl& s = *impl_;
    if (!s.MakeCurrent()) return;
    // A destroyed source falls silent in the frame it was destroyed, before its teardown.
    for (Voice& v : s.voices)
        if (v.serial != 0 && v.owner && !v.ownerAlive) s.Release(v);
    if (++s.frameCounter % kSweepEveryFrames == 0) s.Sweep();
    if (s.kind == AudioDeviceKind::Silent) {
        if (s.paused)
            s.lastPeak = 0;
        else
            s.MixSilently(engine_.time().unscaledDeltaTime);
    }
}

}  // namespace crashlab
