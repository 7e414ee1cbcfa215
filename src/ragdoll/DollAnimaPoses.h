#pragma once
// The doll's poses as content: one JSON file below content/poses/ holds every pose by state name
// ("NoVehicle0", "Car2", ...). A pose places the hip and gives every hinged part its joint angle:
//
//   {"referenceHipHeight": 4.3,
//    "poses": {
//      "NoVehicle1": {"hipOffset": [0, -1.1], "hipTurn": -20, "angles": {"Spine": -10, ...}},
//      "Car0":       {"hipAt": [0, 2.1],      "hipTurn": 5,   "angles": {...}}}}
//
// - "hipOffset" moves the hip from where the doll's template stands it, scaled by the doll's hip
//   height over "referenceHipHeight", so a crouch bends every doll's legs alike (poses on the
//   ground). "hipAt" puts the hip at that point of the doll's own frame, the same for every doll,
//   so a vehicle's seat can sit under it. A pose has exactly one of the two.
// - "hipTurn" turns the hip about z, degrees counter-clockwise.
// - "angles" gives each of the thirteen hinged parts its joint angle in degrees (counter-clockwise,
//   0 standing); all thirteen are required, so a pose never inherits a limb from another.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace crashlab {

// The hinged parts, each listed after the part it hangs from.
inline constexpr std::array<std::string_view, 13> kDollJointedParts = {
    "Spine",   "Chest",    "Head",     "LeftArm",  "LeftHand",  "RightArm", "RightHand",
    "LeftLeg", "LeftKnee", "LeftFoot", "RightLeg", "RightKnee", "RightFoot"};

struct DollPose {
    bool hipIsAbsolute = false;  // "hipAt" rather than "hipOffset"
    Vector2 hip;
    float hipTurn = 0;
    std::map<std::string, float, std::less<>> angles;  // by part name, degrees

    // The hip's local position for a doll whose template stands its hip at `restHip`.
    Vector3 HipPosition(Vector3 restHip, float referenceHipHeight) const;
};

struct DollPoseFile {
    float referenceHipHeight = 1;
    std::map<std::string, DollPose, std::less<>> poses;  // by state name
};

// Reads a pose file. Every problem is appended to `errors` as "file: JSON path: problem"; a pose
// with a problem is left out, the others are kept. Returns nothing when the file cannot be read or
// is not a JSON object of the form above.
std::optional<DollPoseFile> ReadDollPoseFile(const std::filesystem::path& file,
                                             std::vector<std::string>& errors);
std::optional<DollPoseFile> ParseDollPoseFile(std::string_view text, const std::string& source,
                                              std::vector<std::string>& errors);

}  // namespace crashlab
