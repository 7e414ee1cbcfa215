/*
 * Turns the JSON text of a run file into a RunFile value or into one line of error text.
 * LoadRunFile reads the file and passes its text to ParseRunFile, which parses it and hands the
 * root object to ReadFields. Optional fields that are absent keep the defaults of RunFile.
 * Mistakes in the text go through one Reader, and the value is returned only while that Reader
 * holds no message. LoadRunFile then resolves a relative level file path, which needs the run
 * file's own path.
 */
#include "gameplay/RunFile.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"

namespace crashlab {
namespace {

using Json = nlohmann::ordered_json;

// ReadFields refuses a key outside this list, so a misspelt field stops the file instead of
// quietly leaving a default. A new field has to be added here and to the list in that error
// message.
constexpr std::string_view kFields[] = {"level", "levelFile", "doll",      "vehicle",
                                        "kit",   "pose",      "props",     "power",
                                        "mode",  "seed",      "timeLimit", "localTime"};
constexpr std::string_view kLocalTimePattern = "yyyy-MM-dd HH:mm:ss";

// Collects the first mistake, already worded for the reader of the file.
class Reader {
  public:
    explicit Reader(std::string_view label) : label_(label) {}

    // Returns false so that a check can report and leave in one return statement.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = label_ + ": " + std::move(message);
        return false;
    }
    const std::string& error() const { return error_; }

    // A whole number within [lo, hi]; 3 and 3.0 both count.
    std::optional<int64_t> Whole(const Json& value, int64_t lo, int64_t hi) {
        double number = 0;
        if (value.is_number_integer() || value.is_number_unsigned()) {
            // Compared while still unsigned, because a value above the int64_t range would turn
            // negative in the cast below. This needs hi to be 0 or more.
            if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(hi))
                return std::nullopt;
            const int64_t whole = value.is_number_unsigned()
                                      ? static_cast<int64_t>(value.get<uint64_t>())
                                      : value.get<int64_t>();
            if (whole < lo || whole > hi) return std::nullopt;
            return whole;
        }
        if (!value.is_number_float()) return std::nullopt;
        number = value.get<double>();
        // 2.5 is refused because its floor is 2. This check and the range check come before the
        // cast, since casting a double that int64_t cannot hold is undefined.
        if (!std::isfinite(number) || std::floor(number) != number) return std::nullopt;
        if (number < static_cast<double>(lo) || number > static_cast<double>(hi))
            return std::nullopt;
        return static_cast<int64_t>(number);
    }

    // Takes integers and floats alike, with both ends of the range included; the range is tested
    // before the value is narrowed to float.
    std::optional<float> Number(const Json& value, double lo, double hi) {
        if (!value.is_number()) return std::nullopt;
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < lo || number > hi) return std::nullopt;
        return static_cast<float>(number);
    }

  private:
    std::string label_;
    std::string error_;
};

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

bool ReadId(Reader& reader, const Json& root, const char* field, int64_t lo, int32_t& out,
            const std::string& what) {
    // An absent field is no mistake here: out keeps the default it came with. A field that must be
    // present is checked by the caller.
    if (!root.contains(field)) return true;
    const auto id = reader.Whole(root[field], lo, kInt32Max);
    if (!id) return reader.Fail("\"" + std::string(field) + "\" must be " + what);
    out = static_cast<int32_t>(*id);
    return true;
}

// Accepts two forms: 2 and {"index": 2} give the same result, and the object form may also carry a
// prefix. Either part may be left out, and an empty object changes nothing.
bool ReadPose(Reader& reader, const Json& pose, RunFile& run) {
    constexpr const char* kIndexRule = "a whole number of at least 0";
    if (!pose.is_object()) {
        if (auto index = reader.Whole(pose, 0, kInt32Max)) {
            run.poseIndex = static_cast<int32_t>(*index);
            return true;
        }
        return reader.Fail(
            "\"pose\" must be a pose number or an object {\"prefix\": ..., \"index\": ...}");
    }
    for (const auto& [key, value] : pose.items())
        if (key != "prefix" && key != "index")
            return reader.Fail("\"pose\" has no field \"" + key + "\" (fields: prefix, index)");
    if (pose.contains("prefix")) {
        if (!pose["prefix"].is_string() || pose["prefix"].get<std::string>().empty())
            return reader.Fail("\"pose\".\"prefix\" must be a pose prefix such as \"NoVehicle\"");
        run.posePrefix = pose["prefix"].get<std::string>();
    }
    if (pose.contains("index")) {
        auto index = reader.Whole(pose["index"], 0, kInt32Max);
        if (!index) return reader.Fail(std::string("\"pose\".\"index\" must be ") + kIndexRule);
        run.poseIndex = static_cast<int32_t>(*index);
    }
    return true;
}

