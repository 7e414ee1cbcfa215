/*
 * Holds a graph of named states with clips and transitions, and plays it on a game object. Each
 * LateUpdate enters the default state if there is no current one, takes at most one transition,
 * advances the playhead, writes the sampled pose and then delivers the crossed events. Transitions
 * look at the triggers left by SetTrigger and at the playhead time before this frame's advance.
 * Enter and SetController raise epoch_, which is how event delivery notices that a receiver
 * changed the state under it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/AnimationEventReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace crashlab {

// ---- AnimatorController ------------------------------------------------------------------------

AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
    if (FindState(name)) {
        Log::Warning("animator controller: state '" + name + "' already exists");
        return *this;
    }
    // The first state added is the default until SetDefaultState picks another. The name is copied
    // here, before the next line moves it away.
    if (states_.empty()) defaultState_ = name;
    states_.push_back(State{std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition t) {
    const std::string label = "animator controller: transition '" +
                              (t.from.empty() ? std::string("any state") : t.from) + "' -> '" +
                              t.to + "'";
    // Both ends must already exist, so states have to be added before the transitions that use
    // them.
    if (!t.from.empty() && !FindState(t.from)) {
        Log::Warning(label + " starts from an unknown state; ignored");
    } else if (!FindState(t.to)) {
        Log::Warning(label + " leads to an unknown state; ignored");
    } else if (t.trigger.empty() && !t.hasExitTime) {
        Log::Warning(label + " needs a trigger or an exit time; ignored");
    } else {
        transitions_.push_back(std::move(t));
    }
    return *this;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    if (!FindState(name)) return false;
    defaultState_ = std::string(name);
    return true;
}

const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AnimatorController::HasTrigger(std::string_view name) const {
    return std::any_of(transitions_.begin(), transitions_.end(),
                       [&](const AnimatorTransition& t) { return t.trigger == name; });
}

// ---- Animator --------------------------------------------------------------------------------

namespace {

WrapMode StateWrap(const AnimationClip& clip) {
    // A state that does not repeat rests on its last frame until a transition leaves it.
    if (clip.wrapMode == WrapMode::Loop || clip.wrapMode == WrapMode::PingPong)
        return clip.wrapMode;
    // Clamping affects the sampled pose only; the playhead time goes on growing, so an exit time
    // above 1 can still be reached.
    return WrapMode::ClampForever;
}

int IndexOf(const AnimatorController& c, std::string_view name) {
    const auto& states = c.states();
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // No state is entered here; the next LateUpdate starts the new controller's default state.
    current_ = -1;
    binding_ = ClipBinding();
    triggers_.clear();
    ++epoch_;
}

const AnimatorController::State* Animator::Current() const {
    if (!controller_ || current_ < 0 || current_ >= static_cast<int>(controller_->states().size()))
        return nullptr;
    return &controller_->states()[static_cast<size_t>(current_)];
}

bool Animator::IsInState(std::string_view name) const {
    const auto* s = Current();
    return s && s->name == name;
}

void Animator::SetTrigger(std::string_view name) {
    if (!controller_ || !controller_->HasTrigger(name)) {
        if (triggerWarnings_.insert(std::string(name)).second)
            Log::Warning("Animator on '" + gameObject()->name + "': no trigger named '" +
                         std::string(name) + "'");
        return;
    }
    // Stays set until a transition uses it, ResetTrigger removes it or the controller is replaced;
    // entering a state through Play leaves it set.
    triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return triggers_.find(name) != triggers_.end();
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? IndexOf(*controller_, state) : -1;
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject()->name + "': no state named '" +
                     std::string(state) + "'");
        return false;
    }
    // Takes effect at once, even for the state already playing, which restarts.
    Enter(index, normalizedTime);
    return true;
}

void Animator::Enter(int index, float normalizedTime) {
    current_ = index;
    const auto& state = controller_->states()[static_cast<size_t>(index)];
    const float length = state.clip ? state.clip->length() : 0.0f;
    // A normalized time of 0.5 in a 2 second clip starts at 1 second. The fresh flag makes the
    // first step sample that point before any time is added.
    playhead_.time = normalizedTime * length;
    playhead_.fresh = true;
    binding_ = state.clip ? ClipBinding(*state.clip, *gameObject(), bindWarnings_) : ClipBinding();
    ++epoch_;
}

float Animator::NormalizedTime() const {
    const auto* s = Current();
    const float length = s && s->clip ? s->clip->length() : 0.0f;
    // A state without length has done its work as soon as it was entered.
    if (length <= 0) return 1;
    // Not wrapped: a 2 second loop at time 5 gives 2.5, so the whole part counts finished passes.
    return static_cast<float>(playhead_.time / length);
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    if (const auto* s = Current()) {
        info.name = s->name;
        info.time = static_cast<float>(playhead_.time);
        info.length = s->clip ? s->clip->length() : 0.0f;
        info.normalizedTime = NormalizedTime();
    }
    return info;
}

const AnimatorTransition* Animator::FindTransition() const {
    const auto* current = Current();
    const float normalized = NormalizedTime();
    auto ready = [&](const AnimatorTransition& t) {
        if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
        // With both a trigger and an exit time, both must hold; a trigger set early waits for the
        // exit time.
        return !t.hasExitTime || normalized >= t.exitTime;
    };
    // Transitions from any state come before the current state's own, and within each group the
    // first one added wins. Needs a current state.
    for (const AnimatorTransition& t : controller_->transitions())
        if (t.from.empty() && (t.to != current->name || t.canTransitionToSelf) && ready(t))
            return &t;
    for (const AnimatorTransition& t : controller_->transitions())
        if (t.from == current->name && ready(t)) return &t;
    return nullptr;
}

void Animator::LateUpdate() {
    if (!controller_) return;
    if (!Current()) {
        const int start = IndexOf(*controller_, controller_->defaultState());
        if (start < 0) return;
        Enter(start, 0);
    }
    if (const AnimatorTransition* t = FindTransition()) {
        // Used up by the transition, so that it does not fire again next frame.
        if (!t->trigger.empty()) ResetTrigger(t->trigger);
        Enter(IndexOf(*controller_, t->to), 0);
    }

    const auto* state = Current();
    const float frame = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                       : Time::deltaTime();
    const float delta = frame * speed * state->speed;
    if (!state->clip) {
        // Without a clip the time still counts seconds, skipping the entry frame just as Step
        // does.
        if (!playhead_.fresh) playhead_.time += delta;
        playhead_.fresh = false;
        return;
    }
    // Keep the clip alive through event delivery, which may swap the controller.
    std::shared_ptr<const AnimationClip> clip = state->clip;
    PlayheadStep step = playhead_.Step(*clip, StateWrap(*clip), delta);
    binding_.Apply(step.sampleTime);

    // A receiver may play another state, replace the controller, or destroy or disable this
    // animator. The remaining events then belong to playback that has ended and are dropped. The
    // self reference is tested first because epoch_ may only be read while the animator exists.
    const unsigned epoch = epoch_;
    Ref<Animator> self(this);
    for (const AnimationEvent* e : step.events) {
        DeliverAnimationEvent(*gameObject(), *e, clip->name, eventWarnings_);
        if (!self || epoch_ != epoch || !isActiveAndEnabled()) return;
    }
}

}  // namespace crashlab
