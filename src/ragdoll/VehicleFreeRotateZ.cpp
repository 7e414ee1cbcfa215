#include "ragdoll/VehicleFreeRotateZ.h"

#include "platform/GameObject.h"
#include "platform//PhysicsTypes.h"
#include "platform/Rigidbody.h"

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
