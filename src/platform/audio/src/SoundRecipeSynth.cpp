// Rendering sound recipes into clips. Everything is computed in double precision from the recipe
// alone (noise comes from a seeded generator), so a recipe always gives the same samples.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace crashlab {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// exp(-kDecayTo60dB) = 0.001: "decay" is the time to fall by 60 dB.
constexpr double kDecayTo60dB = 6.907755278982137;
// Fades that keep an abrupt layer end or clip end from clicking.
constexpr double kEdgeFadeSeconds = 0.003;
constexpr double kLoopCrossfadeSeconds = 0.05;

// Small and fully specified, so the noise is the same with every standard library.
class NoiseGenerator {
  public:
    NoiseGenerator(uint32_t seed, uint32_t stream) {
        // Mix seed and layer index (splitmix32 style) so layers of one recipe differ.
        uint32_t z = seed * 0x9E3779B9u + stream * 0x85EBCA6Bu + 0x6A09E667u;
        z = (z ^ (z >> 16)) * 0x7FEB352Du;
        z = (z ^ (z >> 15)) * 0x846CA68Bu;
        state_ = (z ^ (z >> 16)) | 1u;
    }
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// Band-limits the jumps of saw and square waves (polynomial band-limited step).
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Second-order filter, coefficients after the audio EQ cookbook.
class Biquad {
  public:
    void Set(SoundFilter::Type type, double freq, double q, double sampleRate) {
        const double w0 = kTwoPi * std::clamp(freq, 1.0, sampleRate * 0.49) / sampleRate;
        const double cosW = std::cos(w0);
        const double alpha = std::sin(w0) / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
            case SoundFilter::Type::Lowpass:
                b0 = b2 = (1 - cosW) / 2;
                b1 = 1 - cosW;
                break;
            case SoundFilter::Type::Highpass:
                b0 = b2 = (1 + cosW) / 2;
                b1 = -(1 + cosW);
                break;
            case SoundFilter::Type::Bandpass:  // 0 dB at the centre
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * cosW / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// freq at 0, freqEnd at 1, exponential in between (equal steps in pitch).
double Sweep(double from, double to, double u) {
    if (from == to || from <= 0 || to <= 0) return from;
    return from * std::pow(to / from, std::clamp(u, 0.0, 1.0));
}

void RenderLayer(const SoundLayer& layer, size_t layerIndex, const SoundRecipe& recipe,
                 size_t renderFrames, std::vector<double>& mix) {
    using Wave = SoundLayer::Wave;
    const double rate = recipe.sampleRate;
    const double renderSeconds = static_cast<double>(renderFrames) / rate;
    const double start = layer.delay;
    const bool hasLength = layer.length > 0;
    const double end = hasLength ? std::min(start + layer.length, renderSeconds) : renderSeconds;
    const double span = std::max(end - start, 1.0 / rate);
    const size_t first = static_cast<size_t>(std::ceil(start * rate));
    const size_t last = std::min(renderFrames, static_cast<size_t>(std::ceil(end * rate)));

    NoiseGenerator noise(recipe.seed, static_cast<uint32_t>(layerIndex));
    double noiseFrom = noise.Next();
    double noiseTo = noise.Next();
    double phase = 0;
    Biquad filter;
    constexpr size_t kFilterUpdate = 16;  // a sweeping filter is re-tuned every 16 samples

    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i) / rate - start;  // seconds into the layer
        const double u = t / span;

        double freq = Sweep(layer.freq, layer.freqEnd, u);
        if (layer.vibrato.depth > 0)
            freq *= 1 + layer.vibrato.depth * std::sin(kTwoPi * layer.vibrato.rate * t);
        const double step = std::min(freq / rate, 0.5);

        double value = 0;
        switch (layer.wave) {
            case Wave::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Wave::Triangle:
                value = 4 * std::fabs(phase - 0.5) - 1;
                break;
            case Wave::Saw:
                value = 2 * phase - 1 - PolyBlep(phase, step);
                break;
            case Wave::Square: {
                const double duty = layer.duty;
                value = phase < duty ? 1 : -1;
                value += PolyBlep(phase, step);
                value -= PolyBlep(std::fmod(phase + 1 - duty, 1.0), step);
                break;
            }
            case Wave::Noise:
                if (layer.freq <= 0) {
                    value = noise.Next();
                } else {
                    // Smooth random: a new target `freq` times a second, cosine-eased between.
                    const double ease = (1 - std::cos(std::numbers::pi * phase)) / 2;
                    value = noiseFrom + (noiseTo - noiseFrom) * ease;
                }
                break;
        }
        phase += step;
        if (phase >= 1) {
            phase -= std::floor(phase);
            noiseFrom = noiseTo;
            noiseTo = noise.Next();
        }

        if (layer.filter) {
            if ((i - first) % kFilterUpdate == 0)
                filter.Set(layer.filter->type, Sweep(layer.filter->freq, layer.filter->freqEnd, u),
                           layer.filter->q, rate);
            value = filter.Process(value);
        }

        double envelope = 1;
        if (layer.attack > 0 && t < layer.attack) envelope = t / layer.attack;
        if (layer.decay > 0 && t > layer.attack)
            envelope = std::exp(-kDecayTo60dB * (t - layer.attack) / layer.decay);
        if (layer.tremolo.depth > 0)
            envelope *=
                1 - layer.tremolo.depth * (1 - std::cos(kTwoPi * layer.tremolo.rate * t)) / 2;
        if (hasLength) {
            const double left = end - static_cast<double>(i) / rate;
            if (left < kEdgeFadeSeconds) envelope *= std::max(0.0, left / kEdgeFadeSeconds);
        }
        mix[i] += layer.gain * envelope * value;
    }
}

}  // namespace

