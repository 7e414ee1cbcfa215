/*
 * Runs the tweens of one object in step and reports the end through a single listener.
 */
#include "ui/ActiveTween.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UITweener.h"

namespace crashlab {

void ActiveTween::OnEnable() {
    if (isPlayOnEnable) PlayForward();
}

void ActiveTween::PlayForward(std::function<void()> onDone) {
    Play(true, std::move(onDone));
}

void ActiveTween::PlayReverse(std::function<void()> onDone) {
    Play(false, std::move(onDone));
}

void ActiveTween::Play(bool forward, std::function<void()> onDone) {
    std::vector<UITweener*> tweens = gameObject()->GetComponents<UITweener>();
    // The token belongs to the tween listened to last time, so it is released before either is
    // replaced; otherwise an interrupted play's callback could still fire.
    if (listened_) listened_->onFinished.Unsubscribe(token_);
    listened_ = nullptr;
    for (UITweener* t : tweens) {
        t->duration = time;
        t->Play(forward);
        t->ResetToBeginning();
    }
    // All tweens share one duration, so the first stands for the group. Without tweens onDone is
    // dropped, not called.
    if (!tweens.empty() && onDone) {
        listened_ = tweens.front();
        token_ = tweens.front()->onFinished.Subscribe(std::move(onDone));
    }
}

}  // namespace crashlab
