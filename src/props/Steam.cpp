/*
 * Accelerates each rigidbody that stays in the trigger along the vent's up axis and records the
 * lift.
 */
#include "props/Steam.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropSupport.h"

namespace crashlab {

// With windForce 1 and dt 0.02 the result has length 1.
Vector3 Steam::Push(float dt) const {
    return transform().up() * (windForce * 50 * dt);
}

void Steam::OnTriggerStay(Collider& other) {
    Rigidbody* body = other.GetComponent<Rigidbody>();
    if (!body) return;
    body->AddForce(Push(Time::deltaTime()), ForceMode::Acceleration);
    PropActivity::Note(*this, "lifted");
}

}  // namespace crashlab
