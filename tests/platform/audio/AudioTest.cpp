// Audio: clips, sound recipes, the device and its fallbacks, and AudioSource. Everything plays on
// the silent output, which mixes exactly the time the test clock advances, so a clip's end falls
// on a known frame.
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <AL/alc.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab::testing {
namespace {

namespace fs = std::filesystem;

// Length of one test frame in seconds. The expected times below count in these frames, so 6 frames
// are 0.1 s and 30 are 0.5 s.
constexpr double kFrame = 1.0 / 60.0;

// Builds a mono 440 Hz sine whose peak is the amplitude, straight from floats and without the
// recipe code. The name comes back as clipName in DebugVoices, which is how the voice tests tell
// one sound from another.
std::shared_ptr<const AudioClip> Tone(double seconds, float amplitude = 0.5f,
                                      std::string name = "Tone", int rate = 44100) {
    // Rounded, not truncated, because a product such as 0.11 * 44100 can land a hair below 4851
    // and would then lose a sample.
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 *
                                                             static_cast<double>(i) / rate));
    return AudioClip::FromFloat(std::move(name), 1, rate, std::move(samples));
}

// Parses a recipe that is meant to be valid. A refusal is recorded as a test failure with the
// parser's message, and a default recipe is returned so that the calling test runs on instead of
// reading an empty optional.
SoundRecipe Recipe(const std::string& json) {
    std::string error;
    auto recipe = ParseSoundRecipe(nlohmann::json::parse(json), "test.json", "", &error);
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(SoundRecipe{});
}

std::shared_ptr<const AudioClip> Render(const std::string& json) {
    return SynthesizeSound(Recipe(json));
}

// Copies the samples into a plain vector so that two clips can be compared value for value.
// SampleAt is called without a channel, which is enough for the mono clips that the recipe tests
// compare.
std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> out;
    for (int i = 0; i < clip.samples(); ++i) out.push_back(clip.SampleAt(i));
    return out;
}

// Counts sign changes between neighbouring samples in a window given in seconds. Zero counts as
// positive, so a wave that touches exactly 0 on its way down is counted once, not twice. Dividing
// the count by twice the window length gives the pitch: 882 crossings in 1 s are 441 Hz.
int ZeroCrossings(const AudioClip& clip, double from, double to) {
    const int a = static_cast<int>(from * clip.frequency());
    const int b = std::min(clip.samples(), static_cast<int>(to * clip.frequency()));
    int count = 0;
    for (int i = a + 1; i < b; ++i)
        if ((clip.SampleAt(i - 1) >= 0) != (clip.SampleAt(i) >= 0)) ++count;
    return count;
}

// Takes the largest absolute sample from the first time up to, but not including, the second, cut
// at the clip's end. An empty window gives 0, the same as silence, so a window used to prove
// silence has to lie inside the clip.
float PeakBetween(const AudioClip& clip, double from, double to) {
    float peak = 0;
    const int b = std::min(clip.samples(), static_cast<int>(to * clip.frequency()));
    for (int i = static_cast<int>(from * clip.frequency()); i < b; ++i)
        peak = std::max(peak, std::fabs(clip.SampleAt(i)));
    return peak;
}

// Mean squared difference of neighbouring samples over mean square: how much of the signal is
// high-frequency.
double Brightness(const AudioClip& clip) {
    // Both sums start at sample 1, so they cover the same number of terms. Independent noise
    // samples give about 2, because the squared difference of two of them averages twice their
    // mean square, while a 500 Hz sine at 44100 Hz gives about 0.005. The ratio does not depend on
    // loudness, so filtered and open noise can be compared directly.
    double energy = 0, diff = 0;
    for (int i = 1; i < clip.samples(); ++i) {
        energy += clip.SampleAt(i) * clip.SampleAt(i);
        const double d = clip.SampleAt(i) - clip.SampleAt(i - 1);
        diff += d * d;
    }
    // An all-zero clip has no energy to divide by and is reported as 0.
    return energy > 0 ? diff / energy : 0;
}

// A minimal RIFF/WAVE file: one fmt chunk, one data chunk.
void WriteWav(const fs::path& file, int formatTag, int channels, int rate, int bits,
              const std::vector<uint8_t>& data) {
    // Binary mode keeps the stream from translating bytes that happen to look like line ends. The
    // helpers below write numbers in the machine's own byte order, which is the little-endian
    // order RIFF wants on a little-endian machine.
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Bytes in one frame across all channels: 8-bit stereo gives 2, 32-bit mono gives 4.
    const int blockAlign = channels * bits / 8;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header. The 36 is 4 bytes for WAVE, 8 + 16 for the
    // fmt chunk and 8 for the data chunk's header, so 8 bytes of samples give 44.
    u32(static_cast<uint32_t>(36 + data.size()));
    out.write("WAVEfmt ", 8);
    // Size of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field means
    // changing this and the 36 above.
    u32(16);
    // The tests pass 1 for integer PCM and 3 for IEEE float.
    u16(static_cast<uint16_t>(formatTag));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * blockAlign));
    u16(static_cast<uint16_t>(blockAlign));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    // RIFF pads chunks of odd length with one byte, which is not done here, so callers must pass
    // an even number of data bytes, as all the calls below do.
    u32(static_cast<uint32_t>(data.size()));
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// Reinterprets the values as raw bytes in the machine's order, so four int16_t become 8 bytes. T
// must be trivially copyable because the bytes are taken with memcpy.
template <class T>
std::vector<uint8_t> Bytes(const std::vector<T>& values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

// Points the content folder at a scratch folder for one test.
class ScratchContent {
  public:
    // The sounds folder has to exist before Write is called, because an ofstream creates files but
    // not folders.
    ScratchContent() {
        fs::create_directories(dir_ / "sounds");
        Files::SetContentFolder(dir_.path());
    }
    // The content folder setting and the clip cache are static and outlive the test. Without the
    // Clear, a later test could be handed a scratch clip, or a remembered failure, for the same
    // name. The scratch folder itself goes last, when the member is destroyed after this body.
    ~ScratchContent() {
        Files::SetContentFolder({});
        AudioClips::Clear();
    }
    fs::path Sound(const std::string& file) const { return dir_ / "sounds" / file; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next lookup reads it. An existing file is overwritten, which is how a test repairs a broken
    // recipe.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(Sound(file)) << text;
    }

  private:
    ScratchDir dir_;
};

// Asks for the silent output outright, so these tests neither need nor touch a sound card. The
// default of 64 voices is far more than the tests start; the pool tests pass 4 to make the limit
// matter.
AudioDeviceOptions SilentOptions(int maxVoices = 64) {
    AudioDeviceOptions options;
    options.output = AudioOutput::Silent;
    options.maxVoices = maxVoices;
    return options;
}

// ---- sound recipes ---------------------------------------------------------------------------

TEST(SoundRecipe, RendersTheExactLengthAndGainAsked) {
    // At 44100 Hz a 441 Hz sine has exactly 100 samples per period, so its crest falls on a sample
    // and the peak can be compared closely with the gain. The attack of 0 lets the first crest
    // reach full level.
    const auto clip = Render(
        R"({"duration": 0.25, "layers": [{"wave": "sine", "freq": 441, "gain": 0.5, "attack": 0}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-6f);
    EXPECT_NEAR(clip->Peak(), 0.5f, 0.005f);

    // Normalising scales the mix to 0.9 first and the recipe's gain of 0.5 comes after it, giving
    // 0.45. The layer's own gain of 0.1 drops out of the result.
    const auto normalised = Render(R"({"duration": 0.25, "sampleRate": 22050, "normalize": 0.9,
        "gain": 0.5, "layers": [{"wave": "sine", "freq": 441, "gain": 0.1}]})");
    // 0.25 s at 22050 Hz is 5512.5 samples, which is rounded up.
    EXPECT_EQ(normalised->samples(), 5513);
    EXPECT_NEAR(normalised->Peak(), 0.45f, 0.001f);
}

TEST(SoundRecipe, EveryWaveHasTheRequestedPitch) {
    // Each wave runs for exactly 1 s, so the crossing count is twice the frequency. The tolerance
    // of 4 crossings amounts to 2 Hz and absorbs the clip's two ends.
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        const auto clip = Render(std::string(R"({"duration": 1, "layers": [{"wave": ")") + wave +
                                 R"(", "freq": 441, "gain": 0.5}]})");
        // Two zero crossings per period.
        EXPECT_NEAR(ZeroCrossings(*clip, 0, 1), 882, 4);
    }
}

