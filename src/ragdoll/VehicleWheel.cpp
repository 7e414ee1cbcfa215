#include "ragdoll/VehicleWheel.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Joint.h"

namespace crashlab {

void VehicleWheel::Awake() {
    VehiclePart::Awake();
    wheelHingeJoint = GetComponent<HingeJoint>();
    if (HingeJoint* hinge = wheelHingeJoint.get()) configuredForce_ = hinge->motor().force;
}

void VehicleWheel::startWheel(float targetVelocity, float amount) {
    HingeJoint* hinge = wheelHingeJoint.get();
    if (!hinge) return;
    hinge->SetMotor(JointMotor{targetVelocity * amount, configuredForce_ * amount, true});
    hinge->SetUseMotor(true);
}

void VehicleWheel::stopWheel() {
    if (HingeJoint* hinge = wheelHingeJoint.get()) hinge->SetUseMotor(false);
}

}  // namespace crashlab
