/*
 * Turns the JSON text of a pose file into checked poses, and works out where a pose puts a given
 * doll's hip. Text goes from the file to the parser, which checks the top level and passes each
 * pose to a reader that adds to the caller's error list. A malformed top level, height or pose
 * table ends the read with no result, whereas a fault inside one pose costs that pose alone.
 * HipPosition comes into play later, once the doll's own resting hip is known.
 */
#include "ragdoll/DollAnimaPoses.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/storage/Files.h"

namespace crashlab {

namespace {

using Json = nlohmann::json;

// Keeps references to the source name and the error list, so both must outlive the reader.
class PoseReader {
  public:
    PoseReader(const std::string& source, std::vector<std::string>& errors)
        : source_(source), errors_(errors) {}

    void Fail(const std::string& path, const std::string& problem) {
        errors_.push_back(source_ + ": " + path + ": " + problem);
    }

    static std::string Shown(const Json& value) {
        std::string text = value.dump();
        // A long value is cut to 37 characters plus three dots, 40 in all, so a misplaced object
        // cannot flood the message.
        return text.size() > 40 ? text.substr(0, 37) + "..." : text;
    }

    std::optional<float> Number(const Json& value, const std::string& path) {
        // The type test has to come first, because get<double>() throws on a value that is not a
        // number.
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            Fail(path, "expected a number, got " + Shown(value));
            return std::nullopt;
        }
        return value.get<float>();
    }

    std::optional<Vector2> Point(const Json& value, const std::string& path) {
        if (!value.is_array() || value.size() != 2) {
            Fail(path, "expected [x, y], got " + Shown(value));
            return std::nullopt;
        }
        // Both coordinates are read before either result is tested, so two bad ones are reported
        // together.
        auto x = Number(value[0], path + "[0]");
        auto y = Number(value[1], path + "[1]");
        if (!x || !y) return std::nullopt;
        return Vector2{*x, *y};
    }

    std::optional<DollPose> Pose(const Json& value, const std::string& path) {
        if (!value.is_object()) {
            Fail(path, "expected a pose object, got " + Shown(value));
            return std::nullopt;
        }
        // The error count decides the pose's fate. The checks below carry on after a failure so
        // that one read reports them all, and the comparison at the end rejects the pose if the
        // list has grown, say from 2 to 4.
        const size_t before = errors_.size();
        DollPose pose;
        const bool hasOffset = value.contains("hipOffset"), hasAt = value.contains("hipAt");
        // Equal flags mean that both keys are present or both are missing.
        if (hasOffset == hasAt) {
            Fail(path, "needs exactly one of \"hipOffset\" and \"hipAt\"");
        } else {
            pose.hipIsAbsolute = hasAt;
            const char* key = hasAt ? "hipAt" : "hipOffset";
            if (auto p = Point(value.at(key), path + "." + key)) pose.hip = *p;
        }
        // A pose without this key keeps a turn of 0.
        if (auto it = value.find("hipTurn"); it != value.end()) {
            if (auto turn = Number(*it, path + ".hipTurn")) pose.hipTurn = *turn;
        }
        for (const auto& [key, item] : value.items())
            if (key != "hipOffset" && key != "hipAt" && key != "hipTurn" && key != "angles")
                Fail(path + "." + key,
                     "unknown key (expected hipOffset or hipAt, hipTurn, angles)");

        const auto angles = value.find("angles");
        if (angles == value.end() || !angles->is_object()) {
            Fail(path + ".angles", "expected an object of joint angles by part name");
        } else {
            for (const auto& [part, angle] : angles->items()) {
                const std::string at = path + ".angles." + part;
                if (std::find(kDollJointedParts.begin(), kDollJointedParts.end(), part) ==
                    kDollJointedParts.end()) {
                    Fail(at, "not a hinged doll part");
                    continue;
                }
                if (auto a = Number(angle, at)) pose.angles[part] = *a;
            }
            // The loop above sees only the keys that are there, so gaps need a pass over the part
            // table. DollAnima::BuildPoseClips dereferences its lookup of each angle without a
            // test, and relies on no incomplete pose getting through.
            for (std::string_view part : kDollJointedParts)
                if (!angles->contains(part))
                    Fail(path + ".angles", "no angle for \"" + std::string(part) + "\"");
        }
        if (errors_.size() != before) return std::nullopt;
        return pose;
    }

  private:
    const std::string& source_;
    std::vector<std::string>& errors_;
};

}  // namespace

Vector3 DollPose::HipPosition(Vector3 restHip, float referenceHipHeight) const {
    if (hipIsAbsolute) return {hip.x, hip.y, restHip.z};
    // With a resting hip at 2.15 and a reference of 4.3 the scale is 0.5, so an offset of -1.1
    // lowers the hip by 0.55 to 1.6.
    const float scale = referenceHipHeight > 0 ? restHip.y / referenceHipHeight : 1.0f;
    return {restHip.x + hip.x * scale, restHip.y + hip.y * scale, restHip.z};
}

std::optional<DollPoseFile> ParseDollPoseFile(std::string_view text, const std::string& source,
                                              std::vector<std::string>& errors) {
    PoseReader reader(source, errors);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // e.what() carries the line and column.
        errors.push_back(source + ": malformed JSON: " + e.what());
        return std::nullopt;
    }
    if (!json.is_object()) {
        reader.Fail("$", "expected an object with \"referenceHipHeight\" and \"poses\"");
        return std::nullopt;
    }
    DollPoseFile file;
    // An unknown key is reported but does not stop the read.
    for (const auto& [key, item] : json.items())
        if (key != "referenceHipHeight" && key != "poses")
            reader.Fail("$." + key, "unknown key (expected referenceHipHeight, poses)");
    const auto height = json.find("referenceHipHeight");
    if (height == json.end()) {
        reader.Fail("$", "no \"referenceHipHeight\"");
        return std::nullopt;
    }
    auto h = reader.Number(*height, "$.referenceHipHeight");
    if (!h) return std::nullopt;
    // HipPosition divides by this height, so zero and negative values are refused here.
    if (*h <= 0) {
        reader.Fail("$.referenceHipHeight", "expected a height above 0");
        return std::nullopt;
    }
    file.referenceHipHeight = *h;
    const auto poses = json.find("poses");
    if (poses == json.end() || !poses->is_object()) {
        reader.Fail("$.poses", "expected an object of poses by state name");
        return std::nullopt;
    }
    // A rejected pose gets no entry, so a lookup by its state name finds nothing. The file still
    // counts as read, even if no pose is left.
    for (const auto& [name, value] : poses->items())
        if (auto pose = reader.Pose(value, "$.poses." + name)) file.poses.emplace(name, *pose);
    return file;
}

std::optional<DollPoseFile> ReadDollPoseFile(const std::filesystem::path& file,
                                             std::vector<std::string>& errors) {
    std::string readError;
    const auto text = Files::ReadAll(file, &readError);
    if (!text) {
        // The reader's own message is preferred, and the general one fills in when it gave none.
        errors.push_back(readError.empty() ? file.string() + ": cannot read" : readError);
        return std::nullopt;
    }
    return ParseDollPoseFile(*text, file.string(), errors);
}

}  // namespace crashlab
