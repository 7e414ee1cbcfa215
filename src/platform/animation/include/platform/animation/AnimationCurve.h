#pragma once
// A float curve of keyframes with tangents, evaluated as cubic Hermite segments. Tangents are in
// value per second, so a key's tangent keeps its meaning when its neighbours move in time. An
// infinite tangent on either side of a segment makes it a step (the left key's value holds until
// the right key).
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace crashlab {

// How time outside a curve's keys (or outside a clip's length) maps back inside it. Once, Clamp,
// ClampForever and Default all clamp a curve; they differ only for a playing clip (see
// AnimationClip.h).
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    // Set on keys added by value: their tangents follow their neighbours whenever keys around
    // them are added, moved or removed.
    bool autoTangents = false;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; of several keys at one time the first is kept.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Two keys, flat tangents: `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // A straight line from (t0, v0) to (t1, v1). With t1 <= t0 a single key of v1 at t0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Starts and ends flat: an S from (t0, v0) to (t1, v1), passing their mean halfway.
    // With t1 <= t0 a single key of v1 at t0.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // No keys: 0. One key: its value. Otherwise the wrap modes bring `time` into the keys' range.
    float Evaluate(float time) const;

    // Adds a key with automatic smooth tangents. Returns its index, or -1 when a key already sits
    // at that time (the curve is unchanged).
    int AddKey(float time, float value);
    // Adds the key with the tangents it carries. Returns its index, or -1 as above.
    int AddKey(const Keyframe& key);
    // Replaces key `index` and keeps the keys sorted. When another key sits at the new time, the
    // old key's time is kept. Returns the key's new index, or -1 for a bad index.
    int MoveKey(int index, const Keyframe& key);
    bool RemoveKey(int index);
    // Sets key `index`'s tangents to the blend of the slopes to its neighbours: weight 0 averages
    // them, -1 takes the left slope, +1 the right one. An end key takes the slope to its only
    // neighbour. The key's tangents are explicit afterwards.
    void SmoothTangents(int index, float weight);

    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& operator[](int index) const { return keys_[static_cast<size_t>(index)]; }
    bool empty() const { return keys_.empty(); }
    float firstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Negates key `index` (value and tangents): the quaternion-continuity pass uses it.
    void NegateKey(int index);
    // Recomputes the tangents of every key that has automatic tangents.
    void RefreshAutoTangents();

    WrapMode preWrapMode = WrapMode::Clamp;   // before the first key
    WrapMode postWrapMode = WrapMode::Clamp;  // after the last key

  private:
    int Insert(const Keyframe& key);
    void RefreshAutoAround(int index);
    void SmoothInPlace(int index, float weight);

    std::vector<Keyframe> keys_;
};

}  // namespace crashlab
