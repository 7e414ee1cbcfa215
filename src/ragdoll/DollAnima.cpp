#include "ragdoll/DollAnima.h"

#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/Joint.h"
#include "platform/storage/Files.h"
#include "ragdoll/DollAnimaPoses.h"

namespace crashlab {

const std::pair<std::string_view, int32_t> DollAnima::kPoseTable[27] = {
    {"NoVehicle", 3},
    {"Ball", 2},
    {"Bed", 1},
    {"Bicycle", 1},
    {"Broom", 1},
    {"Bulldozer", 3},
    {"HalloweenCar", 2},
    {"DevilBatCar", 3},
    {"BigWheelBicycle", 2},
    {"Car", 3},
    {"Chair", 2},
    {"CoalCart", 1},
    {"FireworksMissile", 2},
    {"Howitzers", 1},
    {"Moped", 3},
    {"OneWheel", 1},
    {"Plane", 3},
    {"Scooter", 2},
    {"ShopCart", 1},
    {"Skate", 3},
    {"SportBike", 3},
    {"SportCar", 1},
    {"Truck", 1},
    {"Vespa", 3},
    {"WheelChair", 1},
    {"HowitzersVisualPhysic", 1},
    {"WoodenHorse", 3},
};

namespace {

// A pose holds for as long as it plays; the clip needs some length for the player to hold it.
constexpr float kPoseClipLength = 1;

std::string PathBelow(const Transform& root, const Transform& t) {
    std::string path = t.gameObject()->name;
    for (const Transform* p = t.parent(); p && p != &root; p = p->parent())
        path = p->gameObject()->name + "/" + path;
    return path;
}

void SetConstant(AnimationClip& clip, const std::string& path, const char* property, float value) {
    clip.SetCurve(path, "Transform", property, AnimationCurve::Constant(0, kPoseClipLength, value));
}

}  // namespace

std::string DollAnima::StateName(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

void DollAnima::Awake() {
    poseDictionary.clear();
    for (const auto& [prefix, count] : kPoseTable) poseDictionary.emplace(prefix, count);
    // The player is made here rather than in content: its states are built from the pose file.
    if (!anima) anima = GetComponent<Animation>();
    if (!anima) {
        anima = gameObject()->AddComponent<Animation>();
        anima->playAutomatically = false;
    }
    // Hinges take the pose they first enter the simulation in as angle 0. Bring them in now, in
    // the template's standing pose, so that a pose shown before the first physics step cannot
    // become the joints' zero.
    // One read refreshes the world, which brings every pending joint in.
    if (HingeJoint* hinge = GetComponentInChildren<HingeJoint>()) (void)hinge->angle();
    BuildPoseClips();
}

void DollAnima::BuildPoseClips() {
    const std::string owner = "DollAnima on '" + gameObject()->name + "': ";
    if (!TemplateLibrary::IsValidName(poseFile)) {
        Log::Error(owner + "\"" + poseFile + "\" is not a valid pose file name");
        return;
    }
    const auto file = Files::ContentFolder() / "poses" / (poseFile + ".json");
    std::vector<std::string> errors;
    const std::optional<DollPoseFile> poses = ReadDollPoseFile(file, errors);
    for (const std::string& e : errors) Log::Error(e);
    if (!poses) return;

    Transform* hip = transform().FindDeep("Hip");
    if (!hip) {
        Log::Error(owner + "no \"Hip\" to pose");
        return;
    }
    const std::string hipPath = PathBelow(transform(), *hip);
    std::map<std::string_view, std::string> partPaths;
    for (std::string_view part : kDollJointedParts) {
        if (Transform* t = hip->FindDeep(part))
            partPaths[part] = PathBelow(transform(), *t);
        else
            Log::Error(owner + "no part \"" + std::string(part) + "\" below the hip to pose");
    }
    const Vector3 restHip = hip->localPosition();

    for (const auto& [prefix, count] : kPoseTable)
        for (int32_t i = 0; i < count; ++i) {
            const std::string name = StateName(prefix, i);
            const auto found = poses->poses.find(name);
            if (found == poses->poses.end()) {
                Log::Error(file.string() + ": $.poses: no usable pose \"" + name + "\"");
                continue;
            }
            const DollPose& pose = found->second;
            AnimationClip clip(name);
            clip.wrapMode = WrapMode::ClampForever;
            const Vector3 at = pose.HipPosition(restHip, poses->referenceHipHeight);
            SetConstant(clip, hipPath, "localPosition.x", at.x);
            SetConstant(clip, hipPath, "localPosition.y", at.y);
            SetConstant(clip, hipPath, "localPosition.z", at.z);
            SetConstant(clip, hipPath, "localEulerAngles.z", pose.hipTurn);
            for (const auto& [part, path] : partPaths)
                SetConstant(clip, path, "localEulerAngles.z", pose.angles.find(part)->second);
            anima->AddClip(clip, name);
        }
}

void DollAnima::playPose(const std::string& prefix, int32_t index) {
    // A new doll has no pose row until the run knows whether it rides a vehicle.
    if (!anima || prefix.empty()) return;
    anima->SetEnabled(true);
    if (anima->Play(StateName(prefix, index))) anima->Sample();
}

bool DollAnima::checkHasPose(const std::string& prefix, int32_t index) const {
    const auto it = poseDictionary.find(prefix);
    if (it == poseDictionary.end()) {
        Log::Info("no pose name!");
        return false;
    }
    return index >= 0 && index < it->second;
}

int32_t DollAnima::getMaxPose(const std::string& prefix) const {
    const auto it = poseDictionary.find(prefix);
    return it == poseDictionary.end() ? -1 : it->second;
}

void DollAnima::disable() {
    if (anima) anima->SetEnabled(false);
}

}  // namespace crashlab
