/*
 * Spawns arrow pairs over time after a doll part enters the trigger. The handler closes
 * `canAttack` and starts `Volley`, which then runs by itself; a level reset or `allowShoot` opens
 * the flag again.
 */
#include "props/ArrowShower.h"

#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "props/Arrow.h"
#include "props/PropSupport.h"
#include "ragdoll/DollPart.h"

namespace crashlab {

void ArrowShower::OnTriggerEnter(Collider& other) {
    if (!canAttack || !other.GetComponent<DollPart>()) return;
    // Closed before the volleys start, or the doll's next part to enter would start a second
    // series.
    canAttack = false;
    StartCoroutine(Volley(delayShoot));
}

Routine ArrowShower::Volley(float delay) {
    PropActivity::Note(*this, "fired");
    for (int32_t volley = 0; volley < arrowCount; ++volley) {
        for (int i = 0; i < 2; ++i) {
            const Vector3 at = transform().position() +
                               transform().right() * Random::Range(-shootRange, shootRange);
            const Quaternion turn = transform().rotation() * Quaternion::Euler(0, 0, 90);
            if (GameObject* made = Instantiate(arrowPrefab, at, turn, &transform()))
                if (auto* arrow = made->GetComponent<Arrow>()) arrow->shoot();
        }
        // The first pair comes at once; with 6 volleys and 0.25 s the last comes after 1.25 s.
        co_await WaitForSeconds(delay);
    }
}

}  // namespace crashlab
