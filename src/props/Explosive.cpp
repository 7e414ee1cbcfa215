/*
 * Runs an explosion as a coroutine, from the hit that starts it to the object's deactivation. A
 * hard enough collision calls `BlowUp`, which starts `BlowUpRoutine`; that fires the slow-time
 * actions, calls `Blast` for the pushes, then adds sound and flash. `Blast` is virtual, so a
 * subclass can change the pushes and keep this order. `Meteor` replaces only the collision test.
 */
#include "props/Explosive.h"

#include <cmath>

#include "levels/CameraShake.h"
#include "levels/ParticleService.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropSupport.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

ServiceSlot<AudioSource>& ExplodeAudioSlot() {
    static ServiceSlot<AudioSource> slot;
    return slot;
}

void Explosive::Start() {
    rigidbody = GetComponent<Rigidbody>();
    if (AudioSource* shared = ExplodeAudioSlot().get()) explodeAudio = shared;
}

void Explosive::OnCollisionEnter(const Collision& collision) {
    // A hit on something without a body is ignored, however hard it is.
    if (!collision.rigidbody) return;
    // The fraction is dropped before the strict test: with a trigger of 10, an impact of 10.9 does
    // nothing and 11 sets it off.
    const float impact = std::trunc(ContactImpact(collision));
    if (triggerForce < impact) BlowUp();
}

void Explosive::BlowUp() {
    StartCoroutine(BlowUpRoutine());
}

Routine Explosive::BlowUpRoutine() {
    // The slow-time actions get one physics step before the blast; with none set, the blast does
    // not wait.
    if (!onSlowTime.empty()) {
        onSlowTime.Invoke();
        co_await WaitForFixedUpdate();
    }
    // With `blowUp` off nothing is pushed and the camera stays still, but sound, flash and
    // deactivation still follow.
    if (blowUp) Blast();
    if (explodeAudio) PlayOnceIfSound(explodeAudio.get(), AudioClips::Get(explosionClip));
    if (ParticleService* particles = LiveParticles())
        particles->showExplodeParticle(transform().position());
    PropActivity::Note(*this, "exploded");
    gameObject()->SetActive(false);
    co_await NextFrame();
}

void Explosive::Blast() {
    const Vector3 centre = transform().position();
    bool dollHandled = false;
    for (Collider* collider : Physics::OverlapSphere(centre, blowRadius)) {
        if (!collider || collider->gameObject() == gameObject()) continue;
        DollPart* part = collider->GetComponent<DollPart>();
        // Only the first doll part found stands for the doll. Later parts, even another doll's,
        // take the next branches as ordinary bodies.
        if (part && !dollHandled) {
            dollHandled = true;
            if (Doll* doll = part->doll()) {
                doll->NoVelocity();
                DollPart* hip = doll->findPart("Hip");
                if (hip && hip->rigidbody)
                    hip->rigidbody->AddForce(
                        SafeNormalized(hip->rigidbody->position() - centre) * blowForce,
                        ForceMode::Impulse);
            }
        } else if (Rigidbody* body = collider->attachedRigidbody()) {
            // Distance does not weaken this push: at a force of 400 a body gets 80 whether 1 or 7
            // units away.
            body->AddForce(
                SafeNormalized(collider->transform().position() - centre) * (blowForce * 0.2f),
                ForceMode::Impulse);
        } else if (Transform* parent = collider->transform().parent()) {
            // A collider without a body passes the push to its direct parent's body, if there is
            // one.
            if (Rigidbody* body = parent->GetComponent<Rigidbody>())
                body->AddForce(SafeNormalized(body->position() - centre) * (blowForce * 0.2f),
                               ForceMode::Impulse);
        }
    }
    ShakeCamera(shakeDuration, 0.5f);
}

void Meteor::OnCollisionEnter(const Collision&) {
    // Shown in addition to the flash from the blow-up itself.
    if (ParticleService* particles = LiveParticles())
        particles->showMeteorParticle(transform().position());
    BlowUp();
}

}  // namespace crashlab
