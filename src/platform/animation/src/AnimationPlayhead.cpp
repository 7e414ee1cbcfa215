/*
 * Moves a playback time along a clip and works out which events it crossed. Step advances the
 * time, stopping at the clip's ends for Once, then folds it into the clip through LocalTime for
 * sampling and has Collect list the crossed events in playing order. The stored time stays
 * unfolded in repeating modes, because Collect derives the pass numbers from it. The first step
 * after fresh is set does not advance, so an event exactly at the starting point is not missed.
 */
#include "platform/animation/AnimationPlayhead.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace crashlab {

namespace {

WrapMode Resolve(WrapMode mode) {
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

struct Instance {
    double at;  // playhead time of this instance
    long long pass;
    size_t index;
    const AnimationEvent* event;
};

// Every event instance between `from` and `to` (see the header for which ends count).
void Collect(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
             std::vector<const AnimationEvent*>& out) {
    const auto& events = clip.events();
    if (events.empty()) return;
    const double len = clip.length();
    const bool forward = to >= from;
    const bool repeats = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len > 0;
    long long firstPass = 0, lastPass = 0, startPass = 0;
    if (repeats) {
        // One pass early, so that an event at the end of the pass before is seen. Going back from
        // 5 to 4 with length 2 gives 4 / 2 - 1 = 1, and pass 1 holds the event with local time 2,
        // which also lies at 4.
        firstPass = static_cast<long long>(std::floor(std::min(from, to) / len)) - 1;
        lastPass = static_cast<long long>(std::floor(std::max(from, to) / len));
        if (lastPass - firstPass > AnimationPlayhead::kMaxPassesPerStep) return;
        // The pass playback starts in: on a boundary, the one it moves into.
        startPass =
            static_cast<long long>(forward ? std::floor(from / len) : std::ceil(from / len) - 1);
    }
    auto inside = [&](double at, long long pass) {
        // At the starting point only the starting pass counts: the end of the pass before
        // lies behind the playhead.
        if (at == from) return includeFrom && pass == startPass;
        // The start is excluded and the end included, so an event exactly where one step ends is
        // not fired again by the next.
        return forward ? (at > from && at <= to) : (at < from && at >= to);
    };

    std::vector<Instance> found;
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        // Tested against 0 and not 1 because pass is negative before time zero, and -1 % 2 is -1.
        const bool backwardPass = mode == WrapMode::PingPong && (pass % 2 != 0);
        for (size_t i = 0; i < events.size(); ++i) {
            const double local = events[i].time;
            if (local < 0 || local > len) continue;
            // Ping-pong with length 2 puts an event at 0.5 in pass 1 at 2 + (2 - 0.5) = 3.5.
            const double at = repeats ? pass * len + (backwardPass ? len - local : local) : local;
            if (inside(at, pass)) found.push_back({at, pass, i, &events[i]});
        }
    }
    std::sort(found.begin(), found.end(), [&](const Instance& a, const Instance& b) {
        auto ka = std::make_tuple(a.at, a.pass, a.index);
        auto kb = std::make_tuple(b.at, b.pass, b.index);
        return forward ? ka < kb : kb < ka;
    });
    // A ping-pong turning point is the end of one pass and the start of the next: the event
    // there fires once.
    for (size_t i = 0; i < found.size(); ++i) {
        bool repeated = false;
        // Sorting has put equal times next to each other. Comparing the index lets two different
        // events at one time both fire.
        for (size_t j = i; j-- > 0 && found[j].at == found[i].at;)
            repeated |= found[j].index == found[i].index;
        if (!repeated) out.push_back(found[i].event);
    }
}

}  // namespace

float AnimationPlayhead::LocalTime(double time, float length, WrapMode mode) {
    // Written as a negation so that a NaN length also gives 0.
    if (!(length > 0)) return 0;
    const double len = length;
    switch (Resolve(mode)) {
        case WrapMode::Loop: {
            double u = std::fmod(time, len);
            return static_cast<float>(u < 0 ? u + len : u);
        }
        case WrapMode::PingPong: {
            double u = std::fmod(time, 2 * len);
            if (u < 0) u += 2 * len;
            // With length 2, time 3.5 is past the turn and gives 4 - 3.5 = 0.5.
            return static_cast<float>(u > len ? 2 * len - u : u);
        }
        default:
            return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

PlayheadStep AnimationPlayhead::Step(const AnimationClip& clip, WrapMode mode, float delta) {
    mode = Resolve(mode);
    const double len = clip.length();
    const bool includeFrom = fresh;
    double from = time;
    double to = fresh ? from : from + delta;
    fresh = false;

    PlayheadStep step;
    if (mode == WrapMode::Once) {
        from = std::clamp(from, 0.0, len);
        if (delta >= 0 && to >= len) {
            to = len;
            step.finished = true;
        } else if (delta < 0 && to <= 0) {
            to = 0;
            step.finished = true;
        }
        to = std::clamp(to, 0.0, len);
    }
    time = to;
    step.sampleTime = LocalTime(to, clip.length(), mode);
    Collect(clip, mode, from, to, includeFrom, step.events);
    return step;
}

}  // namespace crashlab
