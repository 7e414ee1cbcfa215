#pragma once
// A wheel: a vehicle part whose hinge carries the motor. The template sets the motor's force on
// the hinge; the engine start scales it and the target speed by the launch power. A body named
// "Wheel" without a hinge is still a wheel, one that nothing drives.
#include "platform/core/Object.h"
#include "ragdoll/VehiclePart.h"

namespace crashlab {

class HingeJoint;

class VehicleWheel : public VehiclePart {
  public:
    Ref<HingeJoint> wheelHingeJoint;  // taken when the wheel is created

    // A new motor: target `targetVelocity` × `amount` (degrees per second), force the
    // template's motor force × `amount`, free spin; switched on.
    void startWheel(float targetVelocity, float amount);
    // The motor off, so the wheel rolls freely (nothing once the hinge has broken).
    void stopWheel();

    void Awake() override;

  private:
    float configuredForce_ = 0;  // the template's motor force, read before any start scales it
};

}  // namespace crashlab
