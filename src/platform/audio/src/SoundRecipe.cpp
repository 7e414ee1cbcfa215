// Reading sound recipes: every field checked, every error naming the file and the field.
#include <cmath>
#include <initializer_list>
#include <sstream>

#include "RecipeFile.h"
#include "platform/audio/SoundRecipe.h"
#include "platform/storage/Files.h"

namespace crashlab {
namespace {

using Json = nlohmann::json;

// Stream formatting drops trailing zeros, so a limit reads "30" where std::to_string would give
// "30.000000".
std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Only the lower bound can be exclusive. Fields that must stay below their maximum, "duty" and
// "delay", get a separate check in ReadLayer.
struct Range {
    double min;
    double max;
    bool minExclusive = false;
};

// Checks fields one at a time and remembers the first problem. Each check returns false once it
// has recorded one, so callers chain them with || and stop at the first failure; a false result
// therefore comes with an error text.
class RecipeReader {
  public:
    explicit RecipeReader(std::string_view source) : source_(source) {}

    bool Fail(const std::string& path, const std::string& problem) {
        if (error_.empty()) error_ = source_ + ": " + path + ": " + problem;
        return false;
    }
    const std::string& error() const { return error_; }

    bool IsObject(const Json& json, const std::string& path) {
        return json.is_object() || Fail(path, "must be an object");
    }

    // Every key must be one the format knows.
    bool KnownKeys(const Json& object, const std::string& path,
                   std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (std::string_view k : known) found = found || key == k;
            if (!found) return Fail(Join(path, key), "unknown field");
        }
        return true;
    }

    // Leaves `out` alone when the key is absent (unless required).
    bool Number(const Json& object, const std::string& path, const char* key, float& out,
                Range range, bool required = false) {
        const auto it = object.find(key);
        const std::string field = Join(path, key);
        if (it == object.end()) return !required || Fail(field, "is required");
        if (!it->is_number()) return Fail(field, "must be a number");
        const double value = it->get<double>();
        // Both bounds are tested in negated form so that NaN counts as out of range.
        const bool belowMin = range.minExclusive ? !(value > range.min) : !(value >= range.min);
        if (belowMin || !(value <= range.max)) {
            return Fail(field, "must be " + std::string(range.minExclusive ? "above " : "from ") +
                                   FormatNumber(range.min) + " to " + FormatNumber(range.max) +
                                   " (got " + FormatNumber(value) + ")");
        }
        out = static_cast<float>(value);
        return true;
    }

    // Works in 64 bits whatever the field's final type; the caller narrows the value after the
    // range check. An absent key leaves `out` alone.
    bool Integer(const Json& object, const std::string& path, const char* key, int64_t& out,
                 int64_t min, int64_t max) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        const std::string field = Join(path, key);
        // The JSON type decides, not the value: 44100.0 is a floating-point number to the library
        // and is refused.
        if (!it->is_number_integer()) return Fail(field, "must be a whole number");
        const bool isUnsigned = it->is_number_unsigned();
        // An unsigned value above INT64_MAX would turn negative when read as int64_t. It is pinned
        // to INT64_MAX instead, so it fails as too large, and the message still prints the number
        // as written because it uses dump().
        const int64_t value = isUnsigned && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                                  ? INT64_MAX
                                  : it->get<int64_t>();
        if (value < min || value > max)
            return Fail(field, "must be from " + std::to_string(min) + " to " +
                                   std::to_string(max) + " (got " + it->dump() + ")");
        out = value;
        return true;
    }

    bool Bool(const Json& object, const std::string& path, const char* key, bool& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(Join(path, key), "must be true or false");
        out = it->get<bool>();
        return true;
    }

    // Maps a string to an enum value by exact, case-sensitive match. The list of names is built
    // before the type check because both error messages quote it.
    template <class E>
    bool Choice(const Json& object, const std::string& path, const char* key, E& out,
                std::initializer_list<std::pair<std::string_view, E>> choices, bool required) {
        const auto it = object.find(key);
        const std::string field = Join(path, key);
        if (it == object.end()) return !required || Fail(field, "is required");
        std::string names;
        for (const auto& [name, value] : choices)
            names += (names.empty() ? "" : ", ") + std::string(name);
        if (!it->is_string()) return Fail(field, "must be one of " + names);
        const std::string text = it->get<std::string>();
        for (const auto& [name, value] : choices) {
            if (text == name) {
                out = value;
                return true;
            }
        }
        return Fail(field,
                    "unknown " + std::string(key) + " \"" + text + "\" (one of " + names + ")");
    }

    // Top-level fields have an empty path and get no leading dot: "" and "gain" give "gain",
    // "layers[0]" and "gain" give "layers[0].gain".
    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

  private:
    std::string source_;
    std::string error_;
};

