#pragma once
// Background music written as notes instead of recorded samples: voices, each an instrument (the
// fields of one recipe layer, see SoundRecipe.h) and a line of notes, at a tempo. The line is
// repeated to fill the track, so a one-bar drum pattern plays under an eight-bar tune. The notes
// become the layers of one looping sound recipe, synthesised like every other sound. Tracks are
// content/music/<Name>.json, e.g.
//
//   {"name": "Backyard", "bpm": 100, "bars": 8,
//    "voices": [{"instrument": {"wave": "triangle", "gain": 0.5, "decay": 0.4},
//                "notes": "C4 E4 G4:2 - A4/2 G4/2 E4:2"}],
//    "lowpass": 6000}
//
// Track fields ("bpm", "bars" and "voices" required):
//   name          must match the file name when given
//   bpm           beats per minute, 30..300
//   bars          track length in bars, 1..64; the whole track is at most 30 s
//   beatsPerBar   1..16, default 4
//   sampleRate, seed, gain, normalize, drive, lowpass, highpass   as in a sound recipe
// Voice fields:
//   instrument    a recipe layer without "freq", "delay" or "length"; its "freqEnd" is read as a
//                 ratio of each note's pitch (0.5 = a fall of an octave), default 1
//   notes         tokens split by blanks: a pitch ("C4", "F#3", "Bb2"), "x" (the instrument's
//                 own pitch, for drums: "freq" then belongs in the instrument) or "-" (a rest),
//                 then optionally ":beats" (a length of that many beats) or "/n" (a 1/n beat),
//                 default one beat
//   legato        the part of each note's length it sounds, 0.05..1, default 0.9
//   repeat        true (default): the line repeats to fill the track; false: it plays once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundRecipe.h"

namespace crashlab {

// The track as one looping recipe of one layer per note. Errors read like a recipe's:
// "<source>: voices[1].notes: token 4 "H4": not a pitch".
std::optional<SoundRecipe> ParseMusicRecipe(const nlohmann::json& json, std::string_view source,
                                            std::string_view name, std::string* error = nullptr);
std::optional<SoundRecipe> LoadMusicRecipe(const std::filesystem::path& file, std::string_view name,
                                           std::string* error = nullptr);

// The pitch of a note name in Hz (A4 = 440, equal temperament), or nothing for a bad name.
std::optional<float> NoteFrequency(std::string_view note);

}  // namespace crashlab
