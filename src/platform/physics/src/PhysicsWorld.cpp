// The physics world: registration of components, reconciling them with Bullet, the fixed step.
#include "PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab::physics {

namespace {

// Bullet's child-shape filters are process-wide function pointers; they consult the world that is
// stepping or answering a query.
World* g_filteringWorld = nullptr;

// With no world set, each pair passes.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    return !g_filteringWorld || g_filteringWorld->ChildPairAllowed(a, b);
}

// Compares poses with a tolerance, so rounding in the Transform maths does not cause a body
// rebuild. The dot product is taken without its sign because q and -q are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

bool IsIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(t.getRotation().w()) - 1) < 1e-7f;
}

// Leaves out the scale, which BuildPieces has already put into the shapes.
btTransform TransformFrame(const Transform& t) {
    Quaternion q = t.rotation();
    return btTransform(ToBt(q), ToBt(t.position()));
}

// A collider object's pose in its body's frame, from the Transforms alone: the body's simulated
// pose may lag behind a Transform that code has just moved.
btTransform RelativeToBody(const Transform& body, const Transform& t) {
    // The body's rotation goes through TwistZ just as in AddBody, so the relative pose refers to
    // the same frame that Bullet simulates. Any other tilt of the body ends up in the relative
    // pose.
    btTransform bodyFrame(ToBt(TwistZ(body.rotation())), ToBt(body.position()));
    return bodyFrame.inverse() * TransformFrame(t);
}

}  // namespace

// Scopes nest: a Sync made while PhysicsStep holds its own scope puts the earlier world back when
// it ends, so the rest of the step is still filtered.
FilterScope::FilterScope(World* w) : previous_(g_filteringWorld) {
    g_filteringWorld = w;
}
FilterScope::~FilterScope() {
    g_filteringWorld = previous_;
}

// ---- Bullet hooks
// --------------------------------------------------------------------------------

class World::Dispatcher final : public btCollisionDispatcher {
  public:
    Dispatcher(btCollisionConfiguration* config, World* world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        // Keeps the common case cheap: without ignored pairs there is nothing more to look up.
        if (world_->ignoredPairs_.empty()) return true;
        auto* ra = static_cast<const ObjectRec*>(a->getUserPointer());
        auto* rb = static_cast<const ObjectRec*>(b->getUserPointer());
        // Objects made of several colliders are filtered child by child instead.
        if (!ra || !rb || ra->owners.size() != 1 || rb->owners.size() != 1) return true;
        return world_->CollidersMayTouch(ra->owners[0], rb->owners[0]);
    }

  private:
    World* world_;
};

class World::Filter final : public btOverlapFilterCallback {
  public:
    explicit Filter(World* world) : world_(world) {}
    // Both sides have to accept each other. An object on layer 3 has group bit 8, so the other's
    // mask needs that bit, and the reverse. Objects without a record pass on the masks alone.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* r0 = static_cast<const ObjectRec*>(o0->getUserPointer());
        auto* r1 = static_cast<const ObjectRec*>(o1->getUserPointer());
        if (!r0 || !r1) return true;
        return world_->ObjectsMayTouch(*r0, *r1);
    }

  private:
    World* world_;
};

// ---- construction
// --------------------------------------------------------------------------------

