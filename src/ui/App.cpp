/*
 * Runs timed interface effects as engine routines: exits that animate an object before removing
 * it, and labels that count up. Both exits share Exit, which starts the reverse tweens through
 * PlayExit and leaves the removal to ExitAfter. Without an engine nothing can wait, so the final
 * state is applied at once and an empty handle is returned.
 */
#include "ui/App.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UILabel.h"
#include "ui/ActiveTween.h"

namespace crashlab {
namespace {

Routine ExitAfter(Ref<GameObject> obj, float seconds, bool destroy) {
    co_await WaitForSecondsRealtime(seconds);
    // The object may have been destroyed elsewhere during the wait; the Ref then tests false.
    if (!obj) co_return;
    if (destroy)
        Destroy(obj.get());
    else
        obj->SetActive(false);
}

RoutineHandle Exit(GameObject* obj, bool destroy) {
    if (!obj) return {};
    const float seconds = App::PlayExit(obj);
    Engine* engine = Engine::Current();
    if (!engine) {
        if (destroy)
            Destroy(obj);
        else
            obj->SetActive(false);
        return {};
    }
    return engine->StartRoutine(ExitAfter(obj, seconds, destroy));
}

Routine CountLabel(Ref<UILabel> label, PhaseToTween phase) {
    // For example, 0.5 seconds gives 25 steps, so a number going from 0 to 100 rises by 4 each
    // time. The last stepped text shows 96 and the final write shows 100.
    int steps = static_cast<int>(phase.duration / App::kLabelStepSeconds);
    std::vector<float> values;
    std::vector<float> increments;
    for (const NumberToTween& n : phase.tweenNumbers) {
        values.push_back(n.from);
        increments.push_back(steps > 0 ? (n.to - n.from) / static_cast<float>(steps) : 0.0f);
    }
    const double end = Time::timeAsDouble() + phase.duration;
    // Waits are in real time but the end is in game time: slow frames end the count early, and
    // when game time stands still the step count ends it.
    while (steps > 0 && Time::timeAsDouble() < end) {
        if (!label) co_return;
        label->SetText(phase.Write(values));
        for (size_t i = 0; i < values.size(); ++i) values[i] += increments[i];
        --steps;
        co_await WaitForSecondsRealtime(App::kLabelStepSeconds);
    }
    // Writing the ends separately hides the rounding error of the increments and covers a duration
    // too short for one step.
    if (label) label->SetText(phase.Write({}));
}

}  // namespace

float App::PlayExit(GameObject* obj) {
    float longest = 0;
    if (!obj) return longest;
    for (ActiveTween* tween : obj->GetComponentsInChildren<ActiveTween>()) {
        tween->PlayReverse();
        // Tweens run side by side, so times of 0.4 and 0.6 need a wait of 0.6, not their sum.
        longest = std::max(longest, tween->time);
    }
    return longest;
}

RoutineHandle App::TweenAndHide(GameObject* obj) {
    return Exit(obj, false);
}

RoutineHandle App::TweenAndDestroy(GameObject* obj) {
    return Exit(obj, true);
}

RoutineHandle App::TweenLabel(UILabel* label, PhaseToTween tweenPhase) {
    if (!label) return {};
    Log::Info("TweenLabel: " + std::to_string(label->GetInstanceID()));
    Engine* engine = Engine::Current();
    if (!engine) {
        label->SetText(tweenPhase.Write({}));
        return {};
    }
    return engine->StartRoutine(CountLabel(label, std::move(tweenPhase)));
}

}  // namespace crashlab