bool ReadFields(Reader& reader, const Json& root, RunFile& run) {
    // Unknown keys are looked for before anything else, so "dol" is reported as an unknown field
    // and not as a missing "doll".
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (std::string_view field : kFields) known = known || key == field;
        if (!known)
            return reader.Fail("unknown field \"" + key +
                               "\" (fields: level, levelFile, doll, vehicle, kit, pose, props, "
                               "power, mode, seed, timeLimit, localTime)");
    }

    // Has to run before "mode" is read: a level file sets Editor as the mode, which an explicit
    // "mode" may then change to OnlineLevel.
    if (root.contains("levelFile")) {
        if (root.contains("level"))
            return reader.Fail("\"level\" and \"levelFile\" both name the level; give one");
        const Json& file = root["levelFile"];
        if (!file.is_string() || file.get<std::string>().empty())
            return reader.Fail("\"levelFile\" must be the path of a level file (.lvl)");
        run.levelFile = file.get<std::string>();
        // Keeps the path as the run file wrote it, so messages and the report show that form even
        // after LoadRunFile has changed levelFile.
        run.level = *run.levelFile;
        run.mode = PlayMode::Editor;  // a level file is never a built-in level
    } else {
        if (!root.contains("level")) return reader.Fail("\"level\" is missing");
        const Json& level = root["level"];
        // A JSON string is taken as a name even when it holds digits: "3" looks for a level named
        // 3, while the number 3 sets levelId.
        if (level.is_string() && !level.get<std::string>().empty()) {
            run.level = level.get<std::string>();
        } else if (level.is_number() && level.get<double>() >= 0 &&
                   level.get<double>() == static_cast<double>(level.get<int32_t>())) {
            run.levelId = level.get<int32_t>();
            run.level = std::to_string(*run.levelId);
        } else {
            return reader.Fail("\"level\" must be a built-in level's name or id, or \"" +
                               std::string(RunFile::kTestGround) + "\"");
        }
    }

    if (!root.contains("doll")) return reader.Fail("\"doll\" is missing");
    // The lower bound makes the difference: -1 is allowed for the vehicle and the kit, but a run
    // cannot go without a doll.
    if (!ReadId(reader, root, "doll", 0, run.doll, "a doll id, a whole number of at least 0") ||
        !ReadId(reader, root, "vehicle", -1, run.vehicle,
                "a vehicle id, a whole number of at least 0, or -1 for none") ||
        !ReadId(reader, root, "kit", -1, run.kit,
                "a kit id, a whole number of at least 0, or -1 for none"))
        return false;

    if (root.contains("pose") && !ReadPose(reader, root["pose"], run)) return false;

    if (root.contains("props")) {
        const Json& props = root["props"];
        if (!props.is_array())
            return reader.Fail("\"props\" must be a list of prop ids, one per prop slot");
        // An entry's position is its slot number, so -1 is stored and not skipped: [4, -1, 7]
        // empties slot 1 and puts prop 7 into slot 2.
        for (size_t i = 0; i < props.size(); ++i) {
            auto id = reader.Whole(props[i], -1, kInt32Max);
            if (!id)
                return reader.Fail("\"props\"[" + std::to_string(i) +
                                   "] must be a prop id, or -1 for an empty slot");
            run.props.push_back(static_cast<int32_t>(*id));
        }
    }

    if (!root.contains("power")) return reader.Fail("\"power\" is missing");
    auto power = reader.Number(root["power"], 0, 1);
    if (!power) return reader.Fail("\"power\" must be a number from 0 to 1");
    run.power = *power;

    if (root.contains("mode")) {
        const Json& mode = root["mode"];
        // A mode that is not a string becomes an empty name and ends in the same message as an
        // unknown one.
        const std::string name = mode.is_string() ? mode.get<std::string>() : "";
        if (name == "Normal")
            run.mode = PlayMode::Normal;
        else if (name == "Editor")
            run.mode = PlayMode::Editor;
        else if (name == "OnlineLevel")
            run.mode = PlayMode::OnlineLevel;
        else
            return reader.Fail("\"mode\" must be \"Normal\", \"Editor\" or \"OnlineLevel\"");
        // Only an explicit "Normal" can get here with a level file, since the file itself has
        // already set Editor.
        if (run.levelFile && run.mode == PlayMode::Normal)
            return reader.Fail(
                "\"mode\" must be \"Editor\" or \"OnlineLevel\" with a \"levelFile\"");
    }

    if (root.contains("seed")) {
        // Whole works in int64_t, so the full unsigned 32-bit range fits before it is narrowed.
        auto seed = reader.Whole(root["seed"], 0, std::numeric_limits<uint32_t>::max());
        if (!seed) return reader.Fail("\"seed\" must be a whole number from 0 to 4294967295");
        run.seed = static_cast<uint32_t>(*seed);
    }

    if (root.contains("timeLimit")) {
        auto limit = reader.Number(root["timeLimit"], 0, RunFile::kMaxTimeLimit);
        // Number lets its lower bound through, so a limit of exactly 0 has to be refused here.
        if (!limit || *limit <= 0)
            return reader.Fail(
                "\"timeLimit\" must be a number of game seconds above 0 and at "
                "most 3600");
        run.timeLimit = *limit;
    }

    if (root.contains("localTime")) {
        const Json& time = root["localTime"];
        auto parsed = time.is_string() ? ParseDateTime(time.get<std::string>(), kLocalTimePattern)
                                       : std::nullopt;
        if (!parsed)
            return reader.Fail(
                "\"localTime\" must be a date and time written \"2026-12-23 09:30:00\"");
        run.localTime = *parsed;
    }
    return true;
}

}  // namespace

