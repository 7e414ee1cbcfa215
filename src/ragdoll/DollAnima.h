#pragma once
// The doll's poses before the launch: a keyframe player on the doll's root with one state per
// pose, named by the vehicle prefix and the pose number ("NoVehicle0", "Car2"). The poses are
// content (DollAnimaPoses.h); every doll builds all of them from its pose file when it is created.
// A pose clip turns each part about its hinge (its local z rotation is its joint angle, because
// every part hangs below its parent with its origin on the hinge) and places the hip.
//
// Until the launch the bodies are kinematic and follow the pose; disable() hands them to physics.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class Animation;

class DollAnima : public Behaviour {
  public:
    // The poses of every vehicle kind: its prefix (a vehicle's `prefix`, or "NoVehicle") and the
    // number of poses.
    static const std::pair<std::string_view, int32_t> kPoseTable[27];
    static constexpr std::string_view kSharedPoseFile = "poses";

    Ref<Animation> anima;
    std::map<std::string, int32_t> poseDictionary;  // prefix -> number of poses
    // The pose file below content/poses/, without ".json".
    std::string poseFile = std::string(kSharedPoseFile);

    // Shows state prefix + index at once and holds it.
    void playPose(const std::string& prefix, int32_t index);
    // True for a prefix of the table and 0 <= index < its count; an unknown prefix is logged.
    bool checkHasPose(const std::string& prefix, int32_t index) const;
    // The number of poses of the prefix, -1 for a prefix not in the table.
    int32_t getMaxPose(const std::string& prefix) const;
    // Stops driving the parts, so that physics moves them.
    void disable();

    static std::string StateName(std::string_view prefix, int32_t index);

    void Awake() override;

  private:
    void BuildPoseClips();
};

}  // namespace crashlab
