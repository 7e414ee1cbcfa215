/*
 * Flies a blade until its first solid hit, then explodes it or sticks it to the body it met. Both
 * the flight step in `Update` and the trigger event report hits to `attach`, which accepts one and
 * ignores the rest through `canAttach`. A hit on a body leads to a fixed joint, damage, a kick and
 * a delayed blast.
 */
#include "props/ExplodingBlade.h"

#include "levels/GameTimeService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "progression/PlayerPersistentData.h"
#include "props/Arrow.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void ExplodingBlade::Awake() {
    if (!collider) collider = GetComponent<Collider>();
}

void ExplodingBlade::shoot() {
    shootVector = transform().right();
    flying = true;
    // Unparented so that a moving or turning parent no longer carries the blade along.
    transform().SetParent(nullptr);
}

void ExplodingBlade::Update() {
    if (!flying) return;
    if (Collider* wall = FlyAndLook(transform(), shootVector, speed, collider.get(), &hitR))
        attach(wall);
}

void ExplodingBlade::OnTriggerEnter(Collider& other) {
    if (flying) attach(&other);
}

void ExplodingBlade::attach(Collider* c) {
    // Triggers are passed through: the flags below stay untouched and the blade flies on.
    if (!canAttach || !c || c->isTrigger()) return;
    canAttach = flying = false;
    Rigidbody* target = c->attachedRigidbody();
    if (!target) {
        BlowUp();
        return;
    }
    joint_ = gameObject()->AddComponent<FixedJoint>();
    if (collider) collider->SetIsTrigger(false);
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body) {
        // A kinematic body does not follow a joint, so the blade has to become dynamic to move
        // with its target.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetConstraints(56);
        body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    }
    joint_->SetConnectedBody(target);
    joint_->enablePreprocessing = false;
    if (auto* part = c->GetComponent<DollPart>()) {
        part->IgnoreCollider(collider.get());
        // The fraction is dropped: speed 30 with a multiplier of 0.25 gives 7.5, so 7 damage.
        part->Damage(static_cast<int32_t>(speed * part->partDamageMulti),
                     part->transform().position());
        // The doll is stopped before the kick below, so its earlier motion does not mix with it.
        if (Doll* doll = part->doll()) doll->NoVelocity();
    }
    target->AddForce(shootVector * kHitImpulse, ForceMode::Impulse);
    Invoke(
        [this] {
            BlowUp();
            SlowEffect();
        },
        1);
}

void ExplodingBlade::SlowEffect() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    GameTimeService* time = GameTimeService::instance();
    // Slow motion needs the joint to still hold a body, besides the player's setting and a time
    // service.
    if (joint_ && joint_->connectedBody() && data && data->Slow() && time) time->slowTime(0.5f);
}

void ExplodingBlade::ResetWithLevel() {
    Destroy(gameObject());
}

}  // namespace crashlab
