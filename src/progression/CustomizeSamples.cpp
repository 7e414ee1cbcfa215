/*
 * Turns the customisation JSON into typed sample lists, or fails with one message naming the
 * source and the place. Load fetches the text and Parse does the rest, running ReadList once per
 * list with a lambda that reads the fields through the helpers below. Messages grow from the
 * inside out: a helper names the field, ReadList puts list and index before it, and Parse adds the
 * source, as in: grounds[2]: "color" must be a colour. The first error ends the reading.
 */
#include "progression/CustomizeSamples.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"

namespace crashlab {
namespace {

using Json = nlohmann::json;

// Reads one list of samples; `read` fills a sample from its JSON object and names what is wrong.
template <class Sample, class Read>
bool ReadList(const Json& root, const char* key, std::vector<Sample>& out, Read read,
              std::string& where) {
    auto list = root.find(key);
    if (list == root.end()) return true;  // an absent list offers no choice of that kind
    if (!list->is_array()) {
        where = std::string(key) + ": expected a list";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            where = at + ": expected an object";
            return false;
        }
        auto id = entry.find("id");
        // The type is tested before get, and the comparison is made in 64 bits: cut to 32 bits
        // first, an id of 4294967296 would pass for 0.
        if (id == entry.end() || !id->is_number_integer() || id->get<int64_t>() != int64_t(i)) {
            where = at + ": \"id\" must be " + std::to_string(i);
            return false;
        }
        // Starts from the type's defaults, which stay in place for optional fields left out:
        // isRotate true, levelOwn false.
        Sample sample;
        sample.id = static_cast<int32_t>(i);
        std::string field;
        if (!read(entry, sample, field)) {
            where = at + ": " + field;
            return false;
        }
        out.push_back(std::move(sample));
    }
    return true;
}

bool ReadColor(const Json& entry, const char* key, Color& out, std::string& field) {
    auto value = entry.find(key);
    if (value != entry.end() && value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        // Alpha starts at 255, so a colour without an alpha pair is opaque.
        uint8_t bytes[4] = {0, 0, 0, 255};
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        // Reads one pair a round: "#FF8000" runs i from 0 to 2 and gives 255, 128 and 0. The
        // length check above keeps i below 4, the size of bytes.
        for (size_t i = 0; ok && i * 2 + 1 < text.size(); ++i) {
            const char* first = text.data() + 1 + i * 2;
            // Both characters must be used up: for "1G" from_chars stops after the 1, and the
            // colour is refused.
            ok = std::from_chars(first, first + 2, bytes[i], 16).ptr == first + 2;
        }
        if (ok) {
            out = Color::FromRGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
            return true;
        }
    }
    // A missing key ends up here too, so colours are required wherever they are read.
    field = std::string("\"") + key + "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
}

template <class T>
bool ReadOptional(const Json& entry, const char* key, T& out, std::string& field) {
    // An absent key counts as success and leaves out untouched; only a present value of the wrong
    // type fails.
    auto value = entry.find(key);
    if (value == entry.end()) return true;
    bool ok = false;
    // T is either bool or text: any type other than bool is checked as a string.
    if constexpr (std::is_same_v<T, bool>)
        ok = value->is_boolean();
    else
        ok = value->is_string();
    if (!ok) {
        field = std::string("\"") + key + "\" has the wrong type";
        return false;
    }
    out = value->get<T>();
    return true;
}

bool ReadRequiredText(const Json& entry, const char* key, std::string& out, std::string& field) {
    auto value = entry.find(key);
    // The order matters: get_ref throws on a value that is not a string, so is_string has to come
    // before it.
    if (value == entry.end() || !value->is_string() ||
        value->get_ref<const std::string&>().empty()) {
        field = std::string("\"") + key + "\" must be a name";
        return false;
    }
    out = value->get<std::string>();
    return true;
}

}  // namespace

std::optional<CustomizeSamples> CustomizeSamples::Parse(std::string_view text,
                                                        std::string_view source,
                                                        std::string* error) {
    // The last argument turns exceptions off: broken JSON gives a discarded value and is reported
    // through fail like the other errors.
    const Json root = Json::parse(text, nullptr, false);
    std::string where;
    // Reads where at the time of the call, so the message must be stored there before fail is
    // called.
    auto fail = [&]() -> std::optional<CustomizeSamples> {
        if (error) *error = std::string(source) + ": " + where;
        return std::nullopt;
    };
    if (root.is_discarded() || !root.is_object()) {
        where = "expected a JSON object of sample lists";
        return fail();
    }
    CustomizeSamples samples;
    const bool ok = ReadList(
                        root, "backgrounds", samples.backgrounds,
                        [](const Json& e, BackgroundColor& s, std::string& f) {
                            return ReadColor(e, "gradientTop", s.gradientTop, f) &&
                                   ReadColor(e, "gradientBot", s.gradientBot, f) &&
                                   ReadOptional(e, "name", s.name, f) &&
                                   ReadOptional(e, "levelOwn", s.levelOwn, f);
                        },
                        where) &&
                    ReadList(
                        root, "grounds", samples.grounds,
                        [](const Json& e, GroundColor& s, std::string& f) {
                            return ReadColor(e, "color", s.color, f) &&
                                   ReadOptional(e, "name", s.name, f) &&
                                   ReadOptional(e, "levelOwn", s.levelOwn, f);
                        },
                        where) &&
                    ReadList(
                        root, "elements", samples.elements,
                        [](const Json& e, Element& s, std::string& f) {
                            return ReadRequiredText(e, "sprite", s.sprite, f) &&
                                   ReadOptional(e, "isRotate", s.isRotate, f);
                        },
                        where) &&
                    ReadList(
                        root, "music", samples.music,
                        [](const Json& e, BackgroundMusic& s, std::string& f) {
                            return ReadRequiredText(e, "clip", s.clip, f);
                        },
                        where);
    if (!ok) return fail();
    // Catches misspelt list names, which ReadList would take for absent lists: "ground" would
    // otherwise just leave the player without ground colours.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "backgrounds" && it.key() != "grounds" && it.key() != "elements" &&
            it.key() != "music") {
            where = "unknown list \"" + it.key() + "\"";
            return fail();
        }
    return samples;
}

std::optional<CustomizeSamples> CustomizeSamples::Load(const std::filesystem::path& file,
                                                       std::string* error) {
    auto text = Files::ReadAll(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

}  // namespace crashlab
