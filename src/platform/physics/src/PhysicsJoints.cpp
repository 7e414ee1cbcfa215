// Joints as Bullet 6-DoF spring constraints about z, and their breaking.
#include <algorithm>

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab::physics {

namespace {
btTransform Offset(const btVector3& v) {
    return btTransform(btQuaternion::getIdentity(), v);
}
}  // namespace

void World::ReconcileJoints() {
    for (auto& jp : joints_) {
        JointState& j = *jp;
        if (j.broken) continue;
        Joint& k = *j.comp;
        BodyState* a = nullptr;
        if (Usable(k)) {
            if (auto it = bodyByObject_.find(k.gameObject()); it != bodyByObject_.end())
                a = it->second;
            else if (!j.warned && !k.GetComponent<Rigidbody>()) {
                Log::Warning("Joint on '" + k.name() + "' has no Rigidbody on its object");
                j.warned = true;
            }
        }
        if (!a) {
            RemoveJointConstraint(j);
            j.a = j.b = nullptr;
            continue;
        }
        BodyState* b = nullptr;
        if (Rigidbody* cb = k.connectedBody_.get(); cb && cb->state_ && cb->state_->inWorld)
            b = cb->state_;
        if (b == a) b = nullptr;
        if (j.rebuild || !j.inWorld || a != j.a || b != j.b) {
            RemoveJointConstraint(j);
            j.a = a;
            j.b = b;
            BuildJoint(j);
        } else if (a->comVersion != j.comVersionA || (b && b->comVersion != j.comVersionB)) {
            UpdateJointFrames(j);
        }
        if (j.paramsDirty) ApplyJointParams(j);
    }
}

void World::BuildJoint(JointState& j) {
    BodyState& a = *j.a;
    Joint& k = *j.comp;
    const btTransform fa = BodyFrame(a);
    Vector3 s = k.transform().lossyScale();
    j.anchorA = ToBt(Vector3::Scale(k.anchor(), {std::abs(s.x), std::abs(s.y), std::abs(s.z)}));
    const btVector3 anchorWorld = fa * j.anchorA;
    // The frames coincide now, so the joint's angle starts at zero in the present pose.
    if (j.b) {
        const btTransform fb = BodyFrame(*j.b);
        j.frameB =
            btTransform(fb.getRotation().inverse() * fa.getRotation(), fb.inverse() * anchorWorld);
    } else {
        j.frameB = btTransform(fa.getRotation(), anchorWorld);
    }
    btRigidBody& rbB = j.b ? *j.b->rb : btTypedConstraint::getFixedBody();
    btTransform inB = j.b ? Offset(-j.b->com) * j.frameB : j.frameB;
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        *a.rb, rbB, Offset(j.anchorA - a.com), inB, RO_XYZ);
    auto& c = *j.constraint;
    // x and y held, z free: bodies never leave their plane, so a row for z would do nothing.
    c.setLinearLowerLimit(btVector3(0, 0, 1));
    c.setLinearUpperLimit(btVector3(0, 0, -1));
    j.feedback = btJointFeedback();
    c.setJointFeedback(&j.feedback);
    c.enableFeedback(true);
    dynamics_->addConstraint(&c, j.b && !k.enableCollision());
    j.inWorld = true;
    j.rebuild = false;
    j.paramsDirty = true;
    j.motorOn = false;
    j.comVersionA = a.comVersion;
    j.comVersionB = j.b ? j.b->comVersion : 0;
    j.force = btVector3(0, 0, 0);
    j.torque = 0;
}

void World::UpdateJointFrames(JointState& j) {
    btTransform inB = j.b ? Offset(-j.b->com) * j.frameB : j.frameB;
    j.constraint->setFrames(Offset(j.anchorA - j.a->com), inB);
    j.comVersionA = j.a->comVersion;
    j.comVersionB = j.b ? j.b->comVersion : 0;
}

void World::ApplyJointParams(JointState& j) {
    j.paramsDirty = false;
    if (!j.constraint) return;
    auto& c = *j.constraint;
    if (j.comp->kind() == Joint::Kind::Fixed) {
        c.setAngularLowerLimit(btVector3(1, 1, 0));
        c.setAngularUpperLimit(btVector3(-1, -1, 0));
        return;
    }
    auto& h = static_cast<const HingeJoint&>(*j.comp);
    if (h.useLimits()) {
        const JointLimits l = h.limits();
        c.setAngularLowerLimit(btVector3(1, 1, std::min(l.min, l.max) * Mathf::Deg2Rad));
        c.setAngularUpperLimit(btVector3(-1, -1, std::max(l.min, l.max) * Mathf::Deg2Rad));
    } else {
        c.setAngularLowerLimit(btVector3(1, 1, 1));
        c.setAngularUpperLimit(btVector3(-1, -1, -1));
    }
    const JointSpring s = h.spring();
    c.enableSpring(5, h.useSpring());
    c.setStiffness(5, std::max(s.spring, 0.0f));
    c.setDamping(5, std::max(s.damper, 0.0f));
    c.setEquilibriumPoint(5, s.targetPosition * Mathf::Deg2Rad);
    const JointMotor m = h.motor();
    c.setTargetVelocity(5, m.targetVelocity * Mathf::Deg2Rad);
    c.setMaxMotorForce(5, std::max(m.force, 0.0f));
    j.motorOn = h.useMotor();
    c.enableMotor(5, j.motorOn);
}

