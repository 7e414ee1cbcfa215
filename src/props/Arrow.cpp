#include "props/Arrow.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "props/Bomb.h"
#include "props/Explosive.h"
#include "props/PropSupport.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

Collider* FlyAndLook(Transform& transform, Vector3 shootVector, float speed, Collider* own,
                     std::optional<RaycastHit>* hit) {
    transform.Translate(shootVector * (speed * Time::deltaTime()));
    for (const RaycastHit& found :
         Physics::RaycastAll(transform.position(), shootVector, 1, LayerMasks::AllLayers,
                             QueryTriggerInteraction::Ignore)) {
        if (found.collider == own) continue;
        *hit = found;
        return found.rigidbody ? nullptr : found.collider;
    }
    return nullptr;
}

void Arrow::Awake() {
    if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
    if (!collider) collider = GetComponent<Collider>();
    arrowAudio = gameObject()->AddComponent<AudioSource>();
    arrowAudio->SetVolume(0.1f);
    arrowAudio->SetPlayOnAwake(false);
    if (!shootClip) shootClip = AudioClips::Get("Whoosh");
    if (!hitClip) hitClip = AudioClips::Get("Hit");
}

void Arrow::shoot() {
    shootVector = transform().right();
    flying = true;
    transform().SetParent(nullptr);
    PlayOnceIfSound(arrowAudio.get(), shootClip);
}

void Arrow::Update() {
    if (!flying) return;
    if (Collider* wall = FlyAndLook(transform(), shootVector, speed, collider.get(), &hitR))
        attach(wall);
}

void Arrow::OnTriggerEnter(Collider& other) {
    if (flying) attach(&other);
}

void Arrow::attach(Collider* c) {
    if (!canAttach || !c) return;
    if (auto* explosive = c->GetComponent<Explosive>()) {
        explosive->BlowUp();
        Destroy(gameObject());
        return;
    }
    if (auto* bomb = c->GetComponent<Bomb>()) {
        bomb->BlowUp();
        Destroy(gameObject());
        return;
    }
    if (c->isTrigger()) return;
    if (collider) collider->SetIsTrigger(false);
    if (rigidbody) {
        rigidbody->SetIsKinematic(false);
        rigidbody->SetUseGravity(true);
        rigidbody->SetConstraints(56);
        rigidbody->SetInterpolation(RigidbodyInterpolation::Interpolate);
    }
    canAttach = flying = false;
    Rigidbody* target = c->attachedRigidbody();
    auto* joint = gameObject()->AddComponent<FixedJoint>();
    joint->enablePreprocessing = false;
    if (target)
        joint->SetConnectedBody(target);
    else if (collider)
        Physics::IgnoreCollision(collider.get(), c);
    if (auto* part = c->GetComponent<DollPart>()) {
        part->IgnoreCollider(collider.get());
        part->Damage(static_cast<int32_t>(speed * part->partDamageMulti),
                     part->transform().position());
        if (Doll* doll = part->doll()) doll->NoVelocity();
    }
    PlayOnceIfSound(arrowAudio.get(), hitClip);
    if (target) target->AddForce(shootVector * kHitImpulse, ForceMode::Impulse);
}

void Arrow::ResetWithLevel() {
    Destroy(gameObject());
}

}  // namespace crashlab
