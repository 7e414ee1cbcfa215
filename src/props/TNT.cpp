/*
 * Switches a crate between a kinematic trigger and a solid moving body, and restores its saved
 * pose. The pose holds the position and the z turn only.
 */
#include "props/TNT.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab {

// The crate as placed is its base pose until someone saves another.
void TNT::Awake() {
    if (!rigid) rigid = GetComponent<Rigidbody>();
    if (!col) col = GetComponent<Collider>();
    SavePosition();
}

void TNT::StopSimulate() {
    if (rigid) rigid->SetIsKinematic(true);
    if (col) col->SetIsTrigger(true);
}

void TNT::StartSimulate() {
    if (rigid) rigid->SetIsKinematic(false);
    if (col) col->SetIsTrigger(false);
}

void TNT::SavePosition() {
    basePosition = transform().position();
    baseRotation = transform().eulerAngles().z;
}

// Reactivates the crate and clears its motion, so speed from the last run does not carry over.
// Whether it is solid is left to StartSimulate and StopSimulate.
void TNT::ResetObject() {
    gameObject()->SetActive(true);
    transform().SetPositionAndRotation(basePosition, Quaternion::Euler(0, 0, baseRotation));
    if (rigid) {
        rigid->SetVelocity({});
        rigid->SetAngularVelocity({});
    }
}

}  // namespace crashlab
