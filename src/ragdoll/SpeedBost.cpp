/*
 * Does two independent jobs: the trigger callback pushes vehicle parts, and a tween carries the
 * arrow graphic. The tween's onFinished calls LoopMove, which sets the next leg and plays it, so
 * each finished leg starts another.
 */
#include "ragdoll/SpeedBost.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TweenTransform.h"
#include "ragdoll/Vehicle.h"
#include "ragdoll/VehiclePart.h"

namespace crashlab {

void SpeedBost::Start() {
    if (TweenPosition* tween = _TransMove.get()) {
        finished_ = tween->onFinished.Subscribe([this] { LoopMove(); });
        subscribed_ = true;
    }
}

void SpeedBost::OnDestroy() {
    // The subscribed lambda holds this pad's pointer, so it must be removed before the pad is
    // gone.
    if (TweenPosition* tween = _TransMove.get(); tween && subscribed_)
        tween->onFinished.Unsubscribe(finished_);
    subscribed_ = false;
}

void SpeedBost::OnTriggerStay(Collider& other) {
    VehiclePart* part = other.gameObject()->GetComponentInParent<VehiclePart>(true);
    if (!part) return;
    component = part;
    const Vehicle* vehicle = part->vehicle();
    if (!vehicle || !vehicle->running() || !part->rigidbody) return;
    force = transform().right() * _force;
    part->rigidbody->AddForce(force, ForceMode::Force);
}

void SpeedBost::LoopMove() {
    TweenPosition* tween = _TransMove.get();
    if (!tween || transforms.empty()) return;
    ++i;
    if (i >= static_cast<int32_t>(transforms.size())) {
        // With three waypoints i goes 1, 2, then 3 wraps to 1: the arrow jumps to waypoint 0 and
        // heads for waypoint 1 again.
        i = 1;
        if (Transform* first = transforms[0].get())
            tween->transform().SetLocalPosition(first->localPosition());
    }
    if (i >= static_cast<int32_t>(transforms.size())) return;  // a single waypoint: stay there
    Transform* next = transforms[static_cast<size_t>(i)].get();
    if (!next) return;
    tween->from = tween->transform().localPosition();
    tween->to = next->localPosition();
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace crashlab
