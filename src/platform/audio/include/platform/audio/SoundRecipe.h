#pragma once
// A sound described by a few numbers instead of recorded samples: layers of oscillators or noise,
// each with a pitch sweep, an envelope and an optional sweeping filter, mixed and shaped into one
// mono clip. The game's sound effects are recipes in content/sounds/<Name>.json, e.g.
//
//   {"name": "Bounce", "duration": 0.25,
//    "layers": [{"wave": "sine", "freq": 220, "freqEnd": 110, "gain": 0.8,
//                "attack": 0.01, "decay": 0.2}],
//    "lowpass": 3000}
//
// Recipe fields (all but "duration" and "layers" optional):
//   name        must match the file name when given
//   duration    seconds, 0 < d <= 30
//   sampleRate  8000..96000, default 44100
//   seed        noise seed (unsigned), default 1; a recipe always renders the same samples
//   loop        true: the end is cross-faded into the start so the clip loops without a click
//   gain        final gain after normalising, 0..4, default 1
//   normalize   scale the mix so its peak is this value (0 < n <= 1); off by default
//   drive       soft saturation (tanh) amount, 0 = off, up to 20
//   lowpass / highpass  cut-off in Hz of a fixed 12 dB/octave filter on the mix
// Layer fields ("wave" required; "freq" required except for noise):
//   wave        "sine" | "square" | "saw" | "triangle" | "noise"
//   freq        Hz; for noise, how often a new random value is drawn (the noise is then smooth
//               and rumbly); without it noise is white
//   freqEnd     Hz reached at the layer's end (exponential sweep), default freq
//   gain        0..4, default 1
//   delay       seconds from the clip start to the layer start, default 0
//   length      seconds the layer lasts, default until the clip ends
//   attack      seconds of linear rise, default 0.005
//   decay       seconds after the attack to fall to -60 dB (exponential); 0 = hold, default 0
//   duty        square wave high fraction, 0 < duty < 1, default 0.5
//   vibrato     {"rate": Hz, "depth": fraction of freq, 0..0.99}
//   tremolo     {"rate": Hz, "depth": 0..1}
//   filter      {"type": "lowpass" | "highpass" | "bandpass", "freq": Hz, "freqEnd": Hz,
//                "q": 0.1..30, default 0.707}
// Every unknown field is an error, so a misspelt name never silently falls back to a default.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace crashlab {

class AudioClip;

struct SoundModulation {
    float rate = 0;   // Hz
    float depth = 0;  // 0 = none
};

struct SoundFilter {
    enum class Type { Lowpass, Highpass, Bandpass };
    Type type = Type::Lowpass;
    float freq = 1000;
    float freqEnd = 1000;
    float q = 0.707f;
};

struct SoundLayer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    Wave wave = Wave::Sine;
    float freq = 0;  // 0 only for white noise
    float freqEnd = 0;
    float gain = 1;
    float delay = 0;
    float length = 0;  // 0: until the clip ends
    float attack = 0.005f;
    float decay = 0;
    float duty = 0.5f;
    SoundModulation vibrato;
    SoundModulation tremolo;
    std::optional<SoundFilter> filter;
};

struct SoundRecipe {
    std::string name;
    float duration = 0;
    int sampleRate = 44100;
    uint32_t seed = 1;
    bool loop = false;
    float gain = 1;
    float normalize = 0;
    float drive = 0;
    float lowpass = 0;   // 0: off
    float highpass = 0;  // 0: off
    std::vector<SoundLayer> layers;
};

// Reads a recipe. `source` names the file in messages ("content/sounds/Bounce.json"); `name` is
// the clip name the file must carry (or take, when it has none). Errors read
// "<source>: <field path>: <problem>", e.g. "Bounce.json: layers[0].wave: unknown wave "sin"".
std::optional<SoundRecipe> ParseSoundRecipe(const nlohmann::json& json, std::string_view source,
                                            std::string_view name, std::string* error = nullptr);
std::optional<SoundRecipe> LoadSoundRecipe(const std::filesystem::path& file, std::string_view name,
                                           std::string* error = nullptr);

// Renders a recipe into a mono float clip of exactly duration × sampleRate frames.
std::shared_ptr<const AudioClip> SynthesizeSound(const SoundRecipe& recipe);

}  // namespace crashlab