TEST(SoundRecipe, SweepMovesThePitchFromFreqToFreqEnd) {
    const auto clip =
        Render(R"({"duration": 1, "layers": [{"wave": "sine", "freq": 800, "freqEnd": 200}]})");
    // The first and last tenths of the clip are compared. A tone that stayed at 800 Hz would give
    // about 160 crossings in both windows, passing the first check and failing the second, so it
    // takes the pair to prove the sweep.
    const int early = ZeroCrossings(*clip, 0, 0.1);
    const int late = ZeroCrossings(*clip, 0.9, 1.0);
    EXPECT_NEAR(early, 2 * 0.1 * 750, 15);  // about 800 Hz falling
    EXPECT_NEAR(late, 2 * 0.1 * 215, 10);   // about 200 Hz
}

TEST(SoundRecipe, EnvelopeRisesThenDecaysBySixtyDecibels) {
    const auto clip = Render(R"({"duration": 0.5, "layers": [{"wave": "sine", "freq": 500,
        "attack": 0.05, "decay": 0.2}]})");
    // A fifth of the way through the 0.05 s attack, a straight rise has reached 0.2.
    EXPECT_LT(PeakBetween(*clip, 0, 0.01), 0.21f);  // still rising
    EXPECT_GT(PeakBetween(*clip, 0.045, 0.055), 0.95f);
    // 6.9078 is the natural logarithm of 1000, the amplitude ratio of 60 dB. At 0.15 s the decay
    // has run for 0.1 s of its 0.2 s, so the level is exp(-3.454), about 0.032. The 2 ms window is
    // one full period of 500 Hz and therefore holds a crest.
    EXPECT_NEAR(PeakBetween(*clip, 0.15, 0.152), std::exp(-6.9078f * 0.1f / 0.2f), 0.005f);
    EXPECT_LT(PeakBetween(*clip, 0.25, 0.26), 0.0015f);  // -60 dB at attack + decay
}

TEST(SoundRecipe, DelayAndLengthPlaceALayerInTime) {
    // The layer sounds from 0.1 s to 0.2 s of a 0.4 s clip. The windows stop 1 ms short of each
    // edge so that rounding to whole samples cannot matter, and the silence outside is compared
    // with exactly 0 because nothing at all may be mixed there.
    const auto clip = Render(R"({"duration": 0.4, "layers": [{"wave": "sine", "freq": 500,
        "delay": 0.1, "length": 0.1, "attack": 0}]})");
    EXPECT_EQ(PeakBetween(*clip, 0, 0.099), 0.0f);
    EXPECT_GT(PeakBetween(*clip, 0.11, 0.19), 0.99f);
    EXPECT_EQ(PeakBetween(*clip, 0.201, 0.4), 0.0f);
}

TEST(SoundRecipe, NoiseIsTheSameForTheSameSeedOnly) {
    const std::string noise = R"({"duration": 0.1, "seed": 42, "layers": [
        {"wave": "noise", "gain": 0.5}, {"wave": "noise", "freq": 300, "gain": 0.5}]})";
    const auto a = Render(noise);
    const auto b = Render(noise);
    // Compared bit for bit, not within a tolerance: the same recipe has to give the same sound on
    // each render.
    EXPECT_EQ(Samples(*a), Samples(*b));
    // Two silent clips would also be equal, so the noise must be shown to be there.
    EXPECT_GT(a->Peak(), 0.3f);

    // Only the seed differs from the first render, so any difference in the samples comes from it.
    auto reseeded = Recipe(noise);
    reseeded.seed = 43;
    EXPECT_NE(Samples(*SynthesizeSound(reseeded)), Samples(*a));

    // Two layers of one recipe draw different noise: one layer alone is not half the mix.
    auto single = Recipe(noise);
    single.layers.resize(1);
    // Doubling the gain lifts the one 0.5 layer to 1.0, which is the sum that two layers with
    // equal samples would have.
    single.gain = 2;
    EXPECT_NE(Samples(*SynthesizeSound(single)), Samples(*a));
}

TEST(SoundRecipe, FiltersShapeTheSpectrum) {
    // The text stops before the closing brace so that each case can append its own top-level
    // field. The filter inside a layer cannot be added that way, so that recipe is written out in
    // full.
    const std::string white = R"({"duration": 0.5, "layers": [{"wave": "noise"}])";
    const double open = Brightness(*Render(white + "}"));
    const double lowpassed = Brightness(*Render(white + R"(, "lowpass": 500})"));
    const double layerLowpassed = Brightness(*Render(
        R"({"duration": 0.5, "layers": [{"wave": "noise", "filter": {"type": "lowpass", "freq": 500}}]})"));
    const double highpassed = Brightness(*Render(white + R"(, "highpass": 8000})"));
    // The limits are relative to the unfiltered noise, which keeps them independent of level. If
    // open noise measures about 2, the low-passed one must stay under 0.1 and the high-passed one
    // must exceed 2.6, where 4 is the ceiling of the measure.
    EXPECT_LT(lowpassed, open * 0.05);
    EXPECT_LT(layerLowpassed, open * 0.05);
    EXPECT_GT(highpassed, open * 1.3);
}