// The object itself is optional, but once present it must give both "rate" and "depth". `maxDepth`
// differs by use: 0.99 for vibrato, 1 for tremolo.
bool ReadModulation(RecipeReader& reader, const Json& layer, const std::string& path,
                    const char* key, float maxDepth, SoundModulation& out) {
    const auto it = layer.find(key);
    if (it == layer.end()) return true;
    const std::string field = RecipeReader::Join(path, key);
    return reader.IsObject(*it, field) && reader.KnownKeys(*it, field, {"rate", "depth"}) &&
           reader.Number(*it, field, "rate", out.rate, {0, 1000}, true) &&
           reader.Number(*it, field, "depth", out.depth, {0, maxDepth}, true);
}

// Reads into a local filter and assigns `out` just at the end, so a layer without the key keeps an
// empty optional and a failed read never leaves half a filter behind.
bool ReadFilter(RecipeReader& reader, const Json& layer, const std::string& path, float nyquist,
                std::optional<SoundFilter>& out) {
    const auto it = layer.find("filter");
    if (it == layer.end()) return true;
    const std::string field = RecipeReader::Join(path, "filter");
    SoundFilter filter;
    using Type = SoundFilter::Type;
    // The lower bound is exclusive and the upper is half the sample rate, so at 8000 samples per
    // second 4000 Hz is still accepted.
    const Range audible{0, nyquist, true};
    if (!reader.IsObject(*it, field) ||
        !reader.KnownKeys(*it, field, {"type", "freq", "freqEnd", "q"}) ||
        !reader.Choice(*it, field, "type", filter.type,
                       {{"lowpass", Type::Lowpass},
                        {"highpass", Type::Highpass},
                        {"bandpass", Type::Bandpass}},
                       true) ||
        !reader.Number(*it, field, "freq", filter.freq, audible, true))
        return false;
    // Has to sit between the two chains: `freq` must be known before it can serve as the default.
    // Without "freqEnd" start and end are equal and the cutoff does not sweep.
    filter.freqEnd = filter.freq;
    if (!reader.Number(*it, field, "freqEnd", filter.freqEnd, audible) ||
        !reader.Number(*it, field, "q", filter.q, {0.1, 30}))
        return false;
    out = filter;
    return true;
}

// Needs `recipe.sampleRate` and `recipe.duration` to be final, since they bound the frequencies
// and times here. ParseSoundRecipe reads both before its first call.
bool ReadLayer(RecipeReader& reader, const Json& json, const std::string& path,
               const SoundRecipe& recipe, SoundLayer& layer) {
    using Wave = SoundLayer::Wave;
    const float nyquist = static_cast<float>(recipe.sampleRate) / 2;
    if (!reader.IsObject(json, path) ||
        !reader.KnownKeys(json, path,
                          {"wave", "freq", "freqEnd", "gain", "delay", "length", "attack", "decay",
                           "duty", "vibrato", "tremolo", "filter"}) ||
        !reader.Choice(json, path, "wave", layer.wave,
                       {{"sine", Wave::Sine},
                        {"square", Wave::Square},
                        {"saw", Wave::Saw},
                        {"triangle", Wave::Triangle},
                        {"noise", Wave::Noise}},
                       true))
        return false;
    const Range audible{0, nyquist, true};
    // The wave has to be read first, because it decides whether "freq" is required: noise can do
    // without, the other waves cannot.
    if (!reader.Number(json, path, "freq", layer.freq, audible, layer.wave != Wave::Noise))
        return false;
    // The default for a missing "freqEnd" is a steady pitch; Number leaves the field alone when
    // the key is absent.
    layer.freqEnd = layer.freq;
    // Just noise can get here without "freq", as the other waves have already failed. An end with
    // no given start would sweep from a frequency the file never stated.
    if (json.contains("freqEnd") && !json.contains("freq"))
        return reader.Fail(RecipeReader::Join(path, "freqEnd"), "needs \"freq\" as well");
    if (!reader.Number(json, path, "freqEnd", layer.freqEnd, audible) ||
        !reader.Number(json, path, "gain", layer.gain, {0, 4}) ||
        !reader.Number(json, path, "delay", layer.delay, {0, recipe.duration}) ||
        !reader.Number(json, path, "length", layer.length, {0, recipe.duration, true}) ||
        !reader.Number(json, path, "attack", layer.attack, {0, recipe.duration}) ||
        !reader.Number(json, path, "decay", layer.decay, {0, 60}) ||
        !reader.Number(json, path, "duty", layer.duty, {0, 1, true}) ||
        !ReadModulation(reader, json, path, "vibrato", 0.99f, layer.vibrato) ||
        !ReadModulation(reader, json, path, "tremolo", 1, layer.tremolo) ||
        !ReadFilter(reader, json, path, nyquist, layer.filter))
        return false;
    // Range includes its maximum, so a duty of exactly 1 passed the check above.
    if (layer.duty >= 1) return reader.Fail(RecipeReader::Join(path, "duty"), "must be below 1");
    // Number has already refused a delay beyond the duration; this catches the one equal to it,
    // which would leave the layer no time to sound.
    if (layer.delay >= recipe.duration)
        return reader.Fail(RecipeReader::Join(path, "delay"), "starts after the clip ends");
    return true;
}

}  // namespace

