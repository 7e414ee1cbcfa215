#include "ragdoll/VehicleFreeRotateZ.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {

void VehicleFreeRotateZ::Awake() {
    if (!_rigidbody) _rigidbody = GetComponent<Rigidbody>();
}

void VehicleFreeRotateZ::Start() {
    FreezeZ();
}

void VehicleFreeRotateZ::FreezeZ() {
    if (Rigidbody* body = _rigidbody.get())
        body->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                             RigidbodyConstraints::FreezeRotation);
}

void VehicleFreeRotateZ::UnFreezeZ() {
    if (Rigidbody* body = _rigidbody.get())
        body->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                             RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY);
}

}  // namespace crashlab