TEST(SoundRecipe, LoopEndRunsIntoItsStartWithoutAStep) {
    // 97 Hz over 0.5 s is 48.5 cycles, so the sine reaches the end half a cycle out of phase with
    // its start, and noise has no natural join either. The join therefore has to be made by the
    // loop rendering.
    const auto clip = Render(R"({"duration": 0.5, "loop": true, "seed": 9, "layers": [
        {"wave": "noise", "freq": 900, "gain": 0.6}, {"wave": "sine", "freq": 97, "gain": 0.3}]})");
    double largestStep = 0;
    for (int i = 1; i < clip->samples(); ++i)
        largestStep =
            std::max<double>(largestStep, std::fabs(clip->SampleAt(i) - clip->SampleAt(i - 1)));
    // The step heard when playback jumps from the last sample to the first. It may be no larger
    // than the largest step between neighbours inside the clip.
    const double seam = std::fabs(clip->SampleAt(clip->samples() - 1) - clip->SampleAt(0));
    // A silent clip would have a seam of 0 and pass the next check for nothing.
    EXPECT_GT(clip->Peak(), 0.2f);
    EXPECT_LE(seam, largestStep);
    // A loop keeps its level to the very end; a one-shot fades its last samples out.
    EXPECT_GT(PeakBetween(*clip, 0.49, 0.5), 0.05f);
}

// An input with one expected complaint. The recipe tests and the template test at the end share
// it, and each reads the two fields in its own way.
struct BadRecipe {
    // A whole recipe in the recipe tests, but only the value of the clip field in the template
    // test.
    const char* json;
    // The recipe tests require the message to begin with this text; the template test only
    // requires it somewhere in the message.
    const char* error;
};

TEST(SoundRecipe, ErrorsNameTheFileAndTheField) {
    // The case with duration -1 also has an empty layer list, yet expects the complaint about
    // duration, so it fixes the order of the checks as well. The limit of 22050 Hz is half of the
    // 44100 Hz a recipe gets when it names no rate.
    const BadRecipe cases[] = {
        {R"([1, 2])", "Hit.json: a sound recipe must be a JSON object"},
        {R"({"layers": [{"wave": "sine", "freq": 100}]})", "Hit.json: duration: is required"},
        {R"({"duration": -1, "layers": []})", "Hit.json: duration: must be above 0 to 30 (got -1)"},
        {R"({"duration": 1})", "Hit.json: layers: is required"},
        {R"({"duration": 1, "layers": []})", "Hit.json: layers: must be a list of 1 to 32"},
        {R"({"duration": 1, "lenght": 2, "layers": [{"wave": "sine", "freq": 1}]})",
         "Hit.json: lenght: unknown field"},
        {R"({"name": "Thud", "duration": 1, "layers": [{"wave": "sine", "freq": 1}]})",
         "Hit.json: name: \"Thud\" does not match the file name \"Hit\""},
        {R"({"duration": 1, "sampleRate": 44100.5, "layers": [{"wave": "sine", "freq": 1}]})",
         "Hit.json: sampleRate: must be a whole number"},
        {R"({"duration": 1, "loop": 1, "layers": [{"wave": "sine", "freq": 1}]})",
         "Hit.json: loop: must be true or false"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 1}, {"wave": "sin", "freq": 1}]})",
         "Hit.json: layers[1].wave: unknown wave \"sin\""},
        {R"({"duration": 1, "layers": [{"wave": "square"}]})",
         "Hit.json: layers[0].freq: is required"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 30000}]})",
         "Hit.json: layers[0].freq: must be above 0 to 22050 (got 30000)"},
        {R"({"duration": 1, "layers": [{"wave": "noise", "freqEnd": 100}]})",
         "Hit.json: layers[0].freqEnd: needs \"freq\" as well"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 1, "gain": "loud"}]})",
         "Hit.json: layers[0].gain: must be a number"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 1, "delay": 1}]})",
         "Hit.json: layers[0].delay: starts after the clip ends"},
        {R"({"duration": 1, "layers": [{"wave": "square", "freq": 1, "duty": 1}]})",
         "Hit.json: layers[0].duty: must be below 1"},
        {R"({"duration": 1, "layers": [{"wave": "sine", "freq": 1, "vibrato": {"depth": 0.1}}]})",
         "Hit.json: layers[0].vibrato.rate: is required"},
        {R"({"duration": 1, "layers": [{"wave": "noise", "filter": {"type": "notch", "freq": 1}}]})",
         "Hit.json: layers[0].filter.type: unknown type \"notch\""},
        {R"({"duration": 1, "layers": [{"wave": "noise", "filter": {"type": "lowpass", "freq": 9,
            "Q": 2}}]})",
         "Hit.json: layers[0].filter.Q: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // The third argument is the name put in front of messages and the fourth is the name a
        // recipe's own name field has to match, which is what the Thud case trips over.
        EXPECT_FALSE(ParseSoundRecipe(nlohmann::json::parse(c.json), "Hit.json", "Hit", &error));
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for a prefix. Whatever follows the prefix is free to change.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(SoundRecipe, UnreadableFilesNameTheFile) {
    ScratchDir dir;
    const fs::path broken = dir / "Broken.json";
    // The line break puts the stray brace on the second line, so the reported line number can be
    // told apart from a constant 1.
    std::ofstream(broken) << "{\"duration\": 1,\n \"layers\": [}";
    std::string error;
    EXPECT_FALSE(LoadSoundRecipe(broken, "Broken", &error));
    EXPECT_EQ(error.rfind(broken.string() + ": malformed JSON", 0), 0u) << error;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;

    // The error string still holds the text about Broken.json, so finding Missing.json in it
    // proves that a new message was written.
    EXPECT_FALSE(LoadSoundRecipe(dir / "Missing.json", "Missing", &error));
    EXPECT_NE(error.find("Missing.json"), std::string::npos) << error;
}

