#pragma once
// A clip: float curves bound to (object path below the animated root, component kind, property
// name), plus timed events. Poses, content animations and replays are all clips.
//
// A path is the chain of child names below the root joined by "/" ("Chest/LeftArm"); the empty
// path is the root itself. Kinds and property names are those of AnimationBindings.
//
// Wrap modes of a playing clip: Once (and Default) plays to the end, then stops and rewinds to 0,
// leaving the last frame applied; Loop starts over; PingPong turns back at each end;
// ClampForever holds the last frame and keeps playing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"

namespace crashlab {

class GameObject;

struct CurveBinding {
    std::string path;
    std::string kind;
    std::string property;
    bool operator==(const CurveBinding&) const = default;
};

struct BoundCurve {
    CurveBinding binding;
    AnimationCurve curve;
};

// Calls `functionName` with `intParameter` on the animated root's receivers when playback passes
// `time` (see AnimationEventReceiver.h).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    int intParameter = 0;
};

class AnimationClip {
  public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) : name(std::move(clipName)) {}

    std::string name;
    WrapMode wrapMode = WrapMode::Default;

    // Binds `curve` to the property, replacing a curve already bound to it. A curve without keys
    // removes the binding.
    void SetCurve(std::string path, std::string kind, std::string property, AnimationCurve curve);
    const AnimationCurve* GetCurve(std::string_view path, std::string_view kind,
                                   std::string_view property) const;
    void ClearCurves();
    const std::vector<BoundCurve>& curves() const { return curves_; }

    // The time of the latest key of any curve (0 without curves). Events after it never fire.
    float length() const { return length_; }
    bool empty() const { return curves_.empty() && events_.empty(); }

    // Events stay in time order; events at the same time fire in the order they were added.
    void AddEvent(AnimationEvent event);
    void ClearEvents() { events_.clear(); }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Flips the sign of successive quaternion keys of every object's "localRotation" curves so
    // that each key lies within 90 degrees (in 4D) of the previous one and interpolation takes
    // the short way round. Components a clip leaves out count as 0 (a 2D recording keeps only z
    // and w). When the curves of one object have different key times, they are first resampled
    // at every key time of any of them, with automatic tangents.
    void EnsureQuaternionContinuity();

    // Applies the clip at `time` (clamped to the clip) to the hierarchy below `root`, once, without
    // events. Missing objects and unknown properties are skipped with a warning.
    void SampleAnimation(GameObject& root, float time) const;

  private:
    void UpdateLength();

    std::vector<BoundCurve> curves_;
    std::vector<AnimationEvent> events_;
    float length_ = 0;
};

}  // namespace crashlab
