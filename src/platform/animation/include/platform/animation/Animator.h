#pragma once
// A small animation state machine: states that each play one clip, and transitions between them
// taken on triggers or when a state has played long enough. The definition (AnimatorController)
// is plain data that many animators can share; the Animator component plays it on its object's
// hierarchy.
//
// Frame rule (LateUpdate, like Animation): first the transitions are checked, those from any
// state before those from the current state, each in the order they were added; the first that
// may be taken enters its target, which is applied at its start in this frame (one transition
// per frame). Otherwise the current state advances
// by the frame time: game time in Normal mode, real time in UnscaledTime mode (menus keep moving
// while the game is paused at time scale 0).
//
// Triggers stay set until a transition consumes them or ResetTrigger clears them, so a trigger
// set while no transition from the current state uses it fires later, when one does. States
// whose clip does not loop or ping-pong hold their last frame.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayhead.h"
#include "platform/animation/ClipBinding.h"
#include "platform/core/Component.h"

namespace crashlab {

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;  // empty: no trigger needed (then hasExitTime must be set)
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of `from` after which the transition may be taken
    // For transitions from any state: whether one into the current state restarts it.
    bool canTransitionToSelf = false;
};

class AnimatorController {
  public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null: a state that animates nothing
        float speed = 1;
    };

    // The first state added is the default one, unless SetDefaultState picks another.
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 float speed = 1);
    // Refused with a warning when a named state is unknown or when it needs neither trigger
    // nor exit time.
    AnimatorController& AddTransition(AnimatorTransition transition);
    bool SetDefaultState(std::string_view name);

    const State* FindState(std::string_view name) const;
    const std::string& defaultState() const { return defaultState_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    bool HasTrigger(std::string_view name) const;

  private:
    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    std::string name;
    float time = 0;
    float normalizedTime = 0;  // passes so far plus the fraction of this one
    float length = 0;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
  public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    // Restarts in the controller's default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown trigger names are reported once each and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at a normalised time; applied in this frame's LateUpdate.
    bool Play(std::string_view state, float normalizedTime = 0);

    AnimatorStateInfo GetCurrentStateInfo() const;
    bool IsInState(std::string_view name) const;

    void LateUpdate() override;

  private:
    void Enter(int state, float normalizedTime);
    const AnimatorTransition* FindTransition() const;
    float NormalizedTime() const;

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorController::State* Current() const;

    int current_ = -1;  // index into the controller's states
    AnimationPlayhead playhead_;
    ClipBinding binding_;
    std::set<std::string, std::less<>> triggers_;
    unsigned epoch_ = 0;
    std::unordered_set<std::string> bindWarnings_;
    std::unordered_set<std::string> eventWarnings_;
    std::unordered_set<std::string> triggerWarnings_;
};

}  // namespace crashlab
