/*
 * Switches a panel on and off, at once or through TweenAndHide, which reverses the exit tweens and
 * leaves HideAfter to deactivate the panel and run the callback.
 */
#include "ui/GameUIOld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "ui/ActiveTween.h"

namespace crashlab {
bool GameUIOld::IsShow() const {
    return panel && panel->activeInHierarchy();
}

void GameUIOld::Show() {
    if (panel && !panel->activeSelf()) panel->SetActive(true);
}

void GameUIOld::Hide() {
    if (panel && panel->activeSelf()) panel->SetActive(false);
}

Routine GameUIOld::HideAfter(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    if (panel) panel->SetActive(false);
    // Emptied before the call, so the callback runs once and can store a new onHideDone without it
    // being wiped.
    std::function<void()> done = std::move(onHideDone);
    onHideDone = {};
    if (done) done();
    animating_ = false;
}

void GameUIOld::TweenAndHide(std::function<void()> done) {
    if (animating_) return;
    onHideDone = std::move(done);
    animating_ = true;
    float longest = 0;
    if (panel)
        for (ActiveTween* tween : panel->GetComponentsInChildren<ActiveTween>())
            if (tween->isPlayOnDisable) {
                tween->PlayReverse();
                // Tweens of 0.2 and 0.5 seconds give a wait of 0.5; none gives 0.
                longest = std::max(longest, tween->time);
            }
    StartCoroutine(HideAfter(longest));
}

}  // namespace crashlab
