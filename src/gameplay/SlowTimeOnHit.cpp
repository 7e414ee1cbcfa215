#include "gameplay/SlowTimeOnHit.h"

#include "platform/core/Time.h"

namespace crashlab {

void SlowTimeOnHit::OnTriggerEnter(Collider&) {
    if (slowing) return;
    slowing = true;
    StopAllCoroutines();
    StartCoroutine(SlowDown());
}

Routine SlowTimeOnHit::SlowDown() {
    onSlow.Invoke();
    // Each pair keeps 60 physics steps per real second.
    Time::SetTimeScale(0.1f);
    Time::SetFixedDeltaTime(1.0f / 600.0f);
    co_await WaitForSecondsRealtime(0.6);
    Time::SetTimeScale(0.004f);
    Time::SetFixedDeltaTime(1.0f / 15000.0f);
    co_await WaitForSecondsRealtime(100);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(1.0f / 60.0f);
}

}  // namespace crashlab
