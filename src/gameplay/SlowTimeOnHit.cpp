#include "gameplay/SlowTimeOnHit.h"

#include "platform/core/Time.h"
#include "props/PropSupport.h"

namespace crashlab {
namespace {

void NormalSpeed() {
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(1.0f / 60.0f);
}

}  // namespace

void SlowTimeOnHit::OnTriggerEnter(Collider&) {
    if (slowing) return;
    slowing = true;
    PropActivity::Note(*this, "slowed");
    StopAllCoroutines();
    StartCoroutine(SlowDown());
}

void SlowTimeOnHit::ResetWithLevel() {
    slowing = false;
    if (!running_) return;
    // A new run must not start inside the last one's slow motion.
    StopAllCoroutines();
    running_ = false;
    NormalSpeed();
}

Routine SlowTimeOnHit::SlowDown() {
    running_ = true;
    onSlow.Invoke();
    // Each pair keeps 60 physics steps per real second.
    Time::SetTimeScale(0.1f);
    Time::SetFixedDeltaTime(1.0f / 600.0f);
    co_await WaitForSecondsRealtime(slowSeconds);
    Time::SetTimeScale(0.004f);
    Time::SetFixedDeltaTime(1.0f / 15000.0f);
    co_await WaitForSecondsRealtime(freezeSeconds);
    NormalSpeed();
    running_ = false;
}

}  // namespace crashlab
