/*
 * Plays named clip states on one object, one at a time when started through Play. Each LateUpdate
 * hands the scaled frame time to a state's playhead, writes the resulting pose through its
 * binding, delivers the events passed and finally rewinds a clip that has ended. Receivers run in
 * the middle of this and may change the player, so each interruption raises the state's epoch_,
 * which Advance compares after every event. The binding is resolved at the first pose after a
 * start and kept until the next one.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace crashlab {

// ---- AnimationState ----------------------------------------------------------------------------

void AnimationState::SetTime(float seconds) {
    playhead_.time = seconds;
    // The next step samples exactly here instead of moving on: after SetTime(2), a frame of 0.1 s
    // shows 2, not 2.1.
    playhead_.fresh = true;
    ++epoch_;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    // Not limited to one pass: time 5 in a looping clip of 2 s gives 2.5. A clip without length
    // gives 0, which avoids a division by zero.
    return len > 0 ? time() / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    SetTime(t * length());
}

// ---- Animation -------------------------------------------------------------------------------

AnimationState* Animation::AddClip(const AnimationClip& clip, std::string name) {
    return AddClip(std::make_shared<const AnimationClip>(clip), std::move(name));
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Warning("Animation on '" + gameObject()->name + "': no clip given for state '" + name +
                     "'");
        return nullptr;
    }
    auto state = std::make_shared<AnimationState>();
    state->name_ = std::move(name);
    state->clip_ = std::move(clip);
    state->wrapMode = state->clip_->wrapMode;
    // State names are unique. A replacement takes over the old state's place in the order, but
    // none of its settings or its playing flag.
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const auto& s) { return s->name_ == state->name_; });
    if (it != states_.end()) {
        ++(*it)->epoch_;  // stops event delivery of the replaced state, should it be running
        *it = state;
    } else {
        states_.push_back(state);
    }
    return state.get();
}

bool Animation::RemoveClip(std::string_view name) {
    auto it = std::find_if(states_.begin(), states_.end(),
                           [&](const auto& s) { return s->name_ == name; });
    if (it == states_.end()) return false;
    ++(*it)->epoch_;
    states_.erase(it);
    return true;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s ? s->clip_.get() : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
    defaultClip_ = std::move(clip);
    // The default clip is started by name, so a state that already has this name is kept and
    // Play() runs whatever clip that state holds.
    if (defaultClip_ && !GetState(defaultClip_->name)) AddClip(defaultClip_, defaultClip_->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Warning("Animation on '" + gameObject()->name + "': no state named '" +
                     std::string(name) + "' to play");
        return false;
    }
    for (auto& other : states_)
        if (other.get() != state && other->playing_) StopState(*other);
    // A state that is already running carries on untouched; restarting it takes a Stop or SetTime
    // first. A stopped state starts from its playhead time, so a SetTime made before Play is
    // honoured.
    if (!state->playing_) {
        state->playing_ = true;
        state->playhead_.fresh = true;
        state->bound_ = false;  // objects may have changed since the last play
        ++state->epoch_;
    }
    return true;
}

bool Animation::Play() {
    if (!defaultClip_) {
        Log::Warning("Animation on '" + gameObject()->name + "': no default clip to play");
        return false;
    }
    return Play(defaultClip_->name);
}

// Rewinds the playhead only. No pose is written, so the object stays as the last applied sample
// left it.
void Animation::StopState(AnimationState& state) {
    state.playing_ = false;
    state.playhead_.time = 0;
    state.playhead_.fresh = true;
    ++state.epoch_;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->playing_;
}

void Animation::Apply(AnimationState& state, float clipTime) {
    // Resolving is put off until a pose is needed, so objects created between Play and the next
    // frame are still found.
    if (!state.bound_) {
        state.binding_ = ClipBinding(*state.clip_, *gameObject(), state.bindWarnings_);
        state.bound_ = true;
    }
    state.binding_.Apply(clipTime);
}

void Animation::Sample() {
    auto states = states_;
    for (auto& s : states)
        if (s->playing_)
            Apply(*s, AnimationPlayhead::LocalTime(
                          s->playhead_.time, s->length(),
                          s->wrapMode == WrapMode::Default ? wrapMode : s->wrapMode));
}

void Animation::Advance(AnimationState& state, float delta) {
    const WrapMode mode = state.wrapMode == WrapMode::Default ? wrapMode : state.wrapMode;
    PlayheadStep step = state.playhead_.Step(*state.clip_, mode, delta);
    // The pose goes out before the events, so receivers see the object as it is at the end of this
    // step.
    Apply(state, step.sampleTime);

    const unsigned epoch = state.epoch_;
    Ref<Animation> self(this);
    for (const AnimationEvent* e : step.events) {
        DeliverAnimationEvent(*gameObject(), *e, state.clip_->name, state.eventWarnings_);
        // A receiver that stopped, restarted, re-timed or removed this state, or destroyed or
        // switched off the player, ends this step's events.
        if (!self || state.epoch_ != epoch || !isActiveAndEnabled()) return;
    }
    // A receiver that calls SetTime(0) during the last step leaves through the return above, so
    // the clip runs on instead of being stopped here.
    if (step.finished) StopState(state);
}

void Animation::Start() {
    if (playAutomatically && defaultClip_) Play();
}

void Animation::LateUpdate() {
    const float dt = Time::deltaTime();
    auto states = states_;  // receivers may add or remove states
    for (auto& s : states) {
        // RemoveClip leaves playing_ set, so a state removed by an earlier state's receiver still
        // looks active in the copy; the search in states_ is what skips it.
        if (!s->playing_ || std::find(states_.begin(), states_.end(), s) == states_.end()) continue;
        Advance(*s, dt * s->speed);
        if (!IsAlive() || !isActiveAndEnabled()) return;
    }
}

}  // namespace crashlab
