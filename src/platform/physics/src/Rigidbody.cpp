/*
 * Passes a body's settings, velocities, forces and poses to a Bullet rigid body reached through
 * state_->rb, with a physics world doing the shape and frame work. Settings such as mass and
 * constraints are kept in fields here, and the world is told when they change if state_ exists;
 * without it, force and pose calls do nothing. Code that needs the centre of mass or collider
 * bounds up to date calls world_->Refresh() first, since some setters only mark state as dirty.
 * Poses are read from the body while it is in the world and from the transform otherwise.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"

namespace crashlab {

using physics::FromBt;
using physics::ToBt;

Rigidbody::Rigidbody() {
    // The world is looked up once, so an object built while there is none never registers itself
    // later.
    world_ = physics::World::Current();
    if (world_) world_->Register(*this);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Release(*this);
}

void Rigidbody::SetMass(float kg) {
    // Zero and negative masses become 1e-7, because Bullet treats a mass of zero as an immovable
    // body.
    mass_ = std::max(kg, 1e-7f);
    if (state_) world_->BodyMassChanged(*state_);
}

Vector3 Rigidbody::centerOfMass() const {
    if (!state_) return {};
    world_->Refresh();
    // An explicit centre is already in local units; the computed one has the scale in it, so 3 on
    // an axis scaled by 2 comes back as 1.5. A zero scale gives 0 instead of a division by zero.
    if (state_->comExplicit) return state_->comLocal;
    Vector3 s = transform().lossyScale();
    auto inv = [](float v) { return v != 0 ? 1 / std::abs(v) : 0.0f; };
    return Vector3::Scale(FromBt(state_->com), {inv(s.x), inv(s.y), inv(s.z)});
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    // Equality only counts once a centre is explicit: setting the value that was being computed
    // anyway still pins it.
    if (!state_ || (state_->comExplicit && state_->comLocal == local)) return;
    state_->comExplicit = true;
    state_->comLocal = local;
    state_->shapeDirty = true;
    world_->MarkDirty();
}

void Rigidbody::ResetCenterOfMass() {
    if (!state_ || !state_->comExplicit) return;
    state_->comExplicit = false;
    state_->shapeDirty = true;
    world_->MarkDirty();
}

bool Rigidbody::centerOfMassIsSet() const {
    return state_ && state_->comExplicit;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!state_) return transform().position();
    world_->Refresh();
    if (!state_->inWorld) return transform().TransformPoint(centerOfMass());
    return FromBt(state_->rb->getCenterOfMassPosition());
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (state_) world_->BodyKinematicChanged(*state_);
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (state_) world_->BodyGravityChanged(*state_);
}

Vector3 Rigidbody::velocity() const {
    return state_ ? FromBt(state_->rb->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!state_ || isKinematic_) return;
    // The linear factor removes motion along locked axes: a factor of (1, 1, 0) turns (3, 4, 5)
    // into (3, 4, 0).
    state_->rb->setLinearVelocity(ToBt(v) * state_->rb->getLinearFactor());
    if (v.sqrMagnitude() > 0) state_->rb->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ ? FromBt(state_->rb->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!state_ || isKinematic_) return;
    btVector3 v = ToBt(w) * state_->rb->getAngularFactor();
    // Shortens the spin to the limit but keeps its axis: 10 rad/s with a limit of 7 is multiplied
    // by 0.7. The length cannot be zero inside the branch, as it exceeds a square.
    if (v.length2() > maxAngularVelocity_ * maxAngularVelocity_)
        v *= maxAngularVelocity_ / v.length();
    state_->rb->setAngularVelocity(v);
    if (v.length2() > 0) state_->rb->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float radPerSecond) {
    // A negative limit would square to a positive one and then reverse the spin when used as a
    // scale.
    maxAngularVelocity_ = std::max(radPerSecond, 0.0f);
}

void Rigidbody::SetDrag(float value) {
    drag_ = std::max(value, 0.0f);
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(value, 0.0f);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (state_) world_->BodyFactorsChanged(*state_);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    if (state_) world_->BodyDetectionChanged(*state_);
}

// ---- forces ----------------------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!state_ || isKinematic_) return;
    btRigidBody& rb = *state_->rb;
    btVector3 f = ToBt(force);
    // Bullet gathers forces until the next step but applies impulses to the velocity at once. The
    // two mass-independent modes multiply by mass_ to cancel Bullet's division: with mass 2, a
    // VelocityChange of 3 is an impulse of 6, which adds 3.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * mass_);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!state_ || isKinematic_) return;
    // The lever arm below is measured from the centre of mass, so pending changes to it must be
    // applied first.
    world_->Refresh();
    btRigidBody& rb = *state_->rb;
    btVector3 f = ToBt(force);
    // Bullet expects an offset from the centre of mass along world axes, not a world point.
    btVector3 r = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, r);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, r);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, r);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * mass_, r);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!state_ || isKinematic_) return;
    btRigidBody& rb = *state_->rb;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia about z.
            const float inertia = mass_ * state_->inertiaPerMass;
            // With mass 2 and inertiaPerMass 0.5 the inertia is 1; at mass 4 it is 2, so the same
            // request gives the same change of spin about z.
            if (mode == ForceMode::Acceleration)
                rb.applyTorque(t * inertia);
            else
                rb.applyTorqueImpulse(t * inertia);
            break;
        }
    }
    rb.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!state_ || isKinematic_) return;
    world_->Refresh();
    // The body's point nearest to the explosion, over its solid colliders.
    Vector3 nearest = worldCenterOfMass();
    // The centre of mass is the starting candidate, so a body with no solid colliders still
    // reacts.
    float best = Vector3::Distance(explosionPosition, nearest);
    for (physics::ColliderState* c : state_->solids) {
        Vector3 p = world_->ClosestPoint(*c, explosionPosition);
        float d = Vector3::Distance(explosionPosition, p);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    // A radius of zero or less means unlimited reach at full strength. Otherwise strength falls
    // linearly: force 100, radius 10 and distance 4 give 60.
    if (radius > 0 && best >= radius) return;
    const float falloff = radius > 0 ? 1 - best / radius : 1;
    // Lowering the origin tilts the push upwards; the falloff above still uses the real explosion
    // position.
    Vector3 from = explosionPosition - Vector3{0, upwardsModifier, 0};
    Vector3 dir = (nearest - from).normalized();
    // The direction vanishes when the nearest point coincides with the lowered origin, so the
    // centre of mass is tried next, then straight up.
    if (dir.sqrMagnitude() == 0) dir = (worldCenterOfMass() - from).normalized();
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

// ---- moves and poses -------------------------------------------------------------------------

void Rigidbody::MovePosition(Vector3 p) {
    if (!state_) return;
    // Only records the target, so a later call replaces an earlier one still waiting. Kinematic
    // bodies are accepted here, unlike in the force methods.
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!state_) return;
    state_->hasMoveRotation = true;
    state_->moveRotation = q;
}

void Rigidbody::Sleep() {
    if (!state_ || isKinematic_) return;
    // Velocities are cleared so that a later wake-up does not resume the old motion.
    state_->rb->setLinearVelocity(btVector3(0, 0, 0));
    state_->rb->setAngularVelocity(btVector3(0, 0, 0));
    state_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_) state_->rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return state_ && state_->rb->getActivationState() == ISLAND_SLEEPING;
}

Vector3 Rigidbody::position() const {
    if (!state_ || !state_->inWorld) return transform().position();
    // Bullet places its body at the centre of mass, which may differ from the object's origin,
    // hence BodyFrame.
    return FromBt(world_->BodyFrame(*state_).getOrigin());
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!state_) return;
    world_->Refresh();
    if (!state_->inWorld) {
        transform().SetPosition(p);
        return;
    }
    world_->TeleportBody(*state_, p, rotation());
    transform().SetPosition(p);
    // Read back from the transform instead of copying p, so the record equals what the transform
    // reports.
    state_->syncedPosition = transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (!state_ || !state_->inWorld) return transform().rotation();
    return FromBt(world_->BodyFrame(*state_).getRotation());
}

void Rigidbody::SetRotation(Quaternion q) {
    if (!state_) return;
    world_->Refresh();
    if (!state_->inWorld) {
        transform().SetRotation(q);
        return;
    }
    world_->TeleportBody(*state_, position(), q);
    // The body receives q itself while the transform receives TwistZ(q); syncedRotation follows
    // the transform's value.
    transform().SetRotation(physics::TwistZ(q));
    state_->syncedRotation = transform().rotation();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!state_) return {};
    const btRigidBody& rb = *state_->rb;
    // Adds the spin's share to the linear velocity: moving at (1, 0, 0) and turning at 2 rad/s
    // about z, a point 3 above the centre moves at (-5, 0, 0).
    return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

Vector3 Rigidbody::ClosestPointOnBounds(Vector3 worldPoint) const {
    // This check also guarantees that front() below has an element.
    if (!state_ || state_->solids.empty()) return position();
    world_->Refresh();
    Bounds all = world_->ColliderBounds(*state_->solids.front());
    Vector3 lo = all.min(), hi = all.max();
    for (auto* c : state_->solids) {
        Bounds b = world_->ColliderBounds(*c);
        lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), std::min(lo.z, b.min().z)};
        hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), std::max(hi.z, b.max().z)};
    }
    // One box spans all solid colliders, so the result can lie in a gap: x ranges 0..2 and 5..6
    // merge into 0..6.
    return Bounds::FromMinMax(lo, hi).ClosestPoint(worldPoint);
}

}  // namespace crashlab
