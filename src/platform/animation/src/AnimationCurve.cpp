/*
 * Evaluates and edits curves made of keys with a value and a slope on either side. Keys are kept
 * sorted with no two at the same time, which the binary searches and the division by segment
 * length rely on. Edits go through Insert or erase and then refresh the automatic tangents around
 * the spot. Evaluate first wraps the time into the key range, then interpolates the segment that
 * holds it.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace crashlab {

namespace {

bool Before(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Brings `time` into [first, last] for a wrap mode that repeats.
float WrapInto(float time, float first, float last, WrapMode mode) {
    const float range = last - first;
    if (range <= 0) return first;
    if (mode == WrapMode::Loop) {
        // fmod keeps the sign of its first argument, so times before the first key need the shift:
        // with keys from 1 to 3, time 0 gives -1, then 1, and so samples at 2.
        float u = std::fmod(time - first, range);
        if (u < 0) u += range;
        return first + u;
    }
    // Ping-pong: forward over the even passes, backward over the odd ones.
    float u = std::fmod(time - first, 2 * range);
    // One full cycle is twice the range. With keys from 0 to 2, time 3 is on the way back and maps
    // to 1; time -0.5 becomes 3.5 and maps to 0.5.
    if (u < 0) u += 2 * range;
    return first + (u > range ? 2 * range - u : u);
}

bool Repeats(WrapMode mode) {
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys of equal time in the order given, so the first of them survives
    // the removal of duplicates.
    std::stable_sort(keys_.begin(), keys_.end(), Before);
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                keys_.end());
    RefreshAutoTangents();
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t1 <= t0) return AnimationCurve({Keyframe{t0, value, 0, 0}});
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t1 <= t0) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    // With both slopes equal to that of the line between the keys, the cubic in Evaluate reduces
    // to a straight line.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t1 <= t0) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1) return keys_.front().value;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (time < first.time) {
        if (!Repeats(preWrapMode)) return first.value;
        time = WrapInto(time, first.time, last.time, preWrapMode);
    } else if (time > last.time) {
        if (!Repeats(postWrapMode)) return last.value;
        time = WrapInto(time, first.time, last.time, postWrapMode);
    }
    // NaN passes both range checks above, and an infinite time turns into NaN when wrapped.
    // Without this line the search below would run to the end and give the last value.
    if (std::isnan(time)) return first.value;

    // The segment whose left key is the last one at or before `time`.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    // Reached when time equals the last key's time, as the search looks for a key strictly later.
    if (right == keys_.end()) return last.value;
    if (right == keys_.begin()) return first.value;
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;

    // An infinite slope on either side of a segment makes it a step: the left value holds until
    // the right key's time.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    // Cubic Hermite interpolation over s from 0 to 1. Slopes are per unit of time, hence the
    // factor dt. EaseInOut(0, 0, 2, 10) at 0.5 has s = 0.25 and h01 = 0.15625, which gives 1.5625.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::Insert(const Keyframe& key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, Before);
    // A key at an occupied time is refused with -1 and the existing one stays as it was.
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    Keyframe key{time, value, 0, 0, true};
    const int index = Insert(key);
    if (index >= 0) RefreshAutoAround(index);
    return index;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const int index = Insert(key);
    if (index >= 0) RefreshAutoAround(index);
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    Keyframe moved = key;
    const bool taken = std::any_of(keys_.begin(), keys_.end(), [&](const Keyframe& k) {
        return k.time == key.time && &k != &keys_[static_cast<size_t>(index)];
    });
    // When another key holds the wanted time, this one keeps its old time but still takes the new
    // value and tangents.
    if (taken) moved.time = keys_[static_cast<size_t>(index)].time;
    // The old neighbours lose this key; refresh them before and after the move.
    keys_.erase(keys_.begin() + index);
    // After the erase the old right neighbour sits at index and the left one at index - 1.
    if (index < length()) RefreshAutoAround(index);
    if (index > 0) RefreshAutoAround(index - 1);
    // Cannot be refused: the time is either free or the one just vacated by the erase.
    const int now = Insert(moved);
    RefreshAutoAround(now);
    return now;
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    if (index < length()) RefreshAutoAround(index);
    if (index > 0) RefreshAutoAround(index - 1);
    return true;
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    SmoothInPlace(index, weight);
    // Takes the key out of automatic smoothing, so later edits nearby leave this slope alone.
    keys_[static_cast<size_t>(index)].autoTangents = false;
}

void AnimationCurve::SmoothInPlace(int index, float weight) {
    Keyframe& key = keys_[static_cast<size_t>(index)];
    const int n = length();
    float tangent = 0;
    // A lone key has no neighbour to slope towards and stays flat; end keys use their single
    // segment and ignore the weight.
    if (n >= 2) {
        if (index == 0) {
            tangent = Slope(keys_[0], keys_[1]);
        } else if (index == n - 1) {
            tangent = Slope(keys_[static_cast<size_t>(n - 2)], key);
        } else {
            const float left = Slope(keys_[static_cast<size_t>(index - 1)], key);
            const float right = Slope(key, keys_[static_cast<size_t>(index + 1)]);
            // Weight 0 averages the two slopes, 1 takes the right one and -1 the left: slopes 2
            // and 4 give 3, 4 and 2.
            tangent = (1 - weight) * 0.5f * left + (1 + weight) * 0.5f * right;
        }
    }
    key.inTangent = key.outTangent = tangent;
}

void AnimationCurve::RefreshAutoAround(int index) {
    // An automatic slope depends on the direct neighbours only, so an edit affects no key further
    // away than one.
    for (int i = std::max(0, index - 1); i <= std::min(length() - 1, index + 1); ++i)
        if (keys_[static_cast<size_t>(i)].autoTangents) SmoothInPlace(i, 0);
}

void AnimationCurve::RefreshAutoTangents() {
    for (int i = 0; i < length(); ++i)
        if (keys_[static_cast<size_t>(i)].autoTangents) SmoothInPlace(i, 0);
}

// Mirrors the key with its slopes, so that a curve whose keys are all negated is the exact
// negative. Neighbours are not refreshed; the caller does that with RefreshAutoTangents once all
// flips are made.
void AnimationCurve::NegateKey(int index) {
    if (index < 0 || index >= length()) return;
    Keyframe& key = keys_[static_cast<size_t>(index)];
    key.value = -key.value;
    key.inTangent = -key.inTangent;
    key.outTangent = -key.outTangent;
}

}  // namespace crashlab