World::World(Engine& engine) : engine_(engine) {
    // Bullet's default pools hold 4,096 contact manifolds and 4,096 collision algorithms (about
    // 4 MB, written through when the world is made). A level touches a few hundred pairs at most,
    // and Bullet takes more from the heap once a pool is full, so small pools cost nothing later
    // and keep the first rigidbody from paying for megabytes of zeroed pages.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    // Built in order of dependence: the dispatcher needs the configuration, and the dynamics world
    // holds plain pointers to all four parts.
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    dynamics_->setGravity(gravity_);
    // Static objects get their bounds updated when they move, not every step.
    dynamics_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<Filter>(this);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // The last argument asks for the callback before each tick, so BeforeSolve can change
    // velocities that the solver then uses.
    dynamics_->setInternalTickCallback(&World::PreTick, this, true);
    // All bits set: at first each layer collides with each layer.
    for (int& m : layerMasks_) m = -1;
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

// Constraints go first because they refer to the bodies, then the colliders, then the bodies. Each
// component's pointers are cleared as well, since a component may outlive the world and must not
// reach freed state.
World::~World() {
    for (auto& j : joints_) {
        RemoveJointConstraint(*j);
        j->comp->state_ = nullptr;
        j->comp->world_ = nullptr;
    }
    for (auto& c : colliders_) {
        Unbind(*c, false);
        c->comp->state_ = nullptr;
        c->comp->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBody(*b);
        b->comp->state_ = nullptr;
        b->comp->world_ = nullptr;
    }
    if (g_filteringWorld == this) g_filteringWorld = nullptr;
}

// Creates the world on first use; null only when there is no current engine.
World* World::Current() {
    Engine* e = Engine::Current();
    return e ? &e->GetOrCreateSystem<World>() : nullptr;
}

bool World::Usable(const Component& c) {
    const GameObject* go = c.gameObject();
    return go && c.IsAlive() && go->activeInHierarchy();
}

// ---- registration
// --------------------------------------------------------------------------------

void World::Register(Collider& c) {
    // Only records the collider. Bullet hears of it at the next reconcile, when its object,
    // parents and scale are read. The serial gives a creation order that sorting and pair keys
    // rely on.
    auto st = std::make_unique<ColliderState>();
    st->comp = &c;
    st->serial = nextSerial_++;
    st->rec.owners = {st.get()};
    c.state_ = st.get();
    colliders_.push_back(std::move(st));
    dirty_ = true;
}

void World::Release(Collider& c) {
    ColliderState* st = c.state_;
    if (!st) return;
    // The state and its shapes are freed right after this, so a body in the world has to be
    // rebuilt without them now and cannot wait for the next reconcile.
    Unbind(*st, true);
    std::erase_if(colliders_,
                  [&](const std::unique_ptr<ColliderState>& p) { return p.get() == st; });
    c.state_ = nullptr;
}

void World::Register(Rigidbody& r) {
    auto st = std::make_unique<BodyState>();
    st->comp = &r;
    st->serial = nextSerial_++;
    st->type = ObjectRec::Type::Body;
    st->body = st.get();
    // A Bullet body needs a shape even while no collider belongs to it; this empty one stands in
    // and is also the fallback when the last solid leaves.
    st->empty = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(r.mass(), nullptr, st->empty.get(),
                                                  btVector3(1, 1, 1));
    info.m_friction = 0.6f;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    st->rb = std::make_unique<btRigidBody>(info);
    // Cast to ObjectRec before the pointer loses its type, because the filters read it back as an
    // ObjectRec.
    st->rb->setUserPointer(static_cast<ObjectRec*>(st.get()));
    st->object = st->rb.get();
    // Gravity is set per body (useGravity); the world never overrides it.
    st->rb->setFlags(st->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.state_ = st.get();
    // Replaces the inertia of 1 given above with proper mass properties, or with zero mass for a
    // kinematic body.
    ApplyBodyFlags(*st);
    BodyFactorsChanged(*st);
    bodies_.push_back(std::move(st));
    dirty_ = true;
}

void World::Release(Rigidbody& r) {
    BodyState* b = r.state_;
    if (!b) return;
    // The joints outlive the body: they lose their constraint and both ends, and are marked for
    // rebuilding at the next reconcile.
    for (auto& j : joints_)
        if (j->a == b || j->b == b) {
            RemoveJointConstraint(*j);
            j->a = j->b = nullptr;
            j->rebuild = true;
        }
    // A copy, because the body's lists are emptied before the loop. With the body pointer cleared,
    // Unbind skips its body part and just removes a trigger's own object. The colliders are then
    // not live, so the next reconcile binds them to another body or as static ones.
    auto attached = b->solids;
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    for (ColliderState* c : attached) {
        c->body = nullptr;  // its shapes stay with the collider; the body goes
        Unbind(*c, false);
    }
    RemoveBody(*b);
    std::erase_if(bodies_, [&](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    r.state_ = nullptr;
    // The map and the write order hold plain pointers to bodies, so they are rebuilt at once,
    // before anything can walk over the freed one.
    RebuildBodyMap();
    dirty_ = true;
}

void World::Register(Joint& j) {
    auto st = std::make_unique<JointState>();
    st->comp = &j;
    st->serial = nextSerial_++;
    j.state_ = st.get();
    joints_.push_back(std::move(st));
    dirty_ = true;
}

void World::Release(Joint& j) {
    JointState* st = j.state_;
    if (!st) return;
    // The constraint has to leave Bullet before its state is freed.
    RemoveJointConstraint(*st);
    std::erase_if(joints_, [&](const std::unique_ptr<JointState>& p) { return p.get() == st; });
    j.state_ = nullptr;
}

// ---- reconciling
// ---------------------------------------------------------------------------------

void World::Sync() {
    // Brings Bullet up to date for a query between steps. PushPoses(false) takes over moved
    // Transforms but leaves requested moves waiting for the next step.
    FilterScope scope(this);
    if (dirty_) Reconcile();
    PushPoses(false);
}

// The order matters. Colliders look up their owner in the map that ReconcileBodies fills, and they
// mark the bodies whose shape or filter changed. Shapes come before filters because
// RebuildBodyShape settles the filter too. Joints follow when the bodies have their final centre
// of mass.
void World::Reconcile() {
    ReconcileBodies();
    ReconcileColliders();
    for (BodyState* b : writeOrder_)
        if (b->shapeDirty) RebuildBodyShape(*b);
    for (BodyState* b : writeOrder_)
        if (b->filterDirty) UpdateBodyFilter(*b);
    ReconcileJoints();
    dirty_ = false;
}

void World::ReconcileBodies() {
    for (auto& bp : bodies_) {
        BodyState& b = *bp;
        const bool want = Usable(*b.comp);
        if (want && !b.inWorld) {
            AddBody(b);
            bodiesChanged_ = true;
        } else if (!want && b.inWorld) {
            RemoveBody(b);
            bodiesChanged_ = true;
        }
        if (b.inWorld) {
            // Counts the ancestors. Reparenting changes the depth and so the order in which poses
            // are written.
            int depth = 0;
            for (const Transform* t = b.comp->transform().parent(); t; t = t->parent()) ++depth;
            if (depth != b.depth) {
                b.depth = depth;
                bodiesChanged_ = true;
            }
        }
    }
    if (bodiesChanged_) RebuildBodyMap();
}

void World::RebuildBodyMap() {
    bodyByObject_.clear();
    writeOrder_.clear();
    for (auto& b : bodies_)
        if (b->inWorld) {
            bodyByObject_[b->comp->gameObject()] = b.get();
            writeOrder_.push_back(b.get());
        }
    // Parents come before their children: writing a parent's Transform moves the children, whose
    // own poses must then be written on top. Bodies of equal depth keep their registration order.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const BodyState* a, const BodyState* b) { return a->depth < b->depth; });
    bodiesChanged_ = false;
}

void World::ReconcileColliders() {
    for (auto& cp : colliders_) {
        ColliderState& c = *cp;
        Collider& k = *c.comp;
        GameObject* go = k.gameObject();
        bool want = go && k.IsAlive() && k.enabled();
        BodyState* owner = nullptr;
        Vector3 scale{1, 1, 1};
        if (want) {
            // One walk to the root answers three questions: whether an object on the way is
            // inactive, which body is nearest (the collider's own object counts first), and what
            // the scales multiply to. A child scale of 0.5 under a parent of 2 gives 1.
            for (const Transform* t = &go->transform(); t; t = t->parent()) {
                const GameObject* o = t->gameObject();
                if (!o->activeSelf()) {
                    want = false;
                    break;
                }
                if (!owner)
                    if (auto it = bodyByObject_.find(o); it != bodyByObject_.end())
                        owner = it->second;
                scale = Vector3::Scale(scale, t->localScale());
            }
        }
        scale = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
        // Compared exactly, so any change of scale on the way to the root rebuilds the shapes.
        if (want && !(scale == c.builtScale)) c.shapeDirty = true;
        const bool trigger = k.isTrigger();
        const int layer = go ? (go->layer & 31) : 0;
        // Any of these changes alters what Bullet object the collider needs, so it is taken out
        // and bound anew rather than patched. A collider no longer wanted just stays out.
        if (want != c.live || owner != c.body || trigger != c.trigger || layer != c.layer ||
            (want && c.shapeDirty)) {
            Unbind(c, false);
            if (!want) continue;
            if (c.shapeDirty) BuildPieces(c, scale);
            // Bind reads these three fields, so they are set first; Unbind above still needed the
            // old ones.
            c.body = owner;
            c.trigger = trigger;
            c.layer = layer;
            Bind(c);
            continue;
        }
        if (!c.live) continue;
        if (c.body) {
            if (go != c.body->comp->gameObject()) {
                btTransform rel = RelativeToBody(c.body->comp->transform(), go->transform());
                if (!Near(rel, c.relToBody)) {
                    c.relToBody = rel;
                    // A solid is baked into the body's shape, so moving it means a rebuild. A
                    // trigger has its own object, which PushPoses places from relToBody.
                    if (!c.trigger) c.body->shapeDirty = true;
                }
            }
        }
        // Catches changes of the layer matrix for colliders with their own object; solids of a
        // body are covered by the loop below.
        if (c.object && c.rec.mask != layerMasks_[c.layer]) {
            c.rec.mask = layerMasks_[c.layer];
            ReAdd(c);
        }
    }
    // A body stands for all its solids, so it takes the union of their layers and masks: solids on
    // layers 1 and 3 give group 2 + 8 = 10.
    for (BodyState* b : writeOrder_) {
        int group = 0, mask = 0;
        for (ColliderState* c : b->solids) {
            group |= 1 << c->layer;
            mask |= layerMasks_[c->layer];
        }
        if (group != b->group || mask != b->mask) b->filterDirty = true;
    }
}

// Takes the collider out of Bullet and off its body but keeps its pieces, so it can be bound again
// without building them. Does nothing when it is not live. With rebuildBodyNow false, the caller
// has to see that a body in the world is rebuilt or removed before it is used.
void World::Unbind(ColliderState& c, bool rebuildBodyNow) {
    if (!c.live) return;
    if (c.object) {
        // Bullet has to let go of the object before it is freed, and the object before its
        // compound.
        dynamics_->removeCollisionObject(c.object.get());
        c.object.reset();
        c.compound.reset();
    }
    if (BodyState* b = c.body) {
        if (c.trigger) {
            std::erase(b->triggers, &c);
        } else {
            std::erase(b->solids, &c);
            b->shapeDirty = true;
            // The body must not keep a pointer to shapes that may go before it is rebuilt (a
            // body in the world is rebuilt later in the same reconcile).
            if (!b->inWorld) {
                b->rb->setCollisionShape(b->empty.get());
                b->compound.reset();
                b->owners.clear();
            } else if (rebuildBodyNow) {
                RebuildBodyShape(*b);
            }
        }
    }
    c.live = false;
    c.body = nullptr;
}

// Needs the pieces, body, trigger flag and layer to be set. A solid on a body gets no Bullet
// object; it joins the body's list and RebuildBodyShape adds its pieces. Static colliders and
// triggers get an object of their own.
void World::Bind(ColliderState& c) {
    c.live = true;
    GameObject* go = c.comp->gameObject();
    if (c.body) {
        c.relToBody = c.body->comp->gameObject() == go
                          ? btTransform::getIdentity()
                          : RelativeToBody(c.body->comp->transform(), go->transform());
        auto& list = c.trigger ? c.body->triggers : c.body->solids;
        // Kept in order of serial, so the order of child shapes and the solid that sets the
        // friction do not depend on when colliders were rebound.
        auto at = std::lower_bound(
            list.begin(), list.end(), &c,
            [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
        list.insert(at, &c);
        if (!c.trigger) {
            c.body->shapeDirty = true;
            return;
        }
    }
    // A standalone object: a static collider, or a trigger (following its body, if any).
    c.rec.type = c.trigger ? ObjectRec::Type::Trigger : ObjectRec::Type::Static;
    c.rec.body = c.body;
    c.rec.group = 1 << c.layer;
    c.rec.mask = layerMasks_[c.layer];
    c.object = std::make_unique<btCollisionObject>();
    c.rec.object = c.object.get();
    // One piece in place needs no compound. Otherwise the compound gets a bounds tree only above
    // four pieces, where a plain scan starts to cost more.
    if (c.pieces.size() == 1 && IsIdentity(c.pieces[0].local)) {
        c.object->setCollisionShape(c.pieces[0].shape.get());
    } else {
        c.compound = std::make_unique<btCompoundShape>(c.pieces.size() > 4);
        for (auto& p : c.pieces) c.compound->addChildShape(p.local, p.shape.get());
        c.object->setCollisionShape(c.compound.get());
    }
    c.object->setUserPointer(&c.rec);
    c.object->setFriction(c.comp->friction());
    // A trigger on a body moves with it and so is kinematic; the rest is static. Without contact
    // response, touches are found but push nothing.
    int flags =
        c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // Bullet skips pairs in which both objects are inactive, so a trigger on a body is kept awake
    // to notice sleeping or static objects.
    c.object->setActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Placed before it is added, because Bullet computes its bounds from the pose it has then.
    PlaceStandalone(c, c.body ? BodyFrame(*c.body) * c.relToBody : TransformFrame(go->transform()));
    dynamics_->addCollisionObject(c.object.get(), c.rec.group, c.rec.mask);
}

void World::PlaceStandalone(ColliderState& c, const btTransform& objectFrame) {
    // placedAt is the collider's own frame without the piece's offset; ColliderFrame returns it,
    // and PushPoses compares against it.
    c.placedAt = objectFrame;
    if (c.compound || c.pieces.empty())
        c.object->setWorldTransform(objectFrame);
    else
        c.object->setWorldTransform(objectFrame * c.pieces[0].local);
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
}

// Bullet copies group and mask when an object is added, so new ones take effect only by removing
// and adding it again.
void World::ReAdd(ColliderState& c) {
    if (!c.object) return;
    dynamics_->removeCollisionObject(c.object.get());
    dynamics_->addCollisionObject(c.object.get(), c.rec.group, c.rec.mask);
}

void World::ReAdd(BodyState& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.rb.get());
    dynamics_->addRigidBody(b.rb.get(), b.group, b.mask);
    BodyGravityChanged(b);
}

void World::UpdateBodyFilter(BodyState& b) {
    b.filterDirty = false;
    int group = 0, mask = 0;
    for (ColliderState* c : b.solids) {
        group |= 1 << c->layer;
        mask |= layerMasks_[c->layer];
    }
    // Adding a body again throws away its cached contacts, so this is avoided when the filter is
    // in fact the same.
    if (group == b.group && mask == b.mask) return;
    b.group = group;
    b.mask = mask;
    ReAdd(b);
}

void World::AddBody(BodyState& b) {
    Transform& t = b.comp->transform();
    b.inWorld = true;
    // The shape, mass and filter are settled by RebuildBodyShape later in the same reconcile.
    b.shapeDirty = true;
    // Remembering the pose keeps the next PushPoses from taking it for a move made by code.
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    b.planeZ = b.syncedPosition.z;
    btTransform frame(ToBt(TwistZ(b.syncedRotation)), ToBt(b.syncedPosition));
    // Bullet places a body by its centre of mass. For an object at (5, 0, 0), turned by 90 degrees
    // about z, with its centre at (0, 1, 0), this gives (4, 0, 0). BodyFrame does the reverse.
    frame.setOrigin(frame.getOrigin() + frame.getBasis() * b.com);
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    ApplyBodyFlags(b);
    dynamics_->addRigidBody(b.rb.get(), b.group, b.mask);
    BodyGravityChanged(b);
}

void World::RemoveBody(BodyState& b) {
    if (!b.inWorld) return;
    dynamics_->removeRigidBody(b.rb.get());
    b.inWorld = false;
    // A constraint must not stay in the world without one of its bodies.
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) RemoveJointConstraint(*j);
}

void World::RebuildBodyShape(BodyState& b) {
    b.shapeDirty = false;
    // Read before the centre of mass changes, because BodyFrame uses it; later the object would
    // seem to have jumped by the difference.
    const btTransform objectFrame = BodyFrame(b);
    const btVector3 oldCom = b.com;
    UpdateMassProperties(b);

    // Kept until the function ends, since the body still points to the old compound until
    // setCollisionShape.
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    b.owners.clear();
    size_t pieces = 0;
    for (ColliderState* c : b.solids) pieces += c->pieces.size();
    // Child shapes are shifted so that the centre of mass becomes the origin. Owners are listed in
    // the same order as the children, so a child index in a contact leads to its collider.
    btTransform toCom(btQuaternion::getIdentity(), -b.com);
    btCollisionShape* shape = b.empty.get();
    if (pieces == 1) {
        ColliderState* c = b.solids.front();
        btTransform local = toCom * c->relToBody * c->pieces[0].local;
        b.owners.push_back(c);
        if (IsIdentity(local)) {
            shape = c->pieces[0].shape.get();
        } else {
            b.compound = std::make_unique<btCompoundShape>(false, 1);
            b.compound->addChildShape(local, c->pieces[0].shape.get());
            shape = b.compound.get();
        }
    } else if (pieces > 1) {
        b.compound = std::make_unique<btCompoundShape>(pieces > 4, static_cast<int>(pieces));
        for (ColliderState* c : b.solids)
            for (auto& p : c->pieces) {
                b.compound->addChildShape(toCom * c->relToBody * p.local, p.shape.get());
                b.owners.push_back(c);
            }
        shape = b.compound.get();
    }
    // Bullet has one friction per object, so the solid created first decides.
    if (!b.solids.empty()) b.rb->setFriction(b.solids.front()->comp->friction());
    b.rb->setCollisionShape(shape);

    // The centre of mass moved inside the object, so Bullet's pose is set again from the saved
    // frame and the object itself stays where it was.
    if (!(oldCom == b.com)) {
        btTransform frame = objectFrame;
        frame.setOrigin(frame.getOrigin() + frame.getBasis() * b.com);
        b.rb->setWorldTransform(frame);
        b.rb->setInterpolationWorldTransform(frame);
        ++b.comVersion;
    }
    // Runs after the new shape is set, because its limits are measured on that shape.
    BodyDetectionChanged(b);
    int group = 0, mask = 0;
    for (ColliderState* c : b.solids) {
        group |= 1 << c->layer;
        mask |= layerMasks_[c->layer];
    }
    if (b.inWorld) {
        if (group != b.group || mask != b.mask) {
            b.group = group;
            b.mask = mask;
            ReAdd(b);
        } else if (b.rb->getBroadphaseHandle()) {
            // Cached collision algorithms belong to the old shape.
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(),
                                                                        dispatcher_.get());
            dynamics_->updateSingleAabb(b.rb.get());
        }
    } else {
        b.group = group;
        b.mask = mask;
    }
    b.filterDirty = false;
}

// Switches the body between kinematic and dynamic. Leaving kinematic needs forceActivationState,
// since Bullet's plain setter does not change a state of DISABLE_DEACTIVATION.
void World::ApplyBodyFlags(BodyState& b) {
    btRigidBody& rb = *b.rb;
    const Rigidbody& r = *b.comp;
    if (r.isKinematic()) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        // A zero mass marks the body static in Bullet; it is kinematic, not static.
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                        btCollisionObject::CF_STATIC_OBJECT));
        SetMassProps(b);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    BodyGravityChanged(b);
}

void World::BodyMassChanged(BodyState& b) {
    // The centre of mass does not depend on the mass; only the inertia scales with it.
    if (!b.comp->isKinematic()) SetMassProps(b);
}

void World::SetMassProps(BodyState& b) {
    // Bullet takes a mass of zero for a static body, so a dynamic one keeps at least a tiny mass.
    const float m = std::max(b.comp->mass(), 1e-7f);
    btVector3 inertia = btVector3(1, 1, 1) * (m * b.inertiaPerMass);
    // A body that may not turn has no inertia to give: Bullet's joint rows take a body's
    // inertia into their effective mass without its angular factor, so a frozen body kept its
    // finite inertia there and every joint on it gave way as if it could still turn.
    if (HasFlag(b.comp->constraints(), RigidbodyConstraints::FreezeRotationZ)) inertia.setZ(0);
    b.rb->setMassProps(m, inertia);
    b.rb->updateInertiaTensor();
}

void World::BodyKinematicChanged(BodyState& b) {
    ApplyBodyFlags(b);
    if (b.inWorld) ReAdd(b);  // which pairs may touch depends on it
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) j->paramsDirty = true;
    dirty_ = true;
}

