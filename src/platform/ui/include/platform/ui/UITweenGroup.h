#pragma once
// A show or hide animation made of every tween with one group number under a target object.
// Playing enables the tweens, starts each from its beginning in the chosen direction and, after
// the longest delay + duration among them (real time unless told otherwise), ends the group:
// with `disableAtEnd` it disables its tweens then, with `deactivateTargetAtEnd` it deactivates
// the target (the usual end of a hide), then raises onFinished and the call's own callback.
//
// A page keeps one group to show it and one to hide it:
//   show: target->SetActive(true); hideGroup.Stop(); showGroup.Play();
//   hide: showGroup.Stop(); hideGroup.deactivateTargetAtEnd = true; hideGroup.Play();
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace crashlab {

class Engine;
class UITweener;

class UITweenGroup {
  public:
    UITweenGroup() = default;
    UITweenGroup(GameObject* target, int groupNumber) : target(target), groupNumber(groupNumber) {}
    ~UITweenGroup();
    UITweenGroup(const UITweenGroup&) = delete;
    UITweenGroup& operator=(const UITweenGroup&) = delete;

    Ref<GameObject> target;
    int groupNumber = 0;
    bool disableAtEnd = false;
    bool deactivateTargetAtEnd = false;
    bool realTime = true;  // the end is timed in real time; game time when false

    Event<> onFinished;

    // The tweens of the group below the target (inactive objects included), in hierarchy order.
    std::vector<UITweener*> Tweens() const;
    // The longest delay + duration among them.
    float Length() const;

    void Play(bool forward = true, std::function<void()> onDone = {});
    // Every tween to its end, then back to its beginning (applied at once). Pending end kept.
    void Reset();
    // Every tween to its end and stopped; the pending end is cancelled, nothing is raised.
    void Stop();
    bool isAnimating() const { return animating_; }

  private:
    Routine EndAfter(double seconds, uint64_t play);
    void End(uint64_t play);
    void CancelPending();

    Engine* engine_ = nullptr;
    RoutineHandle pending_;
    uint64_t play_ = 0;  // which Play a pending end belongs to
    bool forward_ = true;
    bool animating_ = false;
    std::function<void()> onDone_;
};

}  // namespace crashlab
