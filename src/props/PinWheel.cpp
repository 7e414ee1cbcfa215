/*
 * Gives a timed upward push per use and keeps the `fan` object active meanwhile. `useKit` does
 * nothing once the uses are spent.
 */
#include "props/PinWheel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {

int32_t PinWheel::useKit() {
    if (useCount <= 0) return useCount;
    // A use during a thrust restarts the time instead of running two pushes at once.
    StopAllCoroutines();
    StartCoroutine(Thrust());
    --useCount;
    return useCount;
}

Routine PinWheel::Thrust() {
    if (fan) fan->SetActive(true);
    Rigidbody* body = GetComponent<Rigidbody>();
    float elapsed = 0;
    while (elapsed < launchDuration) {
        if (body) body->AddForce(Vector3::up() * (launchForce * Time::timeScale()));
        elapsed += Time::fixedDeltaTime();
        co_await WaitForFixedUpdate();
    }
    if (fan) fan->SetActive(false);
}

}  // namespace crashlab
