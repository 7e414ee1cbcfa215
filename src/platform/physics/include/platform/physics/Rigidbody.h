#pragma once
// A simulated body. Every body is held to the picture plane: it moves in x and y and turns about z
// only; its position z and its rotation about x and y stay exactly as placed (rotation about x, y
// is dropped when it enters the simulation). Units: metres, kilograms, seconds; velocities in m/s,
// angular velocity in rad/s.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace crashlab {

namespace physics {
class World;
struct BodyState;
}  // namespace physics

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Local to the object. By default the volume-weighted centre of the solid colliders; once set,
    // it stays until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    // True between SetCenterOfMass and ResetCenterOfMass (content writes the centre only then).
    bool centerOfMassIsSet() const;
    Vector3 worldCenterOfMass() const;

    // A kinematic body is moved by its Transform or MovePosition/MoveRotation, pushes dynamic
    // bodies and has no mass in the solver. Switching keeps gravity, layers and velocity.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s, only z is ever non-zero
    void SetAngularVelocity(Vector3 w);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);
    // Velocity damping per second: v ← v / (1 + drag·dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);

    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);
    void SetConstraints(int bits) { SetConstraints(static_cast<RigidbodyConstraints>(bits & 126)); }
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    // Kept for the renderer; the simulation itself always reports step poses.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    // Force falling off linearly from `force` at the centre to 0 at `radius`, applied at the
    // body's point nearest to the centre, along the line from the centre (lifted by
    // `upwardsModifier` below the body's point, as if the explosion were that much lower).
    // radius 0 means no falloff.
    void AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // Kinematic moves: the body reaches the pose at the end of the next physics step, pushing what
    // lies in its way. On a dynamic body they teleport.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The body's pose in the simulation (the object's origin, not the centre of mass). Setting it
    // teleports the body and its Transform at once.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);

    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    Vector3 ClosestPointOnBounds(Vector3 worldPoint) const;

  private:
    friend class physics::World;
    physics::World* world_ = nullptr;
    physics::BodyState* state_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
};

}  // namespace crashlab
