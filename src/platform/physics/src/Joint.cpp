/*
 * Holds the settings of joints and passes changes on to the physics world they registered with.
 * Each setter stores its value first, so it survives while the joint has no simulation state, and
 * then calls JointChanged if there is state to update. Readings such as force and angle come from
 * that state and are zero without it.
 */
#include "platform/physics/Joint.h"

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"

namespace crashlab {

Joint::Joint(Kind kind) : kind_(kind) {
    world_ = physics::World::Current();
    if (world_) world_->Register(*this);
}

Joint::~Joint() {
    if (world_) world_->Release(*this);
}

// Passes false, unlike the setters for anchor, connected body and collision, which pass true;
// spring, motor and limit changes leave the attachment as it was.
void Joint::ParametersChanged() {
    if (state_) world_->JointChanged(*state_, false);
}

Rigidbody* Joint::connectedBody() const {
    return connectedBody_.get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    if (state_) world_->JointChanged(*state_, true);
}

void Joint::SetAnchor(Vector3 local) {
    anchor_ = local;
    if (state_) world_->JointChanged(*state_, true);
}

Vector3 Joint::connectedAnchor() const {
    if (!state_) return {};
    world_->Refresh();
    return physics::FromBt(state_->frameB.getOrigin());
}

// The break thresholds are only stored: no JointChanged call follows, so changing them does not
// disturb the running joint.
void Joint::SetBreakForce(float newtons) {
    breakForce_ = newtons;
}
void Joint::SetBreakTorque(float newtonMetres) {
    breakTorque_ = newtonMetres;
}

// The early return keeps a repeated value from triggering JointChanged with true.
void Joint::SetEnableCollision(bool value) {
    if (enableCollision_ == value) return;
    enableCollision_ = value;
    if (state_) world_->JointChanged(*state_, true);
}

// Read without a Refresh, since the value belongs to the last step and pending changes have no
// bearing on it.
Vector3 Joint::currentForce() const {
    return state_ ? physics::FromBt(state_->force) : Vector3{};
}

float Joint::currentTorque() const {
    return state_ ? state_->torque : 0.0f;
}

void HingeJoint::SetUseSpring(bool value) {
    useSpring_ = value;
    ParametersChanged();
}
void HingeJoint::SetSpring(JointSpring s) {
    spring_ = s;
    ParametersChanged();
}
void HingeJoint::SetImplicitSpring(bool value) {
    if (implicitSpring_ == value) return;
    implicitSpring_ = value;
    ParametersChanged();
}
void HingeJoint::SetUseMotor(bool value) {
    useMotor_ = value;
    ParametersChanged();
}
void HingeJoint::SetMotor(JointMotor m) {
    motor_ = m;
    ParametersChanged();
}
void HingeJoint::SetUseLimits(bool value) {
    useLimits_ = value;
    ParametersChanged();
}
void HingeJoint::SetLimits(JointLimits l) {
    limits_ = l;
    ParametersChanged();
}

// A result of 0 can mean either no simulation state or a hinge at its entry pose.
float HingeJoint::angle() const {
    if (!state_) return 0;
    world_->Refresh();
    return world_->HingeAngle(*state_);
}

float HingeJoint::velocity() const {
    if (!state_) return 0;
    world_->Refresh();
    return world_->HingeVelocity(*state_);
}

}  // namespace crashlab
