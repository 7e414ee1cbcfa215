#pragma once
// Interface helpers shared by every screen: the click guard that accepts a key (the page or
// control that asks) at most once per delay, the exits that animate an object out through its
// ActiveTweens before it goes, and a label that counts numbers up.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/PhaseToTween.h"

namespace crashlab {

class GameObject;
class UILabel;

struct App {
    static constexpr float kLabelStepSeconds = 0.02f;

    static bool CanClick(const void* key, float timeDelay);

    // Every active ActiveTween under `obj` plays in reverse; after the longest of their times
    // (real seconds) the object is deactivated, or destroyed, if it still exists. The wait is
    // returned so a caller may know when it is over.
    static RoutineHandle TweenAndHide(GameObject* obj);
    static RoutineHandle TweenAndDestroy(GameObject* obj);
    // The longest time of the active ActiveTweens under `obj` (0 when there are none), after
    // playing them in reverse.
    static float PlayExit(GameObject* obj);

    // Counts the numbers of `tweenPhase` from their starts to their ends in `label`, one step
    // every 0.02 real seconds, for at most `duration` seconds of game time, then writes the ends.
    static RoutineHandle TweenLabel(UILabel* label, PhaseToTween tweenPhase);
};

}  // namespace crashlab