std::optional<RunFile> ParseRunFile(std::string_view text, std::string_view label,
                                    std::string* error) {
    Reader reader(label);
    Json root;
    RunFile run;
    // Only parse errors are caught. The field readers test a value's type before converting it,
    // and a new field must do the same, or the library's type error would leave this function as
    // an exception.
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's own words say where: "parse error at line 3, column 9: ..."
        const std::string what = e.what();
        // Cuts off the library's bracketed prefix. That prefix spells parse_error with an
        // underscore, so the search does not stop inside it.
        const size_t at = what.find("parse error");
        reader.Fail("not valid JSON: " + (at == std::string::npos ? what : what.substr(at)));
    }
    // After a parse error root is still null and there is nothing more to look at.
    if (!reader.error().empty()) {
    } else if (!root.is_object())
        reader.Fail("expected a JSON object of run settings ({\"level\": ..., \"doll\": ...})");
    else
        ReadFields(reader, root, run);
    // A field that fails can leave run half filled, so it is not handed out together with an
    // error.
    if (!reader.error().empty()) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return run;
}

std::optional<RunFile> LoadRunFile(const std::string& path, std::string* error) {
    std::string readError;
    auto text = Files::ReadAll(path, &readError);
    if (!text) {
        if (error) *error = readError;  // names the file and says why
        return std::nullopt;
    }
    auto run = ParseRunFile(*text, path, error);
    if (run && run->levelFile) {
        // For runs/day/a.json, a level file ../hill.lvl becomes runs/hill.lvl. The folding works
        // on the text of the path alone and does not ask whether the file exists.
        const std::filesystem::path file(*run->levelFile);
        if (file.is_relative())
            run->levelFile =
                (std::filesystem::path(path).parent_path() / file).lexically_normal().string();
    }
    return run;
}

// The names are the ones ReadFields accepts for "mode", so the result can be written back into a
// run file.
std::string_view PlayModeName(PlayMode mode) {
    switch (mode) {
        case PlayMode::Normal:
            return "Normal";
        case PlayMode::Editor:
            return "Editor";
        case PlayMode::OnlineLevel:
            return "OnlineLevel";
    }
    // Reached only by a value outside the three enumerators.
    return "Normal";
}

}  // namespace crashlab
