#pragma once
// The moving time of one playing clip: how it advances under a wrap mode, which clip time to
// sample and which events it passes. Shared by the legacy player (Animation) and the state
// machine (Animator).
//
// Events: a step from t0 to t1 fires every event instance whose time lies in (t0, t1]; the first
// step after a (re)start (`fresh`) also fires those exactly at t0, so an event at 0 fires when
// playback starts. In a looping clip each pass has its own instances, so an event at the end and
// one at 0 both fire once per pass, even when a step ends exactly on the boundary. In a
// ping-pong clip an event at a turning point fires once per turn. Playing backwards mirrors all
// of this.
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace crashlab {

struct PlayheadStep {
    float sampleTime = 0;   // clip time to apply, within [0, length]
    bool finished = false;  // a Once clip reached its end: stop and rewind once applied
    std::vector<const AnimationEvent*> events;  // in the order playback passed them
};

class AnimationPlayhead {
  public:
    // Unbounded for Loop, PingPong and ClampForever (the number of passes shows in it).
    double time = 0;
    // The next step starts here: it samples without moving and fires events exactly at `time`.
    bool fresh = true;

    // Advances by `delta` seconds of clip time (negative plays backwards); a fresh playhead
    // does not move on its first step.
    PlayheadStep Step(const AnimationClip& clip, WrapMode mode, float delta);

    // Clip time for a playhead time under a wrap mode (Default counts as Once).
    static float LocalTime(double time, float length, WrapMode mode);

    // Passes beyond this many in one step fire no events (a tiny looping clip and a long hitch).
    static constexpr int kMaxPassesPerStep = 1000;
};

}  // namespace crashlab