void World::BodyGravityChanged(BodyState& b) {
    b.rb->setGravity(b.comp->useGravity() ? gravity_ : btVector3(0, 0, 0));
}

void World::BodyFactorsChanged(BodyState& b) {
    const RigidbodyConstraints c = b.comp->constraints();
    // The z factor is zero and only turns about z are free, which keeps the simulation in the
    // plane. Speed already present on a newly frozen axis is removed below, or the body would
    // drift on.
    b.rb->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1, 0));
    b.rb->setAngularFactor(
        btVector3(0, 0, HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * b.rb->getLinearFactor());
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * b.rb->getAngularFactor());
    if (!b.comp->isKinematic()) SetMassProps(b);
}

void World::BodyDetectionChanged(BodyState& b) {
    if (b.comp->collisionDetectionMode() == CollisionDetectionMode::Discrete) {
        // A threshold of zero switches Bullet's swept test off.
        b.rb->setCcdMotionThreshold(0);
        b.rb->setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    // The smaller of width and height decides; depth does not matter for motion in the plane. If
    // that is 0.4, the sweep starts once a step moves the body more than 0.2, with a sphere of
    // radius 0.16.
    float smallest = std::max(0.01f, std::min(size.x(), size.y()));
    if (b.solids.empty()) smallest = 0.1f;
    b.rb->setCcdMotionThreshold(smallest * 0.5f);
    b.rb->setCcdSweptSphereRadius(smallest * 0.4f);
}

void World::SetGravity(const btVector3& g) {
    gravity_ = g;
    dynamics_->setGravity(g);
    // Bodies ignore the world's gravity by their flag, so each is given the new value itself.
    for (auto& b : bodies_) BodyGravityChanged(*b);
}

btTransform World::BodyFrame(const BodyState& b) const {
    btTransform t = b.rb->getWorldTransform();
    t.setOrigin(t.getOrigin() - t.getBasis() * b.com);
    return t;
}

// A collider on a body follows the simulated pose, a standalone one its last placement. One that
// is not live has neither, so its Transform is used.
btTransform World::ColliderFrame(const ColliderState& c) const {
    if (c.live && c.body) return BodyFrame(*c.body) * c.relToBody;
    if (c.live && c.object) return c.placedAt;
    const GameObject* go = c.comp->gameObject();
    return go ? TransformFrame(go->transform()) : btTransform::getIdentity();
}

// Sets both poses, so the jump is not read as speed, and wakes the body so that it reacts at its
// new place. Its velocity is left as it was.
void World::TeleportBody(BodyState& b, Vector3 position, Quaternion rotation) {
    btTransform frame(ToBt(TwistZ(rotation)), ToBt(position));
    frame.setOrigin(frame.getOrigin() + frame.getBasis() * b.com);
    b.rb->setWorldTransform(frame);
    b.rb->setInterpolationWorldTransform(frame);
    b.planeZ = position.z;
    if (b.inWorld) {
        dynamics_->updateSingleAabb(b.rb.get());
        b.rb->activate(true);
    }
}

void World::MoveKinematic(BodyState& b, Vector3 position, Quaternion rotation) {
    // Only the pose moves, not the interpolation pose: Bullet derives the body's velocity from the
    // change over the next step, so what it pushes gets that speed.
    btTransform frame(ToBt(TwistZ(rotation)), ToBt(position));
    frame.setOrigin(frame.getOrigin() + frame.getBasis() * b.com);
    b.rb->setWorldTransform(frame);
    b.planeZ = position.z;
    if (b.inWorld) dynamics_->updateSingleAabb(b.rb.get());
}

// ---- the step
// ------------------------------------------------------------------------------------

void World::PushPoses(bool step) {
    // Takes poses set by code over into Bullet, parents first. Only a real step uses up the
    // requested moves and updates the motors.
    for (BodyState* b : writeOrder_) {
        Transform& t = b->comp->transform();
        const bool kinematic = b->comp->isKinematic();
        // A requested move wins over the Transform. If only the position or only the rotation was
        // requested, the other comes from the simulated pose.
        if (step && (b->hasMovePosition || b->hasMoveRotation)) {
            btTransform current = BodyFrame(*b);
            Vector3 p = b->hasMovePosition ? b->movePosition : FromBt(current.getOrigin());
            Quaternion q = b->hasMoveRotation ? b->moveRotation : FromBt(current.getRotation());
            b->hasMovePosition = b->hasMoveRotation = false;
            if (kinematic)
                MoveKinematic(*b, p, q);
            else
                TeleportBody(*b, p, q);
            continue;
        }
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        // Compared with the pose last exchanged, exactly, so only a Transform changed by other
        // code is pushed and a pose written by WritePoses does not come back as a teleport.
        if (p == b->syncedPosition && q == b->syncedRotation) continue;
        b->syncedPosition = p;
        b->syncedRotation = q;
        if (kinematic)
            MoveKinematic(*b, p, q);
        else
            TeleportBody(*b, p, q);
    }
    for (auto& cp : colliders_) {
        ColliderState& c = *cp;
        if (!c.live || !c.object) continue;
        btTransform frame =
            c.body ? BodyFrame(*c.body) * c.relToBody : TransformFrame(c.comp->transform());
        if (frame == c.placedAt) continue;
        PlaceStandalone(c, frame);
        // Static objects sleep, so Bullet does not refresh their bounds in a step. A trigger on a
        // body stays active and gets that done there.
        if (!c.body) dynamics_->updateSingleAabb(c.object.get());
    }
    if (!step) return;
    for (auto& j : joints_)
        if (j->inWorld && j->comp->kind() == Joint::Kind::Hinge) {
            auto& h = static_cast<HingeJoint&>(*j->comp);
            bool on = h.useMotor();
            if (on && h.motor().freeSpin) {
                // A free-spinning motor drives towards its target but never brakes.
                const float target = h.motor().targetVelocity;
                const float v = HingeVelocity(*j);
                // With a target of 5 the motor runs at speed 3 and is off at 7; with -5 it is off
                // at -7. A target of 0 keeps it off.
                on = target != 0 && !(target > 0 ? v >= target : v <= target);
            }
            if (on != j->motorOn) {
                j->motorOn = on;
                // Index 5 is the turn about the third axis: 0 to 2 are the linear axes, 3 to 5 the
                // angular ones.
                j->constraint->enableMotor(5, on);
            }
        }
}

void World::PreTick(btDynamicsWorld* world, btScalar dt) {
    static_cast<World*>(world->getWorldUserInfo())->BeforeSolve(dt);
}

void World::BeforeSolve(float dt) {
    StepImplicitSprings(dt);
    for (BodyState* b : writeOrder_) {
        btRigidBody& rb = *b->rb;
        // Recorded before the solver changes it, for kinematic and sleeping bodies as well.
        b->preVelocity = rb.getLinearVelocity();
        if (b->comp->isKinematic() || !rb.isActive()) continue;
        const Rigidbody& r = *b->comp;
        btVector3 v = rb.getLinearVelocity() * rb.getLinearFactor();
        btVector3 w = rb.getAngularVelocity() * rb.getAngularFactor();
        // Dividing instead of subtracting means that even a huge drag only brings the speed near
        // zero and does not reverse it. Drag 2 with a step of 0.02 divides by 1.04.
        if (r.drag() > 0) v /= 1 + r.drag() * dt;
        if (r.angularDrag() > 0) w /= 1 + r.angularDrag() * dt;
        const float maxW = r.maxAngularVelocity();
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
}

// Reconciles first, so that the poses are pushed to the bodies and objects that take part in this
// step. The filter scope also covers AfterStep.
void World::PhysicsStep(float dt) {
    if (dt <= 0) return;
    FilterScope scope(this);
    stepLength_ = dt;
    Reconcile();
    PushPoses(true);
    stepping_ = true;
    // Zero substeps makes Bullet advance once by exactly dt, without saving up time or
    // interpolating.
    dynamics_->stepSimulation(dt, 0);
    stepping_ = false;
    AfterStep(dt);
}

void World::AfterStep(float dt) {
    // Hold every body to its plane exactly, whatever the solver's rounding did.
    for (BodyState* b : writeOrder_) {
        btRigidBody& rb = *b->rb;
        btTransform t = rb.getWorldTransform();
        const btMatrix3x3& m = t.getBasis();
        // planeZ belongs to the object, while Bullet's origin is the centre of mass. Turning about
        // z leaves the centre's z offset as it is, so adding it is enough.
        const float z = b->planeZ + b->com.z();
        bool fix = t.getOrigin().z() != z;
        // A turn about z alone leaves the basis' z row and column untouched.
        if (m[0][2] != 0 || m[1][2] != 0 || m[2][0] != 0 || m[2][1] != 0 || m[2][2] != 1) {
            t.setRotation(ToBt(TwistZ(FromBt(t.getRotation()))));
            fix = true;
        }
        if (fix) {
            t.getOrigin().setZ(z);
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
        }
        if (!b->comp->isKinematic()) {
            // Limited again, because contacts and joints may have added spin since BeforeSolve.
            btVector3 w = rb.getAngularVelocity() * rb.getAngularFactor();
            const float maxW = b->comp->maxAngularVelocity();
            if (w.length2() > maxW * maxW) w *= maxW / w.length();
            rb.setAngularVelocity(w);
            rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        }
    }
    WritePoses();
    // Triggers on bodies are brought to where the step left their body.
    for (auto& cp : colliders_)
        if (cp->live && cp->object && cp->body)
            PlaceStandalone(*cp, BodyFrame(*cp->body) * cp->relToBody);
    // Breaks and contacts are both gathered before the first event is raised.
    auto breaks = FindBreaks(dt);
    CollectContacts();
    RaiseEvents(breaks);
}

void World::WritePoses() {
    for (BodyState* b : writeOrder_) {
        // A sleeping body has not moved, so its Transform is left alone.
        if (b->rb->getActivationState() == ISLAND_SLEEPING) continue;
        Transform& t = b->comp->transform();
        btTransform frame = BodyFrame(*b);
        Vector3 p = FromBt(frame.getOrigin());
        p.z = b->planeZ;
        Quaternion q = FromBt(frame.getRotation());
        // The simulated rotation is about z only, so it is compared with that part of the last
        // known one. A Transform with another tilt is therefore not overwritten while its body
        // rests.
        if (p == b->syncedPosition && q == TwistZ(b->syncedRotation)) continue;
        t.SetPosition(p);
        t.SetRotation(q);
        // Under a parent, the pose read back can differ from the one set by rounding. Storing what
        // the Transform returns lets the exact comparison in PushPoses hold. Without a parent, the
        // local pose is the world pose.
        if (t.parent()) {
            b->syncedPosition = t.position();
            b->syncedRotation = t.rotation();
        } else {
            b->syncedPosition = t.localPosition();
            b->syncedRotation = t.localRotation();
        }
    }
}

}  // namespace crashlab::physics
