#pragma once
// Internal to the physics layer: the Bullet world behind the physics components. Only the physics
// .cpp files include this header; it is the one place that brings Bullet in.
//
// Components register with the world of the current engine when constructed and release their
// parts when destroyed. Everything else is reconciled at the start of each physics step (and
// before queries): which colliders are live, which body each belongs to, shapes, layers, poses.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab::physics {

struct BodyState;
struct ColliderState;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
// The turn about z of a rotation (bodies never tilt out of the picture plane).
inline Quaternion TwistZ(Quaternion q) {
    float n = std::sqrt(q.z * q.z + q.w * q.w);
    if (n < 1e-12f) return {};
    return {0, 0, q.z / n, q.w / n};
}

// One primitive of a collider's shape, posed in the collider object's frame (world units).
struct ShapePiece {
    std::unique_ptr<btCollisionShape> shape;
    btTransform local;
    float volume = 0;
    btVector3 centroid{0, 0, 0};  // in the collider object's frame
    float inertiaZ = 0;           // per unit mass, about the centroid
};

// What every Bullet collision object of ours points at (its user pointer).
struct ObjectRec {
    enum class Type { Static, Trigger, Body };
    Type type = Type::Static;
    BodyState* body = nullptr;           // the body it moves with (Trigger on a body, Body)
    std::vector<ColliderState*> owners;  // collider of each compound child, or its one collider
    btCollisionObject* object = nullptr;
    int group = 0;
    int mask = 0;

    ColliderState* OwnerOf(int childIndex) const {
        if (owners.size() == 1) return owners[0];
        if (childIndex < 0 || childIndex >= static_cast<int>(owners.size())) return nullptr;
        return owners[static_cast<size_t>(childIndex)];
    }
};

// The behaviours of one object, remembered while its component list stays the same.
struct ListenerCache {
    uint32_t slot = 0, generation = 0;
    size_t count = 0;
    const Component* last = nullptr;
    std::vector<Behaviour*> behaviours;
};

struct ColliderState {
    Collider* comp = nullptr;
    ListenerCache listeners[2];  // its object's, its body's object's
    uint64_t serial = 0;
    std::vector<ShapePiece> pieces;
    Vector3 builtScale{0, 0, 0};
    bool shapeDirty = true;

    // Binding as last reconciled.
    bool live = false;
    BodyState* body = nullptr;  // the body it belongs to (solid part or trigger that follows it)
    bool trigger = false;
    int layer = 0;
    btTransform relToBody = btTransform::getIdentity();  // its object's pose in the body's frame

    // Standalone collision object: static colliders and triggers.
    ObjectRec rec;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;
    btTransform placedAt = btTransform::getIdentity();  // object pose it was last placed at
};

struct BodyState : ObjectRec {
    Rigidbody* comp = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCompoundShape> empty;  // the shape of a body with no solid collider
    std::vector<ColliderState*> solids;      // solid colliders, creation order
    std::vector<ColliderState*> triggers;    // triggers that follow it
    bool inWorld = false;
    bool shapeDirty = true;
    bool filterDirty = false;
    int depth = 0;           // hierarchy depth of its object, for writing poses parents first
    btVector3 com{0, 0, 0};  // centre of mass in the body's frame (world units)
    uint32_t comVersion = 0;
    bool comExplicit = false;
    Vector3 comLocal{};
    float planeZ = 0;
    // Last pose exchanged with the Transform; a difference means someone moved the object.
    Vector3 syncedPosition{};
    Quaternion syncedRotation{};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{};
    Quaternion moveRotation{};
    btVector3 preVelocity{0, 0, 0};
    float inertiaPerMass = 1.0f / 6;  // about z through the centre of mass
};

struct JointState {
    Joint* comp = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    BodyState* a = nullptr;
    BodyState* b = nullptr;  // nullptr: the world
    bool attachedToWorld = false;
    bool inWorld = false;
    bool rebuild = true;
    bool paramsDirty = true;
    uint32_t comVersionA = 0, comVersionB = 0;
    btVector3 anchorA{0, 0, 0};  // in A's object frame, world units
    // The joint frame on the connected side: in B's object frame, or in the world.
    btTransform frameB = btTransform::getIdentity();
    bool motorOn = false;
    bool broken = false;
    bool warned = false;
    btVector3 force{0, 0, 0};
    float torque = 0;
};

class World;

// Makes `world` the one Bullet's process-wide child-shape filters consult, for a scope.
class FilterScope {
  public:
    explicit FilterScope(World* world);
    ~FilterScope();
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;

  private:
    World* previous_;
};

class World final : public EngineSystem {
  public:
    explicit World(Engine& engine);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current engine's world, made on first use; nullptr when no engine runs.
    static World* Current();

    // ---- registration (from component constructors and destructors) ----
    void Register(Collider& c);
    void Release(Collider& c);
    void Register(Rigidbody& r);
    void Release(Rigidbody& r);
    void Register(Joint& j);
    void Release(Joint& j);
    void MarkDirty() { dirty_ = true; }

