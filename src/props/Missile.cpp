/*
 * Drives the missile upward for a set time and then explodes it. `useKit` spends a use and starts
 * `Launch`, which pushes on every physics step, then calls `LetGo` and `BlowUp` in that order. The
 * object is destroyed at the end of the blast.
 */
#include "props/Missile.h"

#include "levels/CameraShake.h"
#include "levels/ParticleService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"
#include "props/PropSupport.h"

namespace crashlab {

int32_t Missile::useKit() {
    --useCount;
    StartCoroutine(Launch());
    // Returned while the launch is still running, so the caller does not wait for the blast.
    return useCount;
}

Routine Missile::Launch() {
    if (trailRenderer) {
        trailRenderer->gameObject()->SetActive(true);
        trailRenderer->emitting = true;
    }
    Rigidbody* body = GetComponent<Rigidbody>();
    float elapsed = 0;
    while (elapsed < launchDuration) {
        // Scaled by the time scale, so at half speed a force of 900 becomes 450.
        if (body) body->AddForce(Vector3::up() * (launchForce * Time::timeScale()));
        elapsed += Time::fixedDeltaTime();
        co_await WaitForFixedUpdate();
    }
    // Comes before the blast, so the doll is no longer joined to the missile when the pushes act
    // and the object is destroyed.
    LetGo();
    BlowUp();
}

// The missile lets go of the doll: its joint to the doll's part, and its parent when it never
// left the doll's hierarchy (used before the launch).
void Missile::LetGo() {
    Detach();
    transform().SetParent(nullptr);
}

void Missile::BlowUp() {
    const Vector3 centre = transform().position();
    // The push grows with distance: at 50 per unit, 2 units away gives 100 and 8 units gives 400.
    // A body with several colliders in reach is pushed once for each.
    for (Collider* collider : Physics::OverlapSphere(centre, blowRadius))
        if (Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr)
            body->AddForce((collider->transform().position() - centre) * blowForce,
                           ForceMode::Impulse);
    if (auto* own = GetComponent<Rigidbody>())
        own->AddExplosionForce(blowForce * 5, centre, blowRadius);
    if (ParticleService* particles = LiveParticles()) particles->showExplodeParticle(centre);
    ShakeCamera(shakeDuration, 1);
    if (GameObject* button = FindGameObject("UseKitButton")) button->SetActive(false);
    PropActivity::Note(*this, "exploded");
    Destroy(gameObject());
}

}  // namespace crashlab
