/*
 * Moves a page between shown and hidden by playing one tween group and stopping the other, with a
 * flag for the state it is heading to.
 */
#include "ui/GameUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {

void GameUI::Awake() {
    if (!showAnimation.target) showAnimation.target = _group;
    if (!hideAnimation.target) hideAnimation.target = _group;
    hideAnimation.deactivateTargetAtEnd = true;
    shown_ = StartsShown();
    if (_group) _group->SetActive(shown_);
    OnCreate();
}

void GameUI::SShow() {
    if (shown_ || showAnimation.isAnimating()) return;
    if (debug) Log::Info("Show: " + gameObject()->name);
    shown_ = true;
    if (_group) _group->SetActive(true);
    // A hide still running has to be stopped, or its end would deactivate the content just shown.
    hideAnimation.Stop();
    showAnimation.Reset();
    showAnimation.Play();
}

void GameUI::HHide() {
    if (!shown_ || hideAnimation.isAnimating()) return;
    if (debug) Log::Info("Hide: " + gameObject()->name);
    shown_ = false;
    showAnimation.Stop();
    hideAnimation.Play();
}

}  // namespace crashlab
