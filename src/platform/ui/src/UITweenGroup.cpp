/*
 * Plays the tweeners below a target that share a group number as one animation with a single end.
 * Play starts them along with a coroutine that waits for the longest delay plus duration, after
 * which End runs the callbacks. Each Play or Stop raises play_, so an End that belongs to an
 * earlier play returns without effect. The tweeners are looked up afresh on each use, not stored.
 */
#include "platform/ui/UITweenGroup.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UITweener.h"

namespace crashlab {

UITweenGroup::~UITweenGroup() {
    CancelPending();
}

std::vector<UITweener*> UITweenGroup::Tweens() const {
    std::vector<UITweener*> out;
    if (!target) return out;
    for (UITweener* t : target->GetComponentsInChildren<UITweener>(true))
        if (t->tweenGroup == groupNumber) out.push_back(t);
    return out;
}

float UITweenGroup::Length() const {
    float length = 0;
    for (UITweener* t : Tweens()) length = std::max(length, t->delay + std::max(t->duration, 0.0f));
    return length;
}

void UITweenGroup::CancelPending() {
    // The engine that ran the pending end may be gone already (a test's engine, say).
    if (pending_ && engine_ && engine_ == Engine::Current()) engine_->StopRoutine(pending_);
    pending_ = {};
}

void UITweenGroup::Play(bool forward, std::function<void()> onDone) {
    CancelPending();
    forward_ = forward;
    onDone_ = std::move(onDone);
    uint64_t play = ++play_;
    std::vector<UITweener*> tweens = Tweens();
    for (UITweener* t : tweens) {
        // Play comes first because it sets the direction from which ResetToBeginning picks the
        // start: factor 0 forward, 1 backward.
        t->Play(forward);
        t->ResetToBeginning();
    }
    animating_ = true;
    float length = Length();
    engine_ = Engine::Current();
    if (length <= 0 || !engine_) {
        End(play);
        return;
    }
    pending_ = engine_->StartRoutine(EndAfter(length, play));
}

Routine UITweenGroup::EndAfter(double seconds, uint64_t play) {
    // One wait, chosen before the await: clang 14 crashes splitting this coroutine at -O2 when
    // each branch awaits a temporary of its own.
    RoutineWait wait = realTime ? WaitForSecondsRealtime(seconds) : WaitForSeconds(seconds);
    co_await wait;
    // Cleared before End, whose callbacks may call Play: its CancelPending would otherwise stop
    // the routine that is still running here.
    pending_ = {};
    End(play);
}

void UITweenGroup::End(uint64_t play) {
    if (play != play_ || !animating_) return;
    animating_ = false;
    if (disableAtEnd)
        for (UITweener* t : Tweens()) t->SetEnabled(false);
    if (deactivateTargetAtEnd && target) target->SetActive(false);
    // Taken out before any callback runs, since onFinished may start a new Play that stores its
    // own onDone_.
    std::function<void()> done = std::move(onDone_);
    onDone_ = nullptr;
    onFinished.Invoke();
    if (done) done();
}

void UITweenGroup::Reset() {
    for (UITweener* t : Tweens()) {
        t->JumpToEnd();
        t->ResetToBeginning();
    }
}

void UITweenGroup::Stop() {
    CancelPending();
    ++play_;
    animating_ = false;
    onDone_ = nullptr;
    for (UITweener* t : Tweens()) {
        t->JumpToEnd();
        t->SetEnabled(false);
    }
}

}  // namespace crashlab
