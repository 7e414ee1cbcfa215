#pragma once
// The legacy keyframe player: a set of named states, each playing one clip on the hierarchy
// below this component's object.
//
// Frame rule: the player advances and applies its playing state in its LateUpdate, by the
// frame's game time (Time::deltaTime() × the state's speed). Everything the game does in Update
// (Play, Stop, setting a time) is therefore drawn in the same frame, and physics steps, which
// run before Update, see the pose of the previous frame. The first sample after Play, Stop or a
// time change is taken at that time without advancing.
//
// Per sample: the pose is applied first, then the clip events passed are delivered to the
// receivers on this object (AnimationEventReceiver.h). A Once clip that reaches its end applies
// its last frame, fires its end events, then stops and rewinds to 0 (the last frame stays on
// the objects).
//
// Switching the component off (SetEnabled(false)) stops it driving the objects, so physics can
// move them; the states keep their times and resume when it is switched back on.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayhead.h"
#include "platform/animation/ClipBinding.h"
#include "platform/core/Component.h"

namespace crashlab {

class Animation;

class AnimationState {
  public:
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    float length() const { return clip_->length(); }

    // Playback time in seconds. Past the length for looping clips; a Once clip rewinds to 0 when
    // it ends. Setting it makes the next sample apply exactly that time.
    float time() const { return static_cast<float>(playhead_.time); }
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);

    bool isPlaying() const { return playing_; }

    float speed = 1;  // negative plays backwards
    WrapMode wrapMode = WrapMode::Default;

  private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    AnimationPlayhead playhead_;
    bool playing_ = false;
    // Bumped by every Play, Stop and time change: event delivery stops when a receiver changes
    // the state under it.
    unsigned epoch_ = 0;
    ClipBinding binding_;
    bool bound_ = false;
    std::unordered_set<std::string> bindWarnings_;
    std::unordered_set<std::string> eventWarnings_;
};

class Animation : public Behaviour {
  public:
    // Plays the default clip when the component starts.
    bool playAutomatically = true;
    // For states whose clip leaves its wrap mode at Default.
    WrapMode wrapMode = WrapMode::Default;

    // Adds a state playing `clip`, replacing a state of the same name (pointers to that one
    // become invalid). The copy keeps the player independent of the caller's clip; the shared
    // form lets many objects use one content clip.
    AnimationState* AddClip(const AnimationClip& clip, std::string name);
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    // Removes the state; pointers to it become invalid once the current event delivery is over.
    // Returns false when there is none.
    bool RemoveClip(std::string_view name);
    const AnimationClip* GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    const std::vector<std::shared_ptr<AnimationState>>& states() const { return states_; }

    // The default clip, played by Play() and playAutomatically. Setting it also adds it as a
    // state under the clip's own name, unless a state of that name exists.
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip() const { return defaultClip_.get(); }

    // Starts the state (a playing state keeps its time) and stops every other one. Returns false,
    // with a warning, when there is no such state.
    bool Play(std::string_view name);
    bool Play();
    // Stops every state (or the named one) and rewinds it to 0. Nothing is applied.
    void Stop();
    void Stop(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Applies the playing states at their current times, without advancing or firing events.
    void Sample();

    void Start() override;
    void LateUpdate() override;

  private:
    void Apply(AnimationState& state, float clipTime);
    void StopState(AnimationState& state);
    void Advance(AnimationState& state, float delta);

    // Shared so that a receiver removing a state while it fires events leaves it alive until
    // the player is done with it.
    std::vector<std::shared_ptr<AnimationState>> states_;
    std::shared_ptr<const AnimationClip> defaultClip_;
};

}  // namespace crashlab
