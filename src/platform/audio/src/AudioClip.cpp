/*
 * Builds immutable-looking clips of interleaved samples, held either as 32-bit floats or as 16-bit
 * integers. In-memory samples and WAV files both end in Make, which refuses a bad layout before
 * any clip exists. A deferred clip instead starts with just a name, an id and a function, and
 * Realise later fills in its format and samples. SampleAt and Peak therefore call Ready before
 * they touch the fields that Realise sets. Ids come from one shared counter, whichever way a clip
 * is made.
 */
#include "platform/audio/AudioClip.h"

#include <type_traits>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace crashlab {
namespace {

// Atomic, so clips made on different threads still get distinct ids. Counting starts at 1, so 0 is
// not handed out. AudioDevice keys its buffers by this id.
std::atomic<uint64_t> nextClipId{1};

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

// The order matters: channels is known to be 1 or 2 before it is used as a divisor. Three samples
// in stereo fail the whole-frame test, while four make two frames. The upper limit counts samples,
// not frames, and the division by 4 leaves room for four-byte floats, so the size in bytes still
// fits a signed 32-bit int.
bool AudioClip::CheckLayout(const std::string& name, int channels, int frequency, size_t count,
                            std::string* error) {
    const std::string who = "audio clip '" + name + "': ";
    if (channels != 1 && channels != 2) {
        SetError(error, who + "channels must be 1 or 2, not " + std::to_string(channels));
        return false;
    }
    if (frequency < 1 || frequency > 384000) {
        SetError(error, who + "sample rate " + std::to_string(frequency) + " is out of range");
        return false;
    }
    if (count == 0) {
        SetError(error, who + "has no samples");
        return false;
    }
    if (count % static_cast<size_t>(channels) != 0) {
        SetError(error, who + "sample count is not a whole number of frames");
        return false;
    }
    // The sound library takes sizes as 32-bit ints.
    if (count > static_cast<size_t>(INT32_MAX / 4)) {
        SetError(error, who + "is too long");
        return false;
    }
    return true;
}

// One clip of either sample format: the layout check and bookkeeping are the same for both.
template <class Sample>
std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int channels, int frequency,
                                                 std::vector<Sample> samples, std::string* error) {
    if (!CheckLayout(name, channels, frequency, samples.size(), error)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Frames count moments in time, not samples: 88200 stereo samples are 44100 frames. The cast
    // to int cannot overflow because CheckLayout has bounded the count.
    clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    if constexpr (std::is_same_v<Sample, float>) {
        clip->format_ = Format::Float32;
        clip->float_ = std::move(samples);
    } else {
        clip->format_ = Format::Int16;
        clip->int16_ = std::move(samples);
    }
    clip->id_ = nextClipId++;
    return clip;
}

// No layout check happens here, as there are no samples yet. The clip gets its id at once, so it
// can be told apart before its sound exists.
std::shared_ptr<const AudioClip> AudioClip::Deferred(
    std::string name, std::function<std::shared_ptr<const AudioClip>()> make) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->make_ = std::move(make);
    clip->id_ = nextClipId++;
    return clip;
}

// Copies the made clip's layout and samples but keeps this clip's own name and id, so anything
// keyed by the id stays valid. When the maker returns null the fields stay as they were.
void AudioClip::Realise() const {
    // Taken first, so that the clip is made once even if making it fails.
    const auto make = std::move(make_);
    make_ = nullptr;
    const auto made = make();
    if (!made) return;
    channels_ = made->channels_;
    frequency_ = made->frequency_;
    frames_ = made->frames_;
    format_ = made->format_;
    int16_ = made->int16_;
    float_ = made->float_;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels, int frequency,
                                                      std::vector<float> samples,
                                                      std::string* error) {
    return Make(std::move(name), channels, frequency, std::move(samples), error);
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels, int frequency,
                                                      std::vector<int16_t> samples,
                                                      std::string* error) {
    return Make(std::move(name), channels, frequency, std::move(samples), error);
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file,
                                                    std::string name, std::string* error) {
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &data, &length)) {
        SetError(error, file.string() + ": cannot read WAV: " + SDL_GetError());
        return nullptr;
    }
    // Float files stay float and every other format becomes 16-bit. Files with more than two
    // channels are converted down to stereo, and the sample rate is passed through unchanged.
    const bool isFloat = SDL_AUDIO_ISFLOAT(wav.format);
    const SDL_AudioFormat target = isFloat ? AUDIO_F32SYS : AUDIO_S16SYS;
    const Uint8 channels = std::min<Uint8>(wav.channels, 2);

    SDL_AudioCVT cvt;
    const int build =
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, target, channels, wav.freq);
    if (build < 0) {
        SetError(error, file.string() + ": cannot convert WAV: " + SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place and may need more room while it works than the input takes, so the
    // buffer is len_mult times the file's data.
    std::vector<Uint8> bytes(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(bytes.data(), data, length);
    SDL_FreeWAV(data);
    size_t converted = length;
    // A result of 0 means the data already has the target format, so the byte count stays at
    // length. After a conversion len_cvt holds the new size.
    if (build == 1) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            SetError(error, file.string() + ": cannot convert WAV: " + SDL_GetError());
            return nullptr;
        }
        converted = static_cast<size_t>(cvt.len_cvt);
    }

    std::string layoutError;
    std::shared_ptr<const AudioClip> clip;
    if (isFloat) {
        std::vector<float> samples(converted / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        clip = FromFloat(std::move(name), channels, wav.freq, std::move(samples), &layoutError);
    } else {
        std::vector<int16_t> samples(converted / sizeof(int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
        clip = FromInt16(std::move(name), channels, wav.freq, std::move(samples), &layoutError);
    }
    if (!clip) SetError(error, file.string() + ": " + layoutError);
    return clip;
}

float AudioClip::SampleAt(int frame, int channel) const {
    Ready();
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0;
    // Samples are interleaved: in stereo, frame 3 of channel 1 is at index 3 * 2 + 1 = 7.
    const size_t i =
        static_cast<size_t>(frame) * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    if (format_ == Format::Float32) return float_[i];
    return static_cast<float>(int16_[i]) / 32768.0f;
}

// A clip fills just one of the two vectors, so the other loop does nothing. Float samples are not
// clamped, so the peak can exceed 1, while a 16-bit sample of -32768 gives exactly 1.
float AudioClip::Peak() const {
    float peak = 0;
    Ready();
    for (float s : float_) peak = std::max(peak, std::fabs(s));
    for (int16_t s : int16_) peak = std::max(peak, std::fabs(static_cast<float>(s)) / 32768.0f);
    return peak;
}

}  // namespace crashlab