    // ---- frame loop ----
    void PhysicsStep(float dt) override;
    // Brings colliders, bodies and joints up to date with the components (before queries and
    // reads that need the simulation).
    void Sync();
    // Only the reconcile part of Sync, and only when something changed: cheap enough for reads
    // such as a collider's body or a hinge's angle.
    void Refresh() {
        if (dirty_) Sync();
    }
    static Rigidbody* BodyOf(const Collider& c) {
        return c.state_ && c.state_->live && c.state_->body ? c.state_->body->comp : nullptr;
    }

    // ---- component hooks ----
    void ColliderChanged(ColliderState& c);
    void BodyMassChanged(BodyState& b);
    // Mass and inertia from the component, with none about a frozen axis of turn.
    void SetMassProps(BodyState& b);
    void BodyKinematicChanged(BodyState& b);
    void BodyGravityChanged(BodyState& b);
    void BodyFactorsChanged(BodyState& b);
    void BodyDetectionChanged(BodyState& b);
    void TeleportBody(BodyState& b, Vector3 position, Quaternion rotation);
    btTransform BodyFrame(const BodyState& b) const;  // the body object's frame (not the COM)
    btTransform ColliderFrame(const ColliderState& c) const;
    Bounds ColliderBounds(const ColliderState& c) const;
    Vector3 ClosestPoint(const ColliderState& c, Vector3 p) const;
    void JointChanged(JointState& j, bool rebuild);
    float HingeAngle(const JointState& j) const;
    float HingeVelocity(const JointState& j) const;

    // ---- settings ----
    btVector3 gravity() const { return gravity_; }
    void SetGravity(const btVector3& g);
    bool queriesHitTriggers = true;
    void SetLayerCollision(int a, int b, bool collide);
    int LayerMask(int layer) const { return layerMasks_[layer & 31]; }
    void SetIgnorePair(Collider& a, Collider& b, bool ignore);
    bool IgnoresPair(const Collider& a, const Collider& b) const;

    // ---- queries ----
    std::vector<Collider*> Overlap(const btCollisionShape& shape, const btTransform& at,
                                   int layerMask, bool hitTriggers);
    std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                bool hitTriggers, bool allHits);
    bool Penetration(Collider& a, Vector3 pa, Quaternion ra, Collider& b, Vector3 pb, Quaternion rb,
                     Vector3* direction, float* distance);

    // ---- filtering (called from Bullet) ----
    bool ObjectsMayTouch(const ObjectRec& a, const ObjectRec& b) const;
    bool CollidersMayTouch(const ColliderState* a, const ColliderState* b) const;
    bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) const;

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    static bool Usable(const Component& c);

  private:
    class Dispatcher;
    class Filter;
    // A pair of colliders touching after a step, `a` being the one created first.
    struct PairContact {
        uint64_t keyA = 0, keyB = 0;
        Ref<Collider> a, b;
        bool trigger = false;
        btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};  // before the solve
        struct Point {
            btVector3 onA, onB;
            btVector3 normal;  // from b towards a
            float distance;
        };
        std::vector<Point> points;
    };
    struct JointBreak {
        Ref<Joint> joint;
        float force;
    };

    // reconcile
    void Reconcile();
    void ReconcileBodies();
    void ReconcileColliders();
    void ReconcileJoints();
    void PushPoses(bool step);
    void MoveKinematic(BodyState& b, Vector3 position, Quaternion rotation);
    void Unbind(ColliderState& c, bool rebuildBodyNow);
    void Bind(ColliderState& c);
    void BuildPieces(ColliderState& c, Vector3 scale);
    void RebuildBodyShape(BodyState& b);
    void UpdateMassProperties(BodyState& b);
    void ApplyBodyFlags(BodyState& b);
    void AddBody(BodyState& b);
    void RemoveBody(BodyState& b);
    void ReAdd(BodyState& b);
    void ReAdd(ColliderState& c);
    void UpdateBodyFilter(BodyState& b);
    void PlaceStandalone(ColliderState& c, const btTransform& objectFrame);
    void RemoveJointConstraint(JointState& j);
    void BuildJoint(JointState& j);
    void ApplyJointParams(JointState& j);
    void StepImplicitSprings(float dt);
    void UpdateJointFrames(JointState& j);
    void RebuildBodyMap();

    // step
    static void PreTick(btDynamicsWorld* world, btScalar dt);
    void BeforeSolve(float dt);
    void AfterStep(float dt);
    void WritePoses();
    std::vector<JointBreak> FindBreaks(float dt);
    void CollectContacts();
    void RaiseEvents(std::vector<JointBreak>& breaks);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<Filter> filter_;

    btVector3 gravity_{0, -9.81f, 0};
    int layerMasks_[32];
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs_;

    uint64_t nextSerial_ = 1;
    bool dirty_ = true;
    bool bodiesChanged_ = true;
    std::vector<std::unique_ptr<ColliderState>> colliders_;  // creation order
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<BodyState*> writeOrder_;  // live bodies, parents before children
    std::unordered_map<const GameObject*, BodyState*> bodyByObject_;

    std::vector<PairContact> contacts_, previousContacts_;
    // Reused from step to step: the pair index and emptied point lists.
    std::unordered_map<uint64_t, size_t> pairIndex_;
    std::vector<std::vector<PairContact::Point>> spareLists_;
    float stepLength_ = 1.0f / 60.0f;
    bool stepping_ = false;
};

}  // namespace crashlab::physics
