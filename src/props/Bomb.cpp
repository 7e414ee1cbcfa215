/*
 * Sets off a carried bomb by the kit action or by a ground collision, both of which end in
 * `BlowUp`. That pushes the bodies in reach first, then plays the effects, and destroys the object
 * last.
 */
#include "props/Bomb.h"

#include "levels/CameraShake.h"
#include "levels/Ground.h"
#include "levels/ParticleService.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "props/Explosive.h"
#include "props/PropSupport.h"

namespace crashlab {

void Bomb::Start() {
    if (AudioSource* shared = ExplodeAudioSlot().get()) explodeAudio = shared;
}

int32_t Bomb::useKit() {
    --useCount;
    BlowUp();
    return useCount;
}

bool Bomb::SetsOff(float impact) const {
    // The impact is rounded to a whole number and must exceed the trigger: with 12, an impact of
    // 12.4 counts as 12 and does nothing, while 12.6 counts as 13 and sets it off.
    return triggerForce < static_cast<float>(RoundHalfEven(impact));
}

void Bomb::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->GetComponent<Ground>()) return;
    float impact = collision.relativeVelocity.magnitude();
    // Ground with a body adds its own speed, so 8 relative plus 5 makes 13; for ground without
    // one, the bomb's own speed replaces the relative speed.
    if (collision.rigidbody)
        impact += collision.rigidbody->velocity().magnitude();
    else if (auto* own = GetComponent<Rigidbody>())
        impact = own->velocity().magnitude();
    if (SetsOff(impact)) BlowUp();
}

void Bomb::BlowUp() {
    if (!IsAlive()) return;
    const Vector3 centre = transform().position();
    // The offset is not normalised, so the push grows with distance: at 60 * 1.5 = 90 per unit, 2
    // units away gives 180 and 8 units gives 720.
    for (Collider* collider : Physics::OverlapSphere(centre, blowRadius))
        if (Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr)
            body->AddForce((collider->transform().position() - centre) * (blowForce * 1.5f),
                           ForceMode::Impulse);
    if (auto* own = GetComponent<Rigidbody>())
        own->AddExplosionForce(blowForce * 5, centre, blowRadius);
    ShakeCamera(shakeDuration, 1);
    if (ParticleService* particles = LiveParticles()) particles->showExplodeParticle(centre);
    if (explodeAudio) PlayOnceIfSound(explodeAudio.get(), AudioClips::Get(explosionClip));
    PropActivity::Note(*this, "exploded");
    Destroy(gameObject());
}

}  // namespace crashlab