// Reads in order of dependence: top-level fields, then the two filters bounded by the sample rate,
// then the layers bounded by rate and duration. Absent optional fields keep the defaults of
// SoundRecipe. On success `error` is not touched, so judge by the returned optional and not by the
// text.
std::optional<SoundRecipe> ParseSoundRecipe(const nlohmann::json& json, std::string_view source,
                                            std::string_view name, std::string* error) {
    RecipeReader reader(source);
    SoundRecipe recipe;
    recipe.name = std::string(name);
    auto fail = [&]() -> std::optional<SoundRecipe> {
        if (error) *error = reader.error();
        return std::nullopt;
    };
    auto failAt = [&](const std::string& path, const std::string& problem) {
        reader.Fail(path, problem);
        return fail();
    };
    if (!json.is_object()) {
        if (error) *error = std::string(source) + ": a sound recipe must be a JSON object";
        return std::nullopt;
    }
    if (!reader.KnownKeys(json, "",
                          {"name", "duration", "sampleRate", "seed", "loop", "gain", "normalize",
                           "drive", "lowpass", "highpass", "layers"}))
        return fail();

    if (const auto it = json.find("name"); it != json.end()) {
        if (!it->is_string()) return failAt("name", "must be a string");
        const std::string given = it->get<std::string>();
        // An empty `name` means there is nothing to match, which is how ParseMusicRecipe checks an
        // instrument. Otherwise a "name" in the JSON must equal it exactly.
        if (!name.empty() && given != name)
            return failAt("name", "\"" + given + "\" does not match the file name \"" +
                                      std::string(name) + "\"");
        recipe.name = given;
    }

    // Starting from the recipe's own values keeps the defaults when the keys are absent.
    int64_t sampleRate = recipe.sampleRate;
    int64_t seed = recipe.seed;
    if (!reader.Number(json, "", "duration", recipe.duration, {0, 30, true}, true) ||
        !reader.Integer(json, "", "sampleRate", sampleRate, 8000, 96000) ||
        !reader.Integer(json, "", "seed", seed, 0, UINT32_MAX) ||
        !reader.Bool(json, "", "loop", recipe.loop) ||
        !reader.Number(json, "", "gain", recipe.gain, {0, 4}) ||
        !reader.Number(json, "", "normalize", recipe.normalize, {0, 1, true}) ||
        !reader.Number(json, "", "drive", recipe.drive, {0, 20}))
        return fail();
    // The ranges checked above, up to 96000 and UINT32_MAX, fit the target types, so neither cast
    // loses anything.
    recipe.sampleRate = static_cast<int>(sampleRate);
    recipe.seed = static_cast<uint32_t>(seed);
    // Dividing by 2.0 keeps the half for odd rates: 11025 gives 5512.5, where integer division
    // would give 5512.
    const Range audible{0, recipe.sampleRate / 2.0, true};
    if (!reader.Number(json, "", "lowpass", recipe.lowpass, audible) ||
        !reader.Number(json, "", "highpass", recipe.highpass, audible))
        return fail();

    const auto layers = json.find("layers");
    if (layers == json.end()) return failAt("layers", "is required");
    if (!layers->is_array() || layers->empty() || layers->size() > 32)
        return failAt("layers", "must be a list of 1 to 32 layers");
    for (size_t i = 0; i < layers->size(); ++i) {
        SoundLayer layer;
        // The index goes into the path, so a bad wave in the second layer is reported as
        // "layers[1].wave". The first bad layer ends the whole read, and no partial recipe is
        // returned.
        if (!ReadLayer(reader, (*layers)[i], "layers[" + std::to_string(i) + "]", recipe, layer))
            return fail();
        recipe.layers.push_back(layer);
    }
    return recipe;
}

// Shared by sound and music recipes. It checks just that the text is JSON; whether the content is
// an object with the right fields is left to the two parse functions.
std::optional<nlohmann::json> ReadRecipeFile(const std::filesystem::path& file,
                                             std::string* error) {
    std::string readError;
    const auto text = Files::ReadAll(file, &readError);
    if (!text) {
        // The file layer's own message is preferred; the general text stands in when it gave none.
        if (error) *error = readError.empty() ? file.string() + ": cannot read" : readError;
        return std::nullopt;
    }
    try {
        return Json::parse(*text);
    } catch (const Json::parse_error& e) {
        // e.what() carries the line and column.
        if (error) *error = file.string() + ": malformed JSON: " + e.what();
        return std::nullopt;
    }
}

// The path serves as the source named in each field error, while `name` is what a "name" in the
// file must match. A read failure has already filled `error`, so it is passed on as it is.
std::optional<SoundRecipe> LoadSoundRecipe(const std::filesystem::path& file, std::string_view name,
                                           std::string* error) {
    const auto json = ReadRecipeFile(file, error);
    if (!json) return std::nullopt;
    return ParseSoundRecipe(*json, file.string(), name, error);
}

}  // namespace crashlab
