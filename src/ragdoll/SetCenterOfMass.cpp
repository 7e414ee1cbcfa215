#include "ragdoll/SetCenterOfMass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {

void SetCenterOfMass::Start() {
    UpdateCenterOfMass();
}

void SetCenterOfMass::Update() {
    UpdateCenterOfMass();
}

void SetCenterOfMass::UpdateCenterOfMass() {
    Transform* marker = centerOfMass.get();
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!marker || !body) return;
    // The marker stays below its body, also once the launch moved the body under the root.
    const Vector3 at = marker->localPosition();
    if (!body->centerOfMassIsSet() || body->centerOfMass() != at) body->SetCenterOfMass(at);
}

}  // namespace crashlab
