// Music tracks written as notes: pitches, lengths and rests become layers at the right times,
// short lines repeat to fill the track, faults name the voice and the token, and every shipped
// track reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/audio/MusicRecipe.h"
#include "platform/storage/Files.h"

namespace crashlab::testing {
namespace {

using Json = nlohmann::json;

// Tuning starts from A4 at 440 Hz, and each semitone multiplies by the twelfth root of two. A#4 is
// one step up, 466.164 Hz, and Bb3 is the same key an octave lower, exactly half of that, so
// sharps and flats must agree.
TEST(MusicRecipeTest, NoteNamesGiveEqualTemperedPitches) {
    struct Case {
        const char* note;
        float hz;
    } cases[] = {{"A4", 440},      {"A#4", 466.164f}, {"Bb3", 233.082f},
                 {"C4", 261.626f}, {"E2", 82.407f},   {"C8", 4186.01f}};
    for (const Case& c : cases) {
        // The next line dereferences the result, so a rejected name has to end the test here.
        ASSERT_TRUE(NoteFrequency(c.note)) << c.note;
        EXPECT_NEAR(*NoteFrequency(c.note), c.hz, 0.01f) << c.note;
    }
    // These cover a letter past G, a missing octave with and without an accidental, a lower-case
    // letter, an octave above the accepted range and a two-digit octave.
    for (const char* bad : {"H4", "A", "a4", "A9", "C#", "Cb44"})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(MusicRecipeTest, NotesBecomeLayersAtTheirBeatsAndShortLinesRepeat) {
    // 120 bpm: half a second a beat; two bars of four beats last 4 s.
    const Json track = {
        {"bpm", 120},
        {"bars", 2},
        {"voices",
         {{{"instrument", {{"wave", "triangle"}, {"gain", 0.7}, {"freqEnd", 0.5}}},
           {"legato", 0.8},
           {"notes", "C4 E4:2 - G4/2 A4/2"}},
          {{"instrument", {{"wave", "noise"}, {"gain", 0.3}}}, {"notes", "x:2 -:2"}}}}};
    // In the first line a colon multiplies the beat and a slash divides it: 1 + 2 + 1 + 0.5 + 0.5
    // makes five beats, or 2.5 s, so the second pass begins at 2.5 s.
    std::string error;
    const auto recipe = ParseMusicRecipe(track, "t.json", "Tune", &error);
    ASSERT_TRUE(recipe) << error;
    EXPECT_FLOAT_EQ(recipe->duration, 4);
    EXPECT_TRUE(recipe->loop);
    EXPECT_EQ(recipe->name, "Tune");
    // The five-beat line plays once whole (C E G A) and then its first two notes (C E) until
    // the track ends; the drum line of a bar plays twice.
    const float starts[] = {0, 0.5f, 2.0f, 2.25f, 2.5f, 3.0f};
    // The rest at 1.5 s moves time on but adds no layer, which is why G4 follows E4 here.
    const char* notes[] = {"C4", "E4", "G4", "A4", "C4", "E4"};
    // Layers are grouped by voice, not sorted by time: indexes 0 to 5 are the melody, 6 and 7 the
    // drum.
    ASSERT_EQ(recipe->layers.size(), 6u + 2u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const SoundLayer& layer = recipe->layers[i];
        EXPECT_NEAR(layer.delay, starts[i], 1e-5);
        EXPECT_NEAR(layer.freq, *NoteFrequency(notes[i]), 1e-3);
        // The instrument's freqEnd is a ratio of each note's own pitch, not a value in hertz, so
        // one instrument slides equally at any pitch.
        EXPECT_NEAR(layer.freqEnd, layer.freq * 0.5f, 1e-3);
        EXPECT_FLOAT_EQ(layer.gain, 0.7f);
    }
    // Legato shortens only the sounding part: E4 fills 1 s of the line but sounds for 0.8 s, and
    // later starts don't move.
    EXPECT_NEAR(recipe->layers[1].length, 2 * 0.5f * 0.8f, 1e-5);  // two beats at 0.8 legato
    EXPECT_NEAR(recipe->layers[2].length, 0.25f * 0.8f, 1e-5);
    EXPECT_NEAR(recipe->layers[5].length, 1.0f * 0.8f, 1e-5) << "cut at the track's end";
    EXPECT_EQ(recipe->layers[6].wave, SoundLayer::Wave::Noise);
    EXPECT_NEAR(recipe->layers[7].delay, 2, 1e-5);
}

TEST(MusicRecipeTest, FaultsNameTheFieldAndTheToken) {
    // Messages count voices from 0 but tokens from 1. The limits come from four-beat bars: C4:5
    // overruns a one-bar track, and nine bars at 60 bpm take 36 s.
    struct Case {
        Json track;
        const char* message;
    } cases[] = {
        {{{"bpm", 120},
          {"bars", 1},
          {"voices", {{{"instrument", {{"wave", "sine"}}}, {"notes", "C4 H4"}}}}},
         "t.json: voices[0].notes: token 2 \"H4\": not a pitch"},
        {{{"bpm", 120},
          {"bars", 1},
          {"voices", {{{"instrument", {{"wave", "sine"}}}, {"notes", "C4:0"}}}}},
         "t.json: voices[0].notes: token 1 \"C4:0\": not a length"},
        {{{"bpm", 120},
          {"bars", 1},
          {"voices", {{{"instrument", {{"wave", "sine"}}}, {"notes", "C4:5"}}}}},
         "t.json: voices[0].notes: is longer than the track"},
        {{{"bpm", 60},
          {"bars", 9},
          {"voices", {{{"instrument", {{"wave", "sine"}}}, {"notes", "C4"}}}}},
         "t.json: bars: the track lasts 36 s; at most 30"},
        {{{"bpm", 120},
          {"bars", 1},
          {"voices", {{{"instrument", {{"wave", "sine"}, {"decay", -1}}}, {"notes", "C4"}}}}},
         "t.json: voices[0].instrument.decay: must be from 0 to 60 (got -1)"},
        {{{"bpm", 120}, {"bars", 1}, {"tempo", 3}, {"voices", Json::array()}},
         "t.json: tempo: unknown field"},
        {{{"bpm", 120},
          {"bars", 1},
          {"voices", {{{"instrument", {{"wave", "sine"}}}, {"notes", "x"}}}}},
         "t.json: voices[0].notes: \"x\" needs a \"freq\" in the instrument"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseMusicRecipe(c.track, "t.json", "", &error)) << c.message;
        // The whole text is compared, so rewording a parser message means updating this table.
        EXPECT_EQ(error, c.message);
    }
}

TEST(MusicRecipeTest, EveryShippedTrackReads) {
    const auto folder = std::filesystem::path(CRASHLAB_SOURCE_CONTENT) / "music";
    const Json list = Json::parse(*Files::ReadAll(folder / "tracks.json"));
    std::vector<std::string> clips;
    // A missing key makes at() throw, which fails the test.
    for (const auto& track : list.at("background")) clips.push_back(track.at("clip"));
    clips.push_back(list.at("run"));
    // Without a minimum count, an emptied list would let the loop below pass after checking almost
    // nothing.
    EXPECT_GE(clips.size(), 3u);
    for (const std::string& clip : clips) {
        std::string error;
        const auto recipe = LoadMusicRecipe(folder / (clip + ".json"), clip, &error);
        ASSERT_TRUE(recipe) << error;
        // These floors catch a track that parses but is nearly empty or far too short.
        EXPECT_GT(recipe->duration, 10) << clip;
        EXPECT_GT(recipe->layers.size(), 50u) << clip;
    }
}

}  // namespace
}  // namespace crashlab::testing
