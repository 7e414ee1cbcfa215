#include "ragdoll/DontGoThroughThings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {
namespace {

// The nearest hit that is not one of the body's own colliders: the ray ends inside the body, so
// its own shape would always be in the way.
std::optional<RaycastHit> NearestOther(Vector3 origin, Vector3 direction, float distance,
                                       int layerMask, const Rigidbody* self) {
    for (const RaycastHit& hit : Physics::RaycastAll(origin, direction, distance, layerMask))
        if (hit.collider && hit.collider->attachedRigidbody() != self) return hit;
    return std::nullopt;
}

}  // namespace

void DontGoThroughThings::Start() {
    myRigidbody_ = GetComponent<Rigidbody>();
    myCollider_ = GetComponent<Collider>();
    if (Collider* collider = myCollider_.get()) {
        const Vector3 e = collider->bounds().extents;
        minimumExtent = std::min({e.x, e.y, e.z});
        partialExtent = minimumExtent * (1.0f - skinWidth);
        sqrMinimumExtent = minimumExtent * minimumExtent;
    }
    if (Rigidbody* body = myRigidbody_.get()) previousPosition = body->position();
}

void DontGoThroughThings::FixedUpdate() {
    Rigidbody* body = myRigidbody_.get();
    if (!body) return;
    // A kinematic body goes where code or the pose puts it; only simulated moves can tunnel.
    if (body->isKinematic()) {
        previousPosition = body->position();
        return;
    }
    const Vector3 movement = body->position() - previousPosition;
    const float sqrMovement = movement.sqrMagnitude();
    if (sqrMovement > sqrMinimumExtent) {
        const float length = std::sqrt(sqrMovement);
        const Vector3 direction = movement / length;
        if (std::optional<RaycastHit> hit =
                NearestOther(previousPosition, direction, length, layerMask, body)) {
            Collider* other = hit->collider;
            if (!other || !other->IsAlive()) return;  // try again from the same place next step
            if (other->isTrigger()) {
                Collider* mine = myCollider_.get();
                // Behaviours are gathered first: one of them may destroy the others.
                std::vector<Ref<Behaviour>> listeners;
                for (Behaviour* b : other->gameObject()->GetComponents<Behaviour>())
                    if (b->enabled()) listeners.emplace_back(b);
                for (const Ref<Behaviour>& listener : listeners)
                    if (Behaviour* b = listener.get(); b && mine) b->OnTriggerEnter(*mine);
                body = myRigidbody_.get();
                if (!body) return;
            } else {
                body->SetPosition(hit->point - direction * partialExtent);
            }
        }
    }
    previousPosition = body->position();
}

}  // namespace crashlab
