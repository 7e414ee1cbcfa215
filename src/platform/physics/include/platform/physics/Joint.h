#pragma once
// Joints between a body (the one on the joint's object) and a connected body, or the world when
// there is none. The anchor is local to the joint's object; where it lies on the connected body is
// worked out when the joint enters the simulation (at the next physics step after it was added or
// its anchor or connected body changed), so the bodies keep their relative pose at that moment.
//
// Breaking: after each step the force and torque the joint applied to its body during the step
// are read (constraint impulse / step length, so newtons and newton-metres). Above breakForce or
// breakTorque the joint breaks: OnJointBreak(force) reaches every behaviour of the joint's object,
// then the joint component is destroyed.
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace crashlab {

class Rigidbody;
namespace physics {
class World;
struct JointState;
}  // namespace physics

class Joint : public Component {
  public:
    enum class Kind { Hinge, Fixed };
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    ~Joint() override;

    Kind kind() const { return kind_; }
    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 local);
    // Where the anchor sits on the connected body (its local space), or in the world.
    Vector3 connectedAnchor() const;

    float breakForce() const { return breakForce_; }
    void SetBreakForce(float newtons);
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float newtonMetres);
    // Whether the two joined bodies collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    // Accepted for compatibility with content; the solver has no such pass.
    bool enablePreprocessing = true;

    // The force (N) and torque about the anchor (N·m, about z) the joint applied during the last
    // step.
    Vector3 currentForce() const;
    float currentTorque() const;

  protected:
    explicit Joint(Kind kind);
    void ParametersChanged();

    physics::World* world_ = nullptr;
    physics::JointState* state_ = nullptr;

  private:
    friend class physics::World;
    Kind kind_;
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{};
    float breakForce_ = Infinity;
    float breakTorque_ = Infinity;
    bool enableCollision_ = false;
};

struct JointSpring {
    float spring = 0;          // N·m per radian of error
    float damper = 0;          // N·m per rad/s
    float targetPosition = 0;  // degrees
};

struct JointMotor {
    float targetVelocity = 0;  // degrees per second
    float force = 0;           // maximum torque, N·m
    bool freeSpin = false;     // only ever accelerates towards the target, never brakes
};

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;
};

// A hinge about the depth axis (z) through the anchor. Angles are those of this body relative to
// the connected body (or the world), counter-clockwise positive, zero at the pose it entered the
// simulation with; velocity likewise in degrees per second.
class HingeJoint final : public Joint {
  public:
    HingeJoint() : Joint(Kind::Hinge) {}

    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool value);
    JointSpring spring() const { return spring_; }
    void SetSpring(JointSpring s);
    // Steps the spring implicitly (backward Euler on the joint's effective inertia) wherever Bullet
    // would otherwise cap its stiffness, so a stiff spring on a light body still swings the heavy
    // one below it; stable at any stiffness, it loses a little energy each step. Off by default.
    bool implicitSpring() const { return implicitSpring_; }
    void SetImplicitSpring(bool value);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    JointMotor motor() const { return motor_; }
    void SetMotor(JointMotor m);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    JointLimits limits() const { return limits_; }
    void SetLimits(JointLimits l);

    float angle() const;     // degrees
    float velocity() const;  // degrees per second

  private:
    friend class physics::World;
    bool useSpring_ = false;
    bool useMotor_ = false;
    bool useLimits_ = false;
    bool implicitSpring_ = false;
    JointSpring spring_;
    JointMotor motor_;
    JointLimits limits_;
};

// Holds two bodies (or a body and the world) in their relative pose.
class FixedJoint final : public Joint {
  public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace crashlab