TEST(SoundRecipe, EveryContentSoundRendersAndTheGameNamesExist) {
    // Clips cached by earlier tests would hide a broken file, so each one has to be loaded anew.
    AudioClips::Clear();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Files::ContentFolder() / "sounds"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    for (const char* needed : {"SawActive", "Bounce"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    // Guards the loop below, which would pass without checking anything if the list of names were
    // empty.
    EXPECT_GE(names.size(), 10u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        const auto clip = AudioClips::Load(name, &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->Peak(), 0.1f);
        EXPECT_LE(clip->Peak(), 1.0f);
        // A NaN can slip through a running maximum, since comparisons with it are false, so the
        // peak checks alone need not reveal one.
        for (float s : clip->floatSamples()) ASSERT_TRUE(std::isfinite(s));
    }
}

// ---- clips -----------------------------------------------------------------------------------

TEST(AudioClip, RefusesImpossibleLayouts) {
    // The count is the number of values over all channels together, not the number of frames.
    struct Case {
        int channels;
        int rate;
        size_t count;
        const char* error;
    };
    // Each case breaks a single rule. Six values divide evenly among three channels, so only the
    // channel count is wrong there, and five values do not divide into stereo frames.
    const Case cases[] = {
        {3, 44100, 6, "channels must be 1 or 2"},
        {1, 0, 6, "sample rate 0 is out of range"},
        {1, 44100, 0, "has no samples"},
        {2, 44100, 5, "not a whole number of frames"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(
            AudioClip::FromInt16("Odd", c.channels, c.rate, std::vector<int16_t>(c.count), &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.rfind("audio clip 'Odd'", 0), 0u) << error;
    }
    const auto stereo = AudioClip::FromInt16("Ok", 2, 8000, std::vector<int16_t>{1, 2, 3, 4});
    ASSERT_TRUE(stereo);
    // Four interleaved values in two channels are two frames. The clip counts samples per channel,
    // and its length follows from that: 2 / 8000 s.
    EXPECT_EQ(stereo->samples(), 2);
    EXPECT_FLOAT_EQ(stereo->length(), 2.0f / 8000);
    // The id belongs to the clip, not to its name: two clips both called Ok must differ.
    EXPECT_NE(stereo->id(), AudioClip::FromInt16("Ok", 2, 8000, {1, 2})->id());
}

TEST(AudioClip, LoadsWavInEveryCommonEncoding) {
    ScratchDir dir;
    // Full scale is 32768, so 16384 reads back as 0.5 and -32768 as exactly -1.
    WriteWav(dir / "s16.wav", 1, 1, 22050, 16,
             Bytes(std::vector<int16_t>{0, 16384, -32768, 32767}));
    // Eight-bit WAV samples are unsigned with silence at 128. The bytes are interleaved, so the
    // first frame is 128 on the left and 255 on the right, or 0 and about 0.99, and the second is
    // -1 and 0.
    WriteWav(dir / "u8.wav", 1, 2, 8000, 8, {128, 255, 0, 128});
    WriteWav(dir / "f32.wav", 3, 1, 48000, 32, Bytes(std::vector<float>{0.25f, -0.5f, 1.0f}));

    std::string error;
    const auto s16 = AudioClip::LoadWav(dir / "s16.wav", "S16", &error);
    ASSERT_TRUE(s16) << error;
    EXPECT_EQ(s16->format(), AudioClip::Format::Int16);
    EXPECT_EQ(s16->channels(), 1);
    EXPECT_EQ(s16->frequency(), 22050);
    EXPECT_EQ(s16->samples(), 4);
    EXPECT_FLOAT_EQ(s16->SampleAt(1), 0.5f);
    EXPECT_FLOAT_EQ(s16->SampleAt(2), -1.0f);

    const auto u8 = AudioClip::LoadWav(dir / "u8.wav", "U8", &error);
    ASSERT_TRUE(u8) << error;
    // Eight-bit sound is widened to 16 bits on loading, whereas the 32-bit float file below keeps
    // its format.
    EXPECT_EQ(u8->format(), AudioClip::Format::Int16);
    EXPECT_EQ(u8->channels(), 2);
    EXPECT_EQ(u8->samples(), 2);
    EXPECT_NEAR(u8->SampleAt(0, 0), 0.0f, 0.01f);
    EXPECT_NEAR(u8->SampleAt(0, 1), 1.0f, 0.01f);
    EXPECT_NEAR(u8->SampleAt(1, 0), -1.0f, 0.01f);

    const auto f32 = AudioClip::LoadWav(dir / "f32.wav", "F32", &error);
    ASSERT_TRUE(f32) << error;
    EXPECT_EQ(f32->format(), AudioClip::Format::Float32);
    EXPECT_EQ(f32->frequency(), 48000);
    EXPECT_FLOAT_EQ(f32->SampleAt(1), -0.5f);
    EXPECT_FLOAT_EQ(f32->Peak(), 1.0f);
}

TEST(AudioClip, BrokenWavNamesTheFile) {
    ScratchDir dir;
    // The RIFF and WAVE marks sit at the right offsets, 0 and 8, so looking at them alone is not
    // enough to refuse the file; no valid chunk follows them.
    std::ofstream(dir / "junk.wav") << "RIFF....WAVEnot really";
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(dir / "junk.wav", "Junk", &error));
    EXPECT_EQ(error.rfind((dir / "junk.wav").string() + ": cannot read WAV", 0), 0u) << error;
}

// ---- clips by name ---------------------------------------------------------------------------

TEST(AudioClips, LoadsByNameOnceAndPrefersARecording) {
    ScratchContent content;
    content.Write("Beep.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 880}]})");
    content.Write("Both.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 880}]})");
    // The recording differs from the recipe of the same name in rate and length, 8000 Hz and 3
    // samples against 44100 Hz and 4410, so the checks below can tell which of the two was loaded.
    WriteWav(content.Sound("Both.wav"), 1, 1, 8000, 16, Bytes(std::vector<int16_t>{1, 2, 3}));

    LogCapture log;
    const auto beep = AudioClips::Get("Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_EQ(beep->samples(), 4410);
    // This compares the pointers, so it holds only if the very same clip object is handed out
    // again.
    EXPECT_EQ(AudioClips::Get("Beep"), beep);  // cached, not synthesised again

    const auto both = AudioClips::Get("Both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->frequency(), 8000);
    EXPECT_EQ(both->samples(), 3);

    const auto made = Tone(0.1, 0.5f, "Made");
    // The clip is filed under its own name. The scratch folder has no file called Made, so the
    // lookup can only be answered from what was added here.
    AudioClips::Add(made);
    EXPECT_EQ(AudioClips::Get("Made"), made);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(AudioClips, BadNamesAndBrokenFilesAreLoggedOnce) {
    ScratchContent content;
    content.Write("Bad.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": -3}]})");
    // Adding .json to the name "." gives exactly this file, so the refusal of "." has to come from
    // the check of the name and not from a missing file. The path ../sounds/Bad likewise leads to
    // a file that exists.
    std::ofstream(content.Sound("..json")) << "{}";
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"../sounds/Bad", "\"../sounds/Bad\" is not a clip name"},
        {".", "\".\" is not a clip name"},
        {"", "\"\" is not a clip name"},
        {"Missing", "no sound \"Missing\""},
        {"Bad", "Bad.json: layers[0].freq: must be above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the count of one error belongs to the two lookups of
        // this name alone.
        LogCapture log;
        EXPECT_FALSE(AudioClips::Get(c.name));
        EXPECT_FALSE(AudioClips::Get(c.name));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Lines()[0].text;
    }
    // Clear forgets the failure: a fixed file loads.
    content.Write("Bad.json", R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": 3}]})");
    // Still refused although the file on disk is now valid, because the failure is remembered
    // under the name.
    EXPECT_FALSE(AudioClips::Get("Bad"));
    AudioClips::Clear();
    EXPECT_TRUE(AudioClips::Get("Bad"));
}

// ---- the device ------------------------------------------------------------------------------

class AudioTest : public EngineTest {
  protected:
    // Built after the engine of the base class and destroyed before it. Being the first device of
    // the test it is the current one, unless a test opens another.
    AudioDevice device{engine, SilentOptions()};

    // The source wakes when it is added, before it has a clip, so nothing plays until the test
    // calls Play. The returned pointer is borrowed: it is dead once the object or component has
    // been destroyed.
    AudioSource* NewSource(std::shared_ptr<const AudioClip> clip,
                           const std::string& name = "Speaker") {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
};

TEST_F(AudioTest, SilentOutputOpensAndBecomesCurrent) {
    EXPECT_EQ(device.kind(), AudioDeviceKind::Silent);
    EXPECT_TRUE(device.available());
    EXPECT_EQ(device.outputName(), "silent");
    EXPECT_EQ(AudioDevice::Current(), &device);
    {
        // Devices nest: the newest is current, and closing it hands the place back to the one
        // before.
        AudioDevice inner(engine, SilentOptions());
        EXPECT_EQ(AudioDevice::Current(), &inner);
    }
    EXPECT_EQ(AudioDevice::Current(), &device);
    // The outer device still works after the inner one took the library over and left.
    auto* source = NewSource(Tone(0.2));
    source->Play();
    Frame();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, SpeakersThatCannotOpenFallBackToSilenceWithOneWarning) {
    AudioDeviceOptions options;
    options.deviceName = "no such sound card";
    // Opened before the device, because the warning comes from the device's constructor.
    LogCapture log;
    AudioDevice fallback(engine, options);
    EXPECT_EQ(fallback.kind(), AudioDeviceKind::Silent);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "sound device \"no such sound card\" cannot be opened"));

    // The fallback device was opened last and is current, so this source plays on it and not on
    // the fixture's device.
    auto* source = NewSource(Tone(0.2));
    source->Play();
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AudioTest, WithoutAnyOutputEveryCallIsHarmless) {
    AudioDeviceOptions options;
    options.deviceName = "no such sound card";
    options.silentSampleRate = 1;  // the silent output cannot be made either
    LogCapture log;
    AudioDevice none(engine, options);
    EXPECT_EQ(none.kind(), AudioDeviceKind::None);
    EXPECT_FALSE(none.available());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sound is off"));

    // From here on each call has to return quietly with no output behind it. Settings are still
    // remembered, as the master volume check shows, while playback never starts and the position
    // stays 0.
    auto* source = NewSource(Tone(0.2));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->SetPitch(2);
    source->Play();
    source->PlayOneShot(Tone(0.1));
    source->SetTime(0.1f);
    source->Pause();
    source->UnPause();
    none.SetMasterVolume(0.3f);
    none.SetMuted(true);
    none.SetPaused(true);
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->DebugVoices().empty());
    EXPECT_EQ(none.busyVoices(), 0);
    EXPECT_FLOAT_EQ(none.masterVolume(), 0.3f);
    // Destruction takes effect within the next frame, so a frame is run to take the source's
    // clean-up through the device without output as well.
    Destroy(source->gameObject());
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// The sound library reads its driver list once per process, so these cases run in fresh child
// processes with a list of their own; this puts the parent's list and the death-test style back.
class SoundLibraryChild {
  public:
    // The threadsafe style starts the test program afresh for the child, so the sound library has
    // not been used there yet. A plain fork would inherit a library that had already read its
    // driver list. The old driver list is copied into a string because the pointer from getenv may
    // not survive a later setenv.
    SoundLibraryChild() : style_(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* previous = getenv("ALSOFT_DRIVERS")) saved_ = previous;
    }
    ~SoundLibraryChild() {
        // A variable that was unset is removed again, not set to empty text, since those are
        // different states for a program that reads it.
        if (saved_)
            setenv("ALSOFT_DRIVERS", saved_->c_str(), 1);
        else
            unsetenv("ALSOFT_DRIVERS");
        GTEST_FLAG_SET(death_test_style, style_);
    }
    // A copy would put the environment and the style back a second time, at the wrong moment.
    SoundLibraryChild(const SoundLibraryChild&) = delete;
    SoundLibraryChild& operator=(const SoundLibraryChild&) = delete;

  private:
    std::string style_;
    // Has no value when the variable was not set at all.
    std::optional<std::string> saved_;
};

