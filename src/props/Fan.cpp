/*
 * Stores the chosen speed and sets the hinge motor by it: 1.5 becomes -150.
 */
#include "props/Fan.h"

namespace crashlab {

void Fan::SetSpeed(float speed) {
    speedMultipli = speed;
    if (!joint) return;
    JointMotor motor = joint->motor();
    motor.targetVelocity = speed / 3 * -300;
    joint->SetMotor(motor);
}

}  // namespace crashlab
