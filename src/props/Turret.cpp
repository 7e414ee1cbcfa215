/*
 * Runs a turret's volley: a doll part entering the trigger starts a coroutine that aims,
 * instantiates a projectile and hands it to the subclass's Fire, which launches it. canAttack is
 * cleared at the start and stays false until a reset, so one volley is fired per reset.
 */
#include "props/Turret.h"

#include <cmath>

#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "props/Arrow.h"
#include "props/ExplodingBlade.h"
#include "props/PropSupport.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void Turret::Awake() {
    SavePosition();
}

void ArrowTurret::Awake() {
    Turret::Awake();
    arrowCount = kResetCount;
}

void Turret::SavePosition() {
    basePosition = transform().position();
}

// Stopping the coroutines also cuts off a volley still in progress.
void Turret::ResetObject() {
    arrowCount = kResetCount;
    if (aimer) aimer->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    canAttack = true;
    StopAllCoroutines();
}

void Turret::Aim(Vector3 target) {
    if (!aimer) return;
    const Vector3 from = aimer->position();
    // A target one unit right and one up gives 45 degrees; straight left gives 180.
    const float degrees =
        std::atan2(target.y - from.y, target.x - from.x) * 180.0f / 3.14159265358979f;
    aimer->SetRotation(Quaternion::Euler(0, 0, degrees));
}

void Turret::OnTriggerEnter(Collider& other) {
    if (!canSimulate || !canAttack || !other.GetComponent<DollPart>()) return;
    // Cleared before the coroutine starts, so the doll's other parts cannot trigger a second
    // volley.
    canAttack = false;
    StartCoroutine(Shoot(Ref<Transform>(&other.transform()), delayShoot));
}

Routine Turret::Shoot(Ref<Transform> target, float delay) {
    PropActivity::Note(*this, "fired");
    for (int32_t shot = 0; shot < arrowCount; ++shot) {
        // Aims again for each shot to follow a moving target; if the target is gone, the last aim
        // stays.
        if (target) Aim(target->position());
        const Vector3 at = barrel ? barrel->position() : transform().position();
        const Quaternion turn = aimer ? aimer->rotation() : transform().rotation();
        if (GameObject* made = Instantiate(arrowPrefab, at, turn, &transform())) Fire(made);
        co_await WaitForSeconds(delay);
    }
}

void ArrowTurret::Fire(GameObject* projectile) {
    if (auto* arrow = projectile->GetComponent<Arrow>()) arrow->shoot();
}

void BladeTurret::Fire(GameObject* projectile) {
    if (auto* blade = projectile->GetComponent<ExplodingBlade>()) blade->shoot();
}

}  // namespace crashlab
