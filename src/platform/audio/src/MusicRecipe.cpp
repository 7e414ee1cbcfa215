// Reading music tracks: notes become the layers of one looping recipe.
#include "platform/audio/MusicRecipe.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "RecipeFile.h"

namespace crashlab {
namespace {

using Json = nlohmann::json;

// ParseSoundRecipe caps "duration" at 30 as well. A larger value here would just move the refusal
// there, with an error about a field the track never contained.
constexpr float kMaxSeconds = 30;  // the longest clip a recipe renders

// With neither `freq` nor `own` set the note is a rest: it takes up its beats but adds no layer.
// ReadToken sets at most one of the two.
struct Note {
    std::optional<float> freq;  // none: a rest
    bool own = false;           // "x": the instrument's own pitch
    float beats = 1;
};

// Keeps the first error and ignores later ones, so the text reported is the one nearest the cause.
// Both Fail methods return false, which lets a check record its problem and fail in one
// expression.
class MusicReader {
  public:
    explicit MusicReader(std::string_view source) : source_(source) {}
    bool Fail(const std::string& path, const std::string& problem) {
        if (error_.empty()) error_ = source_ + ": " + path + ": " + problem;
        return false;
    }
    // For messages that already name the source, such as those coming back from ParseSoundRecipe;
    // Fail would prefix it a second time.
    bool FailRaw(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    const std::string& error() const { return error_; }

    bool Number(const Json& object, const std::string& path, const char* key, float& out, float min,
                float max, bool required = false) {
        const auto it = object.find(key);
        const std::string field = path.empty() ? key : path + "." + key;
        if (it == object.end()) return !required || Fail(field, "is required");
        if (!it->is_number()) return Fail(field, "must be a number");
        const double value = it->get<double>();
        // Written as a negated "in range" test so that NaN, which fails every comparison, is
        // refused too.
        if (!(value >= min && value <= max)) {
            std::ostringstream range;
            range << "must be from " << min << " to " << max << " (got " << value << ")";
            return Fail(field, range.str());
        }
        out = static_cast<float>(value);
        return true;
    }

  private:
    std::string source_;
    std::string error_;
};

// "C4:2", "F#3/2", "x", "-"
bool ReadToken(std::string_view token, Note& note, std::string& problem) {
    // Without a separator `split` is npos, `pitch` is the whole token and the note keeps its
    // default of one beat.
    size_t split = token.find_first_of(":/");
    const std::string_view pitch = token.substr(0, split);
    if (split != std::string_view::npos) {
        const std::string number(token.substr(split + 1));
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        // `end` must reach the end of the text, so "2x" is refused. NaN fails the "above 0" test
        // and infinity the limit of 64.
        if (number.empty() || end != number.c_str() + number.size() || !(value > 0) || value > 64) {
            problem = "not a length";
            return false;
        }
        // A colon multiplies the beat and a slash divides it: "C4:2" lasts 2 beats, "C4/2" half a
        // beat.
        note.beats = static_cast<float>(token[split] == ':' ? value : 1 / value);
    }
    if (pitch == "-") return true;
    if (pitch == "x") {
        note.own = true;
        return true;
    }
    note.freq = NoteFrequency(pitch);
    if (!note.freq) {
        problem = "not a pitch";
        return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// Computes equal temperament from A4 = 440 Hz. Accepts a capital letter A to G, one optional
// accidental and one octave digit 0 to 8; anything else gives nothing.
std::optional<float> NoteFrequency(std::string_view note) {
    if (note.size() < 2 || note.size() > 4) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t at = 1;
    // The semitone may leave 0 to 11 here, which the sum below absorbs: "Cb4" has semitone -1 and
    // comes out 10 below A4, the same pitch as "B3".
    if (note[at] == '#') {
        ++semitone;
        ++at;
    } else if (note[at] == 'b') {
        --semitone;
        ++at;
    }
    // The length test must come first: for "F#" `at` is already 2, past the last character, and
    // the test returns before `note[at]` is read.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') return std::nullopt;
    const int octave = note[at] - '0';
    // C4 gives 0 * 12 + 0 - 9 = -9, about 261.6 Hz; A5 gives 12 + 9 - 9 = 12, which is 880 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::pow(2.0, fromA4 / 12.0));
}

// Works in two stages. The mix fields go into a sound-shaped object that ParseSoundRecipe checks
// and fills with defaults; then each voice's notes are expanded into copies of its instrument
// layer, placed in time by `delay` and `length`. On failure the first error is copied to `error`
// and nothing is returned.
std::optional<SoundRecipe> ParseMusicRecipe(const nlohmann::json& json, std::string_view source,
                                            std::string_view name, std::string* error) {
    MusicReader reader(source);
    auto fail = [&]() -> std::optional<SoundRecipe> {
        if (error) *error = reader.error();
        return std::nullopt;
    };
    if (!json.is_object()) {
        reader.FailRaw(std::string(source) + ": a music track must be a JSON object");
        return fail();
    }
    // The mix fields are a sound recipe's; they are checked by its reader.
    Json mix = Json::object();
    static constexpr const char* kMixKeys[] = {"name",      "sampleRate", "seed",    "gain",
                                               "normalize", "drive",      "lowpass", "highpass"};
    for (const auto& [key, value] : json.items()) {
        bool known = key == "bpm" || key == "bars" || key == "beatsPerBar" || key == "voices";
        for (const char* k : kMixKeys)
            if (key == k) {
                mix[key] = value;
                known = true;
            }
        // The comma operator records the problem first and then returns what fail() yields; the
        // same form is used throughout this function.
        if (!known) return reader.Fail(key, "unknown field"), fail();
    }
    float bpm = 0, bars = 0, beatsPerBar = 4;
    if (!reader.Number(json, "", "bpm", bpm, 30, 300, true) ||
        !reader.Number(json, "", "bars", bars, 1, 64, true) ||
        !reader.Number(json, "", "beatsPerBar", beatsPerBar, 1, 16))
        return fail();
    // Number accepts fractions, so 2.5 bars gets past the range check and is caught here.
    if (bars != std::floor(bars) || beatsPerBar != std::floor(beatsPerBar))
        return reader.Fail("bars", "bars and beats per bar must be whole numbers"), fail();
    // At 120 bpm a beat is 0.5 s, so 8 bars of 4 beats are 32 beats and last 16 s.
    const float beatSeconds = 60 / bpm;
    const float totalBeats = bars * beatsPerBar;
    const float duration = totalBeats * beatSeconds;
    if (duration > kMaxSeconds) {
        std::ostringstream problem;
        problem << "the track lasts " << duration << " s; at most " << kMaxSeconds;
        return reader.Fail("bars", problem.str()), fail();
    }
    // Duration and looping follow from the track itself, which is why a track that gives
    // "duration" or "loop" is refused above as having an unknown field.
    mix["duration"] = duration;
    mix["loop"] = true;
    // A placeholder: ParseSoundRecipe refuses an empty layer list. It is cleared again once the
    // mix has been read.
    mix["layers"] = Json::array({Json{{"wave", "sine"}, {"freq", 440}}});
    std::string mixError;
    std::optional<SoundRecipe> recipe = ParseSoundRecipe(mix, source, name, &mixError);
    if (!recipe) return reader.FailRaw(mixError), fail();
    recipe->layers.clear();

    const auto voices = json.find("voices");
    if (voices == json.end()) return reader.Fail("voices", "is required"), fail();
    if (!voices->is_array() || voices->empty() || voices->size() > 16)
        return reader.Fail("voices", "must be a list of 1 to 16 voices"), fail();
    for (size_t v = 0; v < voices->size(); ++v) {
        const std::string path = "voices[" + std::to_string(v) + "]";
        const Json& voice = (*voices)[v];
        if (!voice.is_object()) return reader.Fail(path, "must be an object"), fail();
        for (const auto& [key, value] : voice.items())
            if (key != "instrument" && key != "notes" && key != "legato" && key != "repeat")
                return reader.Fail(path + "." + key, "unknown field"), fail();
        float legato = 0.9f;
        if (!reader.Number(voice, path, "legato", legato, 0.05f, 1)) return fail();
        bool repeat = true;
        if (const auto it = voice.find("repeat"); it != voice.end()) {
            if (!it->is_boolean())
                return reader.Fail(path + ".repeat", "must be true or false"), fail();
            repeat = it->get<bool>();
        }
        // The instrument is one recipe layer; reading it as one names its faults.
        const auto instrument = voice.find("instrument");
        if (instrument == voice.end() || !instrument->is_object())
            return reader.Fail(path + ".instrument", "must be an object"), fail();
        // Each note overwrites both fields, so a value given here would be silently lost.
        for (const char* key : {"delay", "length"})
            if (instrument->contains(key))
                return reader.Fail(path + ".instrument." + key, "is set by the notes"), fail();
        Json probe = *instrument;
        const bool noise = probe.value("wave", "") == "noise";
        // 0 stands for "no pitch of its own". It cannot clash with a real value, since
        // ParseSoundRecipe requires "freq" to be above 0.
        const float ownFreq = probe.value("freq", 0.0f);
        float ratio = 1;
        // In an instrument "freqEnd" is a ratio to the note's pitch, not a frequency: 0.5 glides
        // down an octave, so an A4 ends at 220 Hz. It is removed from the probe because
        // ParseSoundRecipe would read it as hertz.
        if (const auto end = probe.find("freqEnd"); end != probe.end()) {
            if (!reader.Number(*instrument, path + ".instrument", "freqEnd", ratio, 0.01f, 8))
                return fail();
            probe.erase("freqEnd");
        }
        // Tuned waves need a "freq" to pass ParseSoundRecipe. `ownFreq` stays 0, so "x" is still
        // refused below and this 440 is replaced by the pitch of each sounding note.
        if (!probe.contains("freq") && !noise) probe["freq"] = 440;
        Json oneLayer = {{"duration", duration}, {"layers", Json::array({probe})}};
        std::string layerError;
        auto read = ParseSoundRecipe(oneLayer, source, "", &layerError);
        if (!read) {
            // The probe was the sole layer of a made-up recipe, so its path means nothing to the
            // reader of the track: "layers[0].wave" becomes "voices[2].instrument.wave".
            const std::string from = "layers[0]";
            if (const size_t at = layerError.find(from); at != std::string::npos)
                layerError.replace(at, from.size(), path + ".instrument");
            return reader.FailRaw(layerError), fail();
        }
        const SoundLayer base = read->layers[0];

        const auto notes = voice.find("notes");
        if (notes == voice.end() || !notes->is_string())
            return reader.Fail(path + ".notes", "must be a string of notes"), fail();
        std::vector<Note> line;
        std::istringstream tokens(notes->get<std::string>());
        std::string token;
        float lineBeats = 0;
        while (tokens >> token) {
            Note note;
            std::string problem;
            // `line` holds the tokens read so far, rests included, so its size plus one is this
            // token's position counted from 1.
            if (!ReadToken(token, note, problem))
                return reader.Fail(path + ".notes", "token " + std::to_string(line.size() + 1) +
                                                        " " + Quoted(token) + ": " + problem),
                       fail();
            // Noise may use "x" without a "freq", because a noise layer does not require one.
            if (note.own && !noise && ownFreq <= 0)
                return reader.Fail(path + ".notes", "\"x\" needs a \"freq\" in the instrument"),
                       fail();
            line.push_back(note);
            lineBeats += note.beats;
        }
        if (line.empty()) return reader.Fail(path + ".notes", "has no notes"), fail();
        // The tolerance absorbs rounding in the float sum, for example from three notes of a third
        // of a beat. The loop below uses the same margin.
        if (lineBeats > totalBeats + 1e-4f)
            return reader.Fail(path + ".notes", "is longer than the track"), fail();
        float at = 0;  // beats
        // The line is laid down once and then, if `repeat` is set, again until the track is full.
        // A 3-beat line in an 8-beat track starts at beats 0, 3 and 6, and the last pass is cut at
        // 8.
        for (bool first = true; first || (repeat && at + 1e-4f < totalBeats); first = false) {
            for (const Note& note : line) {
                if (at + 1e-4f >= totalBeats) break;
                // The note is cut at the track's end before legato shortens it: 4 beats starting
                // at beat 6 of 8 leave 2, which sound for 1.8 at legato 0.9.
                const float length = std::min(note.beats, totalBeats - at) * legato;
                if (note.freq || note.own) {
                    SoundLayer layer = base;
                    layer.delay = at * beatSeconds;
                    layer.length = length * beatSeconds;
                    if (note.freq) {
                        layer.freq = *note.freq;
                        layer.freqEnd = *note.freq * ratio;
                    } else if (ownFreq > 0) {
                        layer.freq = ownFreq;
                        layer.freqEnd = ownFreq * ratio;
                    }
                    // Added after ParseSoundRecipe has returned, so its limit of 32 layers does
                    // not bind the notes of a track.
                    recipe->layers.push_back(layer);
                }
                // Time moves on by the full beats, not the shortened length; the difference is the
                // gap legato leaves between notes.
                at += note.beats;
            }
        }
    }
    // ParseSoundRecipe leaves `error` untouched on success, whereas this function empties it.
    if (error) error->clear();
    return recipe;
}

std::optional<SoundRecipe> LoadMusicRecipe(const std::filesystem::path& file, std::string_view name,
                                           std::string* error) {
    const auto json = ReadRecipeFile(file, error);
    if (!json) return std::nullopt;
    return ParseMusicRecipe(*json, file.string(), name, error);
}

}  // namespace crashlab