namespace {
// The inertia a hinge's spring works against, as Bullet's spring reckons it: each body's mass at
// its distance from the joint plus its own inertia about z, the two in series (one alone when the
// other cannot move).
float EffectiveInertia(const btRigidBody& a, const btVector3& leverA, const btRigidBody* b,
                       const btVector3& leverB) {
    const btVector3 z(0, 0, 1);
    const auto inertia = [&](const btRigidBody& rb, const btVector3& lever) {
        const btScalar invI = (rb.getInvInertiaTensorWorld() * z).length();
        return lever.length2() / rb.getInvMass() + (invI > 0 ? 1 / invI : 0);
    };
    const bool aMoves = a.getInvMass() > 0;
    const bool bMoves = b && b->getInvMass() > 0;
    if (!aMoves) return bMoves ? inertia(*b, leverB) : 0;
    const float ma = inertia(a, leverA);
    if (!bMoves) return ma;
    const float mb = inertia(*b, leverB);
    return ma * mb / (ma + mb);
}
}  // namespace

// Backward Euler for a spring of stiffness k and damping c on inertia m over a step h is Bullet's
// explicit spring with stiffness k/(1+C+K) and damping (c+hk)/(1+C+K), where K = h²k/m and
// C = hc/m. Only where K passes Bullet's own cap (1/16) is it used: below that Bullet's spring is
// left exactly as it is.
void World::StepImplicitSprings(float dt) {
    for (auto& jp : joints_) {
        JointState& j = *jp;
        if (!j.inWorld || !j.constraint || j.comp->kind() != Joint::Kind::Hinge) continue;
        const auto& h = static_cast<const HingeJoint&>(*j.comp);
        if (!h.implicitSpring() || !h.useSpring()) continue;
        const JointSpring s = h.spring();
        const float k = std::max(s.spring, 0.0f);
        const float c = std::max(s.damper, 0.0f);
        const btVector3 leverB = j.b ? j.frameB.getOrigin() - j.b->com : btVector3(0, 0, 0);
        const float m =
            EffectiveInertia(*j.a->rb, j.anchorA - j.a->com, j.b ? j.b->rb.get() : nullptr, leverB);
        auto& con = *j.constraint;
        const float K = m > 0 ? dt * dt * k / m : 0;
        if (K <= 1.0f / 16) {
            con.setStiffness(5, k);
            con.setDamping(5, c);
            continue;
        }
        const float d = 1 + dt * c / m + K;
        con.setStiffness(5, k / d, false);
        con.setDamping(5, (c + dt * k) / d);
    }
}

void World::RemoveJointConstraint(JointState& j) {
    if (j.constraint && j.inWorld) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.inWorld = false;
    j.rebuild = true;
}

void World::JointChanged(JointState& j, bool rebuild) {
    if (rebuild) {
        j.rebuild = true;
        dirty_ = true;
    } else if (j.inWorld) {
        ApplyJointParams(j);
    } else {
        j.paramsDirty = true;
        dirty_ = true;
    }
}

float World::HingeAngle(const JointState& j) const {
    if (!j.inWorld || !j.constraint) return 0;
    j.constraint->calculateTransforms();
    return j.constraint->getAngle(2) * Mathf::Rad2Deg;
}

float World::HingeVelocity(const JointState& j) const {
    if (!j.a) return 0;
    float w = j.a->rb->getAngularVelocity().z();
    if (j.b) w -= j.b->rb->getAngularVelocity().z();
    return w * Mathf::Rad2Deg;
}

std::vector<World::JointBreak> World::FindBreaks(float) {
    std::vector<JointBreak> breaks;
    for (auto& jp : joints_) {
        JointState& j = *jp;
        if (!j.inWorld) continue;
        btVector3 f = j.feedback.m_appliedForceBodyA;
        f.setZ(0);
        // Torque about the anchor: the feedback gives it about A's centre of mass.
        const btVector3 lever = j.a->rb->getWorldTransform().getBasis() * (j.anchorA - j.a->com);
        j.force = f;
        j.torque = j.feedback.m_appliedTorqueBodyA.z() - (lever.x() * f.y() - lever.y() * f.x());
        const float force = f.length();
        const Joint& k = *j.comp;
        if (force > k.breakForce() || std::abs(j.torque) > k.breakTorque()) {
            breaks.push_back({j.comp, force});
            RemoveJointConstraint(j);
            j.broken = true;
        }
    }
    return breaks;
}

}  // namespace crashlab::physics