std::shared_ptr<const AudioClip> SynthesizeSound(const SoundRecipe& recipe) {
    const double rate = recipe.sampleRate;
    const size_t frames =
        std::max<size_t>(1, static_cast<size_t>(std::lround(recipe.duration * rate)));
    // A loop renders past its end; that tail is faded into the start.
    const size_t crossfade =
        recipe.loop
            ? static_cast<size_t>(std::min(kLoopCrossfadeSeconds, recipe.duration / 4.0) * rate)
            : 0;
    const size_t renderFrames = frames + crossfade;

    std::vector<double> mix(renderFrames, 0.0);
    for (size_t l = 0; l < recipe.layers.size(); ++l)
        RenderLayer(recipe.layers[l], l, recipe, renderFrames, mix);

    auto fixedFilter = [&](SoundFilter::Type type, float cutoff) {
        if (cutoff <= 0) return;
        Biquad filter;
        filter.Set(type, cutoff, 0.70710678, rate);
        for (double& s : mix) s = filter.Process(s);
    };
    fixedFilter(SoundFilter::Type::Highpass, recipe.highpass);
    fixedFilter(SoundFilter::Type::Lowpass, recipe.lowpass);

    if (recipe.drive > 0) {
        const double norm = std::tanh(recipe.drive);
        for (double& s : mix) s = std::tanh(recipe.drive * s) / norm;
    }

    // Raised-cosine cross-fade: the weights add up to one, so an in-phase tone keeps its level.
    for (size_t i = 0; i < crossfade; ++i) {
        const double a = static_cast<double>(i) / static_cast<double>(crossfade);
        const double head = std::sin(a * std::numbers::pi / 2);
        mix[i] = mix[i] * head * head + mix[frames + i] * (1 - head * head);
    }
    mix.resize(frames);

    double scale = recipe.gain;
    if (recipe.normalize > 0) {
        double peak = 0;
        for (double s : mix) peak = std::max(peak, std::fabs(s));
        if (peak > 0) scale *= recipe.normalize / peak;
    }
    if (!recipe.loop) {
        const size_t fade = std::min(frames, static_cast<size_t>(kEdgeFadeSeconds * rate));
        for (size_t i = 0; i < fade; ++i)
            mix[frames - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    }

    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(std::clamp(mix[i] * scale, -1.0, 1.0));
    return AudioClip::FromFloat(recipe.name, 1, recipe.sampleRate, std::move(samples));
}

}  // namespace crashlab
