/*
 * Stores a clip's curves, each addressed by object path, component kind and property, together
 * with its time-ordered events. Every change to the set of curves recomputes the clip length,
 * which playback and sampling use for wrapping. EnsureQuaternionContinuity rewrites rotation
 * curves so that interpolation between keys does not swing through a false rotation.
 * SampleAnimation poses a hierarchy once, without a player.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "platform/animation/AnimationPlayhead.h"
#include "platform/animation/ClipBinding.h"

namespace crashlab {

void AnimationClip::SetCurve(std::string path, std::string kind, std::string property,
                             AnimationCurve curve) {
    CurveBinding binding{std::move(path), std::move(kind), std::move(property)};
    auto it = std::find_if(curves_.begin(), curves_.end(),
                           [&](const BoundCurve& c) { return c.binding == binding; });
    // Setting an empty curve is the way to remove a binding; if there is none, nothing changes.
    if (curve.empty()) {
        if (it != curves_.end()) curves_.erase(it);
    } else if (it != curves_.end()) {
        it->curve = std::move(curve);
    } else {
        curves_.push_back(BoundCurve{std::move(binding), std::move(curve)});
    }
    UpdateLength();
}

const AnimationCurve* AnimationClip::GetCurve(std::string_view path, std::string_view kind,
                                              std::string_view property) const {
    for (const BoundCurve& c : curves_)
        if (c.binding.path == path && c.binding.kind == kind && c.binding.property == property)
            return &c.curve;
    return nullptr;
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    UpdateLength();
}

void AnimationClip::UpdateLength() {
    // The length is the latest last key of the curves and never below 0. Events do not extend it:
    // with curves ending at 2 s, an event at 3 s leaves it at 2.
    length_ = 0;
    for (const BoundCurve& c : curves_) length_ = std::max(length_, c.curve.lastTime());
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Inserting after events of equal time keeps those in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

namespace {

constexpr std::array<const char*, 4> kRotationNames = {"localRotation.x", "localRotation.y",
                                                       "localRotation.z", "localRotation.w"};

// Makes one object's rotation curves continuous. `curves` holds the x, y, z, w curves, null where
// the clip leaves a component out.
void MakeContinuous(std::array<AnimationCurve*, 4> curves) {
    // A quaternion and its negative are the same rotation, but curves interpolate each component:
    // from w = 1 to w = -1 the halfway value is 0, which is no rotation. Negating the second key
    // removes the detour.
    AnimationCurve* any = nullptr;
    bool sameTimes = true;
    for (AnimationCurve* c : curves) {
        if (!c) continue;
        if (!any) {
            any = c;
            continue;
        }
        // Comparing the counts first also keeps the index loop below within both curves.
        if (c->length() != any->length()) {
            sameTimes = false;
            continue;
        }
        for (int i = 0; i < c->length(); ++i) sameTimes &= (*c)[i].time == (*any)[i].time;
    }
    if (!any) return;

    if (!sameTimes) {
        // Resample every component at every key time of any of them, so that each key time has
        // a whole quaternion to compare.
        std::vector<float> times;
        for (AnimationCurve* c : curves)
            if (c)
                for (const Keyframe& k : c->keys()) times.push_back(k.time);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        for (AnimationCurve* c : curves) {
            if (!c) continue;
            // Built apart from the source curve, which must stay unchanged while it is evaluated.
            // AddKey gives these keys automatic tangents, so hand-set slopes are not carried over.
            AnimationCurve resampled;
            resampled.preWrapMode = c->preWrapMode;
            resampled.postWrapMode = c->postWrapMode;
            for (float t : times) resampled.AddKey(t, c->Evaluate(t));
            *c = std::move(resampled);
        }
    }

    auto component = [&](size_t axis, int key) {
        return curves[axis] ? (*curves[axis])[key].value : 0.0f;
    };
    // Each key is compared with its predecessor as already corrected, so flips carry along: w
    // values 1, -0.9, -0.8 become 1, 0.9 and then 0.8.
    for (int key = 1; key < any->length(); ++key) {
        float dot = 0;
        for (size_t axis = 0; axis < 4; ++axis)
            dot += component(axis, key - 1) * component(axis, key);
        if (dot >= 0) continue;
        for (AnimationCurve* c : curves)
            if (c) c->NegateKey(key);
    }
    // NegateKey changes one key only, while automatic slopes also depend on the neighbours'
    // values.
    for (AnimationCurve* c : curves)
        if (c) c->RefreshAutoTangents();
}

}  // namespace

void AnimationClip::EnsureQuaternionContinuity() {
    // Holds pointers into curves_, so no curve may be added or removed until the loop over it is
    // done. Components without a curve stay null.
    std::map<std::string, std::array<AnimationCurve*, 4>> byPath;
    for (BoundCurve& c : curves_) {
        if (c.binding.kind != "Transform") continue;
        for (size_t axis = 0; axis < 4; ++axis)
            if (c.binding.property == kRotationNames[axis]) byPath[c.binding.path][axis] = &c.curve;
    }
    for (auto& [path, curves] : byPath) MakeContinuous(curves);
    UpdateLength();
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // The binding and the warning set last for this call only, so each call walks the paths again
    // and repeats its warnings.
    std::unordered_set<std::string> warned;
    ClipBinding(*this, root, warned).Apply(AnimationPlayhead::LocalTime(time, length_, wrapMode));
}

}  // namespace crashlab
