#pragma once
// A sound held in memory: interleaved PCM samples (mono or stereo, 16-bit integers or 32-bit
// floats) at one sample rate, with a name. Clips are immutable once made and shared between the
// sources that play them; the audio device uploads each one to the sound library on first use.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace crashlab {

class AudioClip {
  public:
    enum class Format { Int16, Float32 };

    // Null with a message when the layout is wrong: channels other than 1 or 2, a sample rate
    // outside 1 Hz..384 kHz, no samples, or a sample count that is not a whole number of frames.
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels, int frequency,
                                                      std::vector<float> samples,
                                                      std::string* error = nullptr);
    static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels, int frequency,
                                                      std::vector<int16_t> samples,
                                                      std::string* error = nullptr);

    // A WAV file in any encoding SDL reads (8/16/32-bit integer, float, ADPCM). Integer files
    // stay 16-bit, float files stay float; more than two channels are mixed down to stereo.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file,
                                                    std::string name, std::string* error = nullptr);

    // A clip whose samples `make` gives the first time anything but its name or id is asked for
    // (sounds synthesised from recipes: a run that never plays one never makes it). When `make`
    // gives nothing, the clip stays without samples.
    static std::shared_ptr<const AudioClip> Deferred(
        std::string name, std::function<std::shared_ptr<const AudioClip>()> make);

    const std::string& name() const { return name_; }
    int channels() const { return Ready().channels_; }
    int frequency() const { return Ready().frequency_; }
    Format format() const { return Ready().format_; }

    // Frames (one sample per channel) and the playing time at pitch 1.
    int samples() const { return Ready().frames_; }
    float length() const {
        return static_cast<float>(Ready().frames_) / static_cast<float>(frequency_);
    }

    // Exactly one of these is non-empty, matching format() (neither, for a deferred clip that
    // could not be made).
    std::span<const int16_t> int16Samples() const { return Ready().int16_; }
    std::span<const float> floatSamples() const { return Ready().float_; }

    // The largest absolute sample value, on the scale where full range is 1.
    float Peak() const;
    // One sample as a float in -1..1 (frame, channel); 0 outside the clip.
    float SampleAt(int frame, int channel = 0) const;

    // Unique for the life of the program; the device's upload cache keys on it.
    uint64_t id() const { return id_; }

  private:
    AudioClip() = default;
    static bool CheckLayout(const std::string& name, int channels, int frequency, size_t count,
                            std::string* error);
    template <class Sample>
    static std::shared_ptr<const AudioClip> Make(std::string name, int channels, int frequency,
                                                 std::vector<Sample> samples, std::string* error);

    const AudioClip& Ready() const {
        if (make_) Realise();
        return *this;
    }
    void Realise() const;

    std::string name_;
    // Filled in by Realise for a deferred clip; fixed from then on.
    mutable int channels_ = 1;
    mutable int frequency_ = 44100;
    mutable int frames_ = 0;
    mutable Format format_ = Format::Int16;
    mutable std::vector<int16_t> int16_;
    mutable std::vector<float> float_;
    mutable std::function<std::shared_ptr<const AudioClip>()> make_;
    uint64_t id_ = 0;
};

}  // namespace crashlab