TEST(AudioDeviceFallback, DefaultDeviceMissingMeansSilentPlayWithOneWarning) {
    // The sound library reads its driver list once, at its first use in a process, so the case
    // "no driver works" runs in a fresh child process that starts with an unusable list.
    const SoundLibraryChild child;
    // Set before the child is started, so that the child has the unusable list from its first
    // moment.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // The statement runs in the child, where a failed expectation would not reach this process, so
    // the verdict travels as the exit code, 0 for success. The inner braces close the device
    // before _Exit, which runs no destructors of its own.
    EXPECT_EXIT(
        {
            LogCapture log;
            TestClock clock;
            Engine engine(&clock);
            bool ok;
            {
                AudioDevice device(engine);
                auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
                source->SetClip(Tone(0.2));
                source->Play();
                clock.Advance(kFrame);
                engine.Tick();
                ok = device.kind() == AudioDeviceKind::Silent && source->isPlaying() &&
                     log.Count(LogLevel::Warning) == 1 &&
                     log.Contains(LogLevel::Warning, "the default sound device cannot be opened");
            }
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The library brings its output back-ends up at its first use in a process, so each case runs in a
// fresh child: without a choice of the user's, the silent output has only the null back-end
// brought up (the device list holds its one entry); a choice of the user's is left as it is.
TEST(AudioDeviceSilentStart, TheSilentOutputBringsUpNoSoundBackEnd) {
    const SoundLibraryChild child;
    // The library returns its device names as one block: each name ends with a zero byte and an
    // empty name ends the list. Stepping by the length plus 1 lands on the next name, and a null
    // result gives an empty list.
    auto devices = [] {
        std::vector<std::string> names;
        for (const char* name = alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER); name && *name;
             name += std::strlen(name) + 1)
            names.emplace_back(name);
        return names;
    };
    // The test run itself may have chosen a driver, so the variable is removed to get the case
    // where the user has made no choice.
    unsetenv("ALSOFT_DRIVERS");
    EXPECT_EXIT(
        {
            TestClock clock;
            Engine engine(&clock);
            bool ok;
            {
                AudioDevice device(engine, SilentOptions());
                ok = device.kind() == AudioDeviceKind::Silent &&
                     devices() == std::vector<std::string>{"No Output"};
            }
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The second child starts with a choice already made. Opening the silent output must succeed
    // all the same and leave the variable's text as it was.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    EXPECT_EXIT(
        {
            TestClock clock;
            Engine engine(&clock);
            bool ok;
            {
                AudioDevice device(engine, SilentOptions());
                const char* drivers = getenv("ALSOFT_DRIVERS");
                ok = device.kind() == AudioDeviceKind::Silent && drivers &&
                     std::string(drivers) == "no-such-driver";
            }
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(AudioDeviceFallback, LookingForTheDeviceWritesNothingOfTheSoundLibrariesOnStderr) {
    // The drivers a player's machine tries, in a fresh child process (the list is read once). On
    // a machine without a sound card ALSA and OpenAL Soft would each complain on stderr; the
    // game's own line goes to the log (captured here), so stderr must stay empty either way.
    const SoundLibraryChild child;
    unsetenv("ALSOFT_DRIVERS");
    // The last argument matches the child's stderr, which has to be empty. Whether the device ends
    // up on speakers or silent depends on the machine, so both are accepted and only having no
    // output at all fails.
    EXPECT_EXIT(
        {
            LogCapture log;
            TestClock clock;
            Engine engine(&clock);
            bool ok;
            {
                AudioDevice device(engine);
                ok = device.kind() != AudioDeviceKind::None && log.Count(LogLevel::Error) == 0;
            }
            std::fflush(stderr);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), ::testing::IsEmpty());
}

TEST_F(AudioTest, DefaultDeviceIsTheNullDriverUnderTheTestEnvironment) {
    const char* drivers = getenv("ALSOFT_DRIVERS");
    // With any other driver list the result would depend on the machine's sound hardware, so the
    // test is skipped there.
    if (!drivers || std::string(drivers) != "null")
        GTEST_SKIP() << "needs ALSOFT_DRIVERS=null (set by ctest)";
    LogCapture log;
    AudioDevice speakers(engine);
    // The null driver opens like a real device, so it counts as speakers and not as the silent
    // fallback, and no warning is due.
    EXPECT_EQ(speakers.kind(), AudioDeviceKind::Speakers);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    auto* source = NewSource(Tone(0.5));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, MasterVolumeAndMuteScaleTheMix) {
    // The clip is 2 s long and the test mixes only 9 frames, 0.15 s, so a drop in level can never
    // be the clip ending.
    auto* source = NewSource(Tone(2.0, 0.5f));
    source->Play();
    Frames(3);
    const float full = device.lastFramePeak();
    EXPECT_GT(full, 0.2f);  // 0.5 panned to the middle of two channels

    device.SetMasterVolume(0.5f);
    // Two frames are run after each change so that a gain the library eases in has settled by the
    // last frame, the one whose peak is read.
    Frames(2);
    EXPECT_NEAR(device.lastFramePeak() / full, 0.5f, 0.03f);

    device.SetMuted(true);
    Frames(2);
    EXPECT_EQ(device.lastFramePeak(), 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped

    device.SetMuted(false);
    Frames(2);
    // Back to half, not to full: muting leaves the master volume as it was.
    EXPECT_NEAR(device.lastFramePeak() / full, 0.5f, 0.03f);
    // Values above the range are cut to 1.
    device.SetMasterVolume(7);
    EXPECT_EQ(device.masterVolume(), 1.0f);
}

TEST_F(AudioTest, PausedDeviceHoldsPlaybackWhereItIs) {
    auto* source = NewSource(Tone(0.5));
    source->Play();
    Frames(6);
    const float at = source->time();
    EXPECT_NEAR(at, 0.1f, 0.002f);
    device.SetPaused(true);
    // Had playback gone on, 6 + 30 frames would make 0.6 s and the 0.5 s clip would be over. After
    // the pause it goes on from 0.1 s without catching up.
    Frames(30);
    EXPECT_EQ(source->time(), at);
    EXPECT_EQ(device.lastFramePeak(), 0.0f);
    device.SetPaused(false);
    Frames(6);
    EXPECT_NEAR(source->time(), 0.2f, 0.002f);
}

// ---- sources ---------------------------------------------------------------------------------

TEST_F(AudioTest, ANewSourceIsSilentUnlessToldToPlayOnAwake) {
    auto* quiet = NewSource(Tone(0.5));
    EXPECT_FALSE(quiet->playOnAwake());
    Frames(2);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(quiet->DebugVoices().empty());

    AudioSource* eager;
    {
        BuildScope scope;  // fields are set before the source wakes
        eager = GameObject::Create("Eager")->AddComponent<AudioSource>();
        eager->SetClip(Tone(0.5));
        eager->SetPlayOnAwake(true);
    }
    EXPECT_TRUE(eager->isPlaying());
    // And again each time it is enabled.
    eager->SetEnabled(false);
    EXPECT_FALSE(eager->isPlaying());
    eager->SetEnabled(true);
    EXPECT_TRUE(eager->isPlaying());
}

TEST_F(AudioTest, ClipPlaysForItsLengthDividedByPitch) {
    // One pitch, with the last frame at which the clip is still heard and the first at which it
    // has ended.
    struct Case {
        float pitch;
        int framesStillPlaying;  // frames of 1/60 s
        int framesStopped;
    };
    // 0.11 s of sound.
    const Case cases[] = {{1.0f, 6, 7}, {2.0f, 3, 4}, {0.5f, 13, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        auto* source = NewSource(Tone(0.11));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        Frames(c.framesStillPlaying);
        EXPECT_TRUE(source->isPlaying());
        // The position is counted in seconds of the clip, not of the clock, so it moves at the
        // rate of the pitch: 13 frames at pitch 0.5 are about 0.108 s.
        EXPECT_NEAR(source->time(), c.framesStillPlaying * kFrame * c.pitch, 0.003);
        Frames(c.framesStopped - c.framesStillPlaying);
        EXPECT_FALSE(source->isPlaying());
        // A clip that has run out reports the start as its position, just as a stopped one does.
        EXPECT_EQ(source->time(), 0.0f);
    }
}

TEST_F(AudioTest, PlaybackFollowsRealTimeNotGameTime) {
    auto* source = NewSource(Tone(1.0));
    source->Play();
    // At scale 0 game time stands still, yet 12 frames must still move the sound by 0.2 s.
    Time::SetTimeScale(0);
    Frames(12);
    EXPECT_NEAR(source->time(), 0.2f, 0.003f);
    Time::SetTimeScale(1);
}

TEST_F(AudioTest, LoopingClipPlaysOnAndWrapsItsTime) {
    auto* source = NewSource(Tone(0.1));
    source->SetLoop(true);
    source->Play();
    Frames(21);  // 0.35 s: three and a half loops
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.05f, 0.003f);
    // Turning loop off lets the current pass finish.
    source->SetLoop(false);
    // About 0.05 s of the pass is left, which is 3 frames, so the fourth is past the end.
    Frames(4);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, StopPauseAndUnPause) {
    auto* source = NewSource(Tone(0.5));
    source->Play();
    source->PlayOneShot(Tone(0.5));
    Frames(3);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float at = source->time();
    Frames(10);
    EXPECT_EQ(source->time(), at);
    // Pause holds the one-shots along with the source's own clip.
    for (const auto& voice : source->DebugVoices()) EXPECT_EQ(voice.state, VoiceState::Paused);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    EXPECT_NEAR(source->time(), at + 3 * kFrame, 0.003);

    // The position can be moved while the clip plays and is read back at once, with no frame
    // between.
    source->SetTime(0.4f);
    EXPECT_NEAR(source->time(), 0.4f, 0.001f);
    source->SetTime(9);  // past the end: the last moment of the clip
    EXPECT_LT(source->time(), 0.5f);
    EXPECT_GT(source->time(), 0.49f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // Stop gives back the one-shot's voice too, not only that of the source's own clip.
    EXPECT_TRUE(source->DebugVoices().empty());
    EXPECT_EQ(device.busyVoices(), 0);

    // Play restarts from the beginning.
    source->Play();
    Frames(3);
    source->Play();
    EXPECT_LT(source->time(), 0.001f);
}

TEST_F(AudioTest, VolumePitchLoopAndMuteReachTheSoundLibrary) {
    // No frame is run in this test, so each setting has to reach the playing voice in the call
    // that makes it. It also means that the voice at index 0 cannot end part way through.
    auto* source = NewSource(Tone(0.5));
    source->Play();
    source->SetVolume(0.3f);
    source->SetPitch(1.5f);
    source->SetLoop(true);
    auto voices = source->DebugVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].state, VoiceState::Playing);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.3f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
    EXPECT_TRUE(voices[0].looping);
    EXPECT_TRUE(voices[0].listenerRelative);  // flat sound, on the listener
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_EQ(voices[0].clipName, "Tone");

    // The pitch asked for, the pitch the source reports afterwards and the pitch given to the
    // sound library.
    struct PitchCase {
        float set;
        float kept;
        float library;
    };
    // A negative pitch is kept on the source but reaches the library as 0. From 0 up to 10 the
    // value passes through unchanged.
    const PitchCase pitches[] = {{0.75f, 0.75f, 0.75f}, {0.1f, 0.1f, 0.1f}, {4, 4, 4},
                                 {10, 10, 10},          {-1, -1, 0},        {0, 0, 0}};
    for (const auto& p : pitches) {
        SCOPED_TRACE(p.set);
        source->SetPitch(p.set);
        EXPECT_EQ(source->pitch(), p.kept);
        EXPECT_FLOAT_EQ(source->DebugVoices()[0].pitch, p.library);
    }
    // A NaN is stored as 0, since it would otherwise spread into whatever is computed from the
    // pitch.
    source->SetPitch(std::nanf(""));
    EXPECT_EQ(source->pitch(), 0.0f);

    source->SetMute(true);
    // Muting acts on the voice's gain only. The volume the source reports stays, so unmuting needs
    // nothing restored.
    EXPECT_FLOAT_EQ(source->DebugVoices()[0].gain, 0.0f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    source->SetMute(false);
    // The volume is held between 0 and 1, so 2 becomes 1 and -1 silences the voice.
    source->SetVolume(2);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FLOAT_EQ(source->DebugVoices()[0].gain, 1.0f);
    source->SetVolume(-1);
    EXPECT_FLOAT_EQ(source->DebugVoices()[0].gain, 0.0f);
}

TEST_F(AudioTest, MutedOrSilentSourcesMixSilence) {
    auto* source = NewSource(Tone(1.0, 0.5f));
    source->SetMute(true);
    source->Play();
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device.lastFramePeak(), 0.0f);
    source->SetMute(false);
    Frames(2);
    EXPECT_GT(device.lastFramePeak(), 0.2f);
    source->SetVolume(0.25f);
    Frames(2);
    // A sound in the middle reaches each of the two channels at the square root of one half, so
    // the peak is 0.5 * 0.25 * 0.707, about 0.088.
    EXPECT_NEAR(device.lastFramePeak(), 0.5f * 0.25f * std::sqrt(0.5f), 0.02f);
}

TEST_F(AudioTest, OneShotsOverlapAndFollowTheSourceVolume) {
    auto* source = NewSource(Tone(0.5, 0.5f, "Own"));
    source->SetVolume(0.8f);
    source->Play();
    // The scale given here multiplies the source's volume: 0.5 * 0.8 is the gain of 0.4 expected
    // below, and a shot without a scale gets the full 0.8.
    source->PlayOneShot(Tone(0.2, 0.5f, "ShotA"), 0.5f);
    Frames(3);
    source->PlayOneShot(Tone(0.2, 0.5f, "ShotB"));
    // The source's own clip comes first and the one-shots follow in the order they were started;
    // the indices below rely on that.
    auto voices = source->DebugVoices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clipName, "Own");
    EXPECT_EQ(voices[1].clipName, "ShotA");
    EXPECT_TRUE(voices[1].oneShot);
    EXPECT_FALSE(voices[1].looping);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.4f);
    EXPECT_FLOAT_EQ(voices[2].gain, 0.8f);
    EXPECT_GT(voices[1].offsetSeconds, voices[2].offsetSeconds);
    EXPECT_EQ(device.busyVoices(), 3);

    // Shots already playing follow the new volume and keep their own scale, so ShotA goes to 0.5 *
    // 0.5.
    source->SetVolume(0.5f);
    voices = source->DebugVoices();
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
    EXPECT_FLOAT_EQ(voices[2].gain, 0.5f);

    // Stopping the own clip is not needed for a one-shot to be heard.
    Frames(10);  // ShotA (0.2 s) has ended; ShotB and the own clip go on
    EXPECT_EQ(device.busyVoices(), 2);
    source->PlayOneShot(Tone(0.1));
    EXPECT_EQ(source->DebugVoices().size(), 3u);  // ended one-shots are forgotten
    source->Stop();
    EXPECT_EQ(device.busyVoices(), 0);
}

TEST_F(AudioTest, DisablingDeactivatingOrDestroyingSilencesTheSource) {
    enum class Action { Disable, Deactivate, DestroyObject, DestroyComponent };
    for (Action action :
         {Action::Disable, Action::Deactivate, Action::DestroyObject, Action::DestroyComponent}) {
        SCOPED_TRACE(static_cast<int>(action));
        // The looping clip and the 1 s shot both outlast the two frames of a round, so only the
        // action can silence them. Each round also has to end with no busy voice, or the count of
        // 2 in the next would be off.
        auto* source = NewSource(Tone(1.0));
        source->SetLoop(true);
        source->Play();
        source->PlayOneShot(Tone(1.0));
        Frame();
        ASSERT_EQ(device.busyVoices(), 2);
        // Disabling and deactivating must free the voices within the call itself. Destruction is
        // only checked after the next frame, because it is carried out there.
        switch (action) {
            case Action::Disable:
                source->SetEnabled(false);
                EXPECT_EQ(device.busyVoices(), 0);
                break;
            case Action::Deactivate:
                source->gameObject()->SetActive(false);
                EXPECT_EQ(device.busyVoices(), 0);
                break;
            case Action::DestroyObject:
                Destroy(source->gameObject());
                break;
            case Action::DestroyComponent:
                Destroy(source);
                break;
        }
        Frame();  // destruction silences within the frame, before anything more is mixed
        EXPECT_EQ(device.busyVoices(), 0);
        EXPECT_EQ(device.lastFramePeak(), 0.0f);
    }
}

TEST_F(AudioTest, PlayingADisabledSourceIsRefused) {
    auto* source = NewSource(Tone(0.5));
    source->SetEnabled(false);
    LogCapture log;
    source->Play();
    // A one-shot is refused on a disabled source just as the source's own clip is.
    source->PlayOneShot(Tone(0.5));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device.busyVoices(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on \"Speaker\": cannot play"));
    // No clip is no sound and no complaint.
    log.Clear();
    NewSource(nullptr)->Play();
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Leaves only 4 voices, so a handful of sounds fills the pool.
class SmallPoolTest : public EngineTest {
  protected:
    AudioDevice device{engine, SilentOptions(4)};
};

TEST_F(SmallPoolTest, AFullPoolGivesTheOldestOneShotsVoiceToTheNewSound) {
    auto* own = GameObject::Create("Own")->AddComponent<AudioSource>();
    own->SetClip(Tone(2.0, 0.5f, "Own"));
    own->Play();
    auto* shots = GameObject::Create("Shots")->AddComponent<AudioSource>();
    // A frame passes between the shots, so their ages differ. With the 2 s clip of the other
    // source they fill all 4 voices, and none of them ends during the test.
    for (const char* name : {"First", "Second", "Third"}) {
        shots->PlayOneShot(Tone(2.0, 0.5f, name));
        Frame();
    }
    EXPECT_EQ(device.busyVoices(), 4);
    shots->PlayOneShot(Tone(2.0, 0.5f, "Fourth"));
    EXPECT_EQ(device.busyVoices(), 4);
    std::vector<std::string> playing;
    for (const auto& voice : shots->DebugVoices()) playing.push_back(voice.clipName);
    // First has lost its voice to Fourth, and the remaining shots keep their order.
    EXPECT_EQ(playing, (std::vector<std::string>{"Second", "Third", "Fourth"}));
    EXPECT_TRUE(own->isPlaying());  // a source's own clip is never taken
}

TEST_F(SmallPoolTest, APoolFullOfOwnClipsDropsNewSoundsWithOneWarning) {
    std::vector<AudioSource*> sources;
    // Looping clips never end by themselves, so the pool stays full until one is stopped.
    for (int i = 0; i < 4; ++i) {
        sources.push_back(GameObject::Create("Loop")->AddComponent<AudioSource>());
        sources.back()->SetClip(Tone(0.5));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    LogCapture log;
    auto* late = GameObject::Create("Late")->AddComponent<AudioSource>();
    late->SetClip(Tone(0.5));
    late->Play();
    late->PlayOneShot(Tone(0.5));
    EXPECT_FALSE(late->isPlaying());
    // Two sounds were turned away, the clip and the one-shot, but the log has a single warning, so
    // a busy scene does not fill it with repeats.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "all 4 voices are busy"));
    // A voice freed is a voice to have.
    sources[0]->Stop();
    late->Play();
    EXPECT_TRUE(late->isPlaying());
}

TEST_F(AudioTest, ASourceOutlivingItsDeviceDoesNothing) {
    AudioSource* source;
    {
        AudioDevice own(engine, SilentOptions());
        // The inner device is current at this point, so the voice comes from it and not from the
        // fixture's.
        source = NewSource(Tone(0.5));
        source->Play();
        EXPECT_TRUE(source->isPlaying());
    }
    // The fixture's device is current again; the voice of the closed one is gone.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->DebugVoices().empty());
    // These calls reach a source whose voice went away with its device, so neither may touch the
    // old voice. Play then takes a new one from the device that is current now.
    source->SetVolume(0.5f);
    source->Stop();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, TemplatesNameTheirClipAndSettings) {
    ComponentRegistry registry;
    // The component type has to be registered before a template is parsed with this registry,
    // since the type name in the JSON is looked up there.
    RegisterAudioComponents(registry);
    std::string error;
    const auto saw = Template::Parse(R"({"name": "Saw", "components": [{"type": "AudioSource",
        "clip": "SawActive", "loop": true, "volume": 0.6, "pitch": 1.25, "playOnAwake": true}]})",
                                     "saw.json", &error, {&registry});
    ASSERT_TRUE(saw) << error;
    auto* source = Instantiate(*saw)->GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->clip());
    // The template shares the cached clip rather than holding one of its own.
    EXPECT_EQ(source->clip(), AudioClips::Get("SawActive"));
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.25f);
    EXPECT_FALSE(source->mute());
    EXPECT_TRUE(source->isPlaying());  // playOnAwake was set before the source woke
    const auto voices = source->DebugVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain, 0.6f);
    EXPECT_TRUE(voices[0].looping);

    // A null clip is a valid setting and means a source without sound, unlike the unknown names
    // below.
    const auto silent = Template::Parse(
        R"({"name": "Quiet", "components": [{"type": "AudioSource", "clip": null}]})", "q.json",
        &error, {&registry});
    ASSERT_TRUE(silent) << error;
    auto* quiet = Instantiate(*silent)->GetComponent<AudioSource>();
    EXPECT_FALSE(quiet->clip());
    EXPECT_FALSE(quiet->playOnAwake());
    EXPECT_FALSE(quiet->isPlaying());

    // Here the first field is only the value of clip. A bad name is refused while the template is
    // parsed, before any object is made from it.
    const BadRecipe bad[] = {
        {R"("NoSuchSound")", "no sound \"NoSuchSound\""},
        {R"("../Saw")", "\"../Saw\" is not a clip name"},
        {R"(3)", "expected a clip name"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(Template::Parse(std::string(R"({"name": "Bad", "components": [{"type":
            "AudioSource", "clip": )") + c.json +
                                         "}]}",
                                     "bad.json", &error, {&registry}));
        EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
        // The message has to give the template file, the field and the reason, so that the mistake
        // can be found from the log line alone.
        EXPECT_NE(error.find("clip"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace crashlab::testing
