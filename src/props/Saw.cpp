/*
 * Turns the blade picture every frame and handles bodies that touch it. Both collision callbacks
 * go through Slice, which pushes and spins the body, then damages it if it is a doll part. The
 * side and speed multiplier feed both the picture and the forces, so the visible spin and the drag
 * change together.
 */
#include "props/Saw.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "props/Arrow.h"
#include "props/PropSupport.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void Saw::Awake() {
    if (rotateSide == 0) rotateSide = Random::Range(-1.0f, 1.0f) > 0 ? 1 : -1;
    sawAudio = gameObject()->AddComponent<AudioSource>();
    sawAudio->SetPlayOnAwake(false);
    sawAudio->SetVolume(0.1f);
    sawHitClip = AudioClips::Get("SawActive");
}

void Saw::Update() {
    if (!rotator) return;
    Vector3 euler = rotator->localEulerAngles();
    // Dividing by 3 makes multiplier 3 the neutral speed: 360 degrees per second then stays 360,
    // and 6 doubles it.
    euler.z += Time::deltaTime() * rotateSpeed * static_cast<float>(rotateSide) * speedMultipli / 3;
    rotator->SetLocalEulerAngles(euler);
}

// Turns the contact normal a quarter turn clockwise. Normal (0, 1) with torque 40 gives (2000, 0),
// and side -1 flips it. A near-zero normal gives no push.
Vector3 Saw::Tangent(Vector3 normal) const {
    return SafeNormalized({normal.y, -normal.x, 0}) * Torque() * 50;
}

float Saw::Torque() const {
    return torqueHit * (rotateSide < 0 ? -1.0f : 1.0f) * speedMultipli / 3;
}

void Saw::Slice(const Collision& collision) {
    Rigidbody* body = collision.rigidbody;
    if (!body || collision.contacts.empty()) return;
    const ContactPoint& first = collision.contacts.front();
    const bool arrow = collision.gameObject && collision.gameObject->GetComponent<Arrow>();
    // With a 0.02-second step, a push of 2000 becomes 40, or 8 for an arrow.
    body->AddForce(Tangent(first.normal) * Time::deltaTime() * (arrow ? 0.2f : 1.0f));
    body->AddTorque({0, 0, Torque()});
    DollPart* part =
        collision.gameObject ? collision.gameObject->GetComponent<DollPart>() : nullptr;
    if (!part) return;
    // Stay contacts come here too, so a part held against the blade is damaged repeatedly, not
    // just on entry.
    part->Damage(RoundHalfEven(collision.relativeVelocity.magnitude() * part->partDamageMulti +
                               static_cast<float>(part->minDamage())),
                 first.point);
    PropActivity::Note(*this, "cut");
}

void Saw::OnCollisionEnter(const Collision& collision) {
    Slice(collision);
    // Skipping while a clip plays keeps rapid hits from stacking the sound.
    if (sawAudio && !sawAudio->isPlaying()) PlayOnceIfSound(sawAudio.get(), sawHitClip);
}

void Saw::OnCollisionStay(const Collision& collision) {
    Slice(collision);
}

}  // namespace crashlab
