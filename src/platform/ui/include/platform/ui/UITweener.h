#pragma once
// The base of every tween: a behaviour that moves a factor from 0 to 1 over `duration` seconds
// after `delay` seconds and applies the eased factor to some property. An enabled tween plays;
// a tween that plays once disables itself at its end and then raises onFinished, so a listener
// may play it again. Loops wrap, ping-pongs bounce and neither finishes.
//
// Time is real time when `ignoreTimeScale` (the default, so menus animate while the game is
// paused) and game time otherwise (frozen at time scale 0, half speed at 0.5). A tween started
// during a frame first moves in the next one, whatever the update order, so N frames after a
// start it has moved exactly N frames' time.
//
// A tween added to an object is enabled and so plays from its first update; disable it after
// adding to keep it for later, or use the concrete tweens' Begin helpers.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/TweenEase.h"

namespace crashlab {

enum class TweenStyle { Once, Loop, PingPong };

class UITweener : public Behaviour {
  public:
    float duration = 1;
    float delay = 0;  // waited each time the tween starts playing from stopped
    TweenStyle style = TweenStyle::Once;
    TweenEase ease = TweenEase::Linear;
    // Replaces `ease` when set, for a curve of the content's own (0..1 in, eased value out).
    std::function<float(float)> customCurve;
    bool ignoreTimeScale = true;
    int tweenGroup = 0;  // show / hide groups gather tweens by this number

    Event<> onFinished;
    // Runs once at the next finish, after onFinished's listeners, then is forgotten.
    void OnFinishedOnce(std::function<void()> fn) { once_.push_back(std::move(fn)); }

    float tweenFactor() const { return static_cast<float>(factor_); }
    // Moves to a factor and applies it (the tween keeps playing, if it was).
    void SetTweenFactor(float factor);
    bool forward() const { return direction_ > 0; }
    bool isPlaying() const { return isActiveAndEnabled(); }

    // Plays in a direction from where the factor is now; the delay is waited when it was stopped.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Toggle() { Play(!forward()); }
    // Back to the start of the current direction (factor 0 forward, 1 reverse), applied at once;
    // the delay is waited again. Playing or stopped stays as it was.
    void ResetToBeginning();
    // Jumps to the end of the current direction and stops. A playing tween raises onFinished.
    void Finish();
    // The same jump without stopping callbacks: for groups that rewind their tweens.
    void JumpToEnd();
    // Applies a factor (eased here) to the property.
    void Sample(float factor, bool isFinished);

    void OnEnable() override;
    void Update() override;

  protected:
    // Applies the eased factor (may leave 0..1 for overshooting curves).
    virtual void OnUpdate(float easedFactor, bool isFinished) = 0;

    // Shared start of the Begin helpers: the tween on `go` of type T (added when missing),
    // set to play once forward from 0 over `duration`.
    template <class T>
    static T* Prepare(GameObject* go, float duration);
    // The end of a Begin helper: plays the prepared tween, or applies its end at once when it
    // has no duration.
    void PlayPrepared();

  private:
    void MarkTime();
    void RaiseFinished();

    double factor_ = 0;
    int direction_ = 1;
    double delayLeft_ = 0;
    double lastGameTime_ = 0;
    double lastRealTime_ = 0;
    std::vector<std::function<void()>> once_;
};

}  // namespace crashlab

#include "platform/core/GameObject.h"

namespace crashlab {
template <class T>
T* UITweener::Prepare(GameObject* go, float duration) {
    T* t = go->GetComponent<T>();
    if (!t) t = go->AddComponent<T>();
    t->style = TweenStyle::Once;
    t->delay = 0;
    t->duration = duration;
    t->factor_ = 0;
    t->direction_ = 1;
    return t;
}
}  // namespace crashlab
