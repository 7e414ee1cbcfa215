// Queries against the world (overlaps, rays, penetration) and the collision filters they share
// with the simulation (layer matrix, ignored pairs).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"

namespace crashlab::physics {

namespace {

// A collider a query may report: live, enabled, active, on a layer in the mask.
bool Reportable(const ColliderState* c, int layerMask, bool hitTriggers) {
    if (!c || !c->live || !World::Usable(*c->comp) || !c->comp->enabled()) return false;
    if (c->trigger && !hitTriggers) return false;
    return ((layerMask >> c->layer) & 1) != 0;
}

// Static ground chains are ray-tested here, exactly, box by box: Bullet's iterative ray casts
// miss long boxes (a flat ground of one 500-unit segment is missed by nearly every short ray
// across its surface, so particles and the anti-tunnelling step passed straight through it).
bool ExactRayTarget(const ColliderState* c) {
    return c && !c->body && c->object && c->comp->kind() == Collider::Kind::Chain;
}

// Where the segment from `from` to `to` enters the box (0..1 along it) and the face's normal;
// nothing for a segment that misses it or starts inside it.
std::optional<std::pair<float, btVector3>> EnterBox(const btTransform& frame,
                                                    const btVector3& halfExtents,
                                                    const btVector3& from, const btVector3& to) {
    const btTransform toLocal = frame.inverse();
    const btVector3 o = toLocal * from;
    const btVector3 d = toLocal.getBasis() * (to - from);
    float enter = -1, leave = 2;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        const float h = halfExtents[i];
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
        const float s = d[i] > 0 ? -1.0f : 1.0f;  // the face met first faces against the ray
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        leave = std::min(leave, t2);
    }
    if (axis < 0 || enter < 0 || enter > 1 || enter > leave) return std::nullopt;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    return std::make_pair(enter, frame.getBasis() * n);
}

std::pair<uint64_t, uint64_t> Key(uint64_t a, uint64_t b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

}  // namespace

void World::SetLayerCollision(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        layerMasks_[a] |= 1 << b;
        layerMasks_[b] |= 1 << a;
    } else {
        layerMasks_[a] &= ~(1 << b);
        layerMasks_[b] &= ~(1 << a);
    }
    dirty_ = true;  // objects of those layers get their new masks at the next reconcile
    // Pairs already touching were admitted under the old matrix.
    for (auto& c : colliders_)
        if (c->live && (c->layer == a || c->layer == b)) {
            btCollisionObject* o = c->object ? c->object.get()
                                   : c->body ? c->body->rb.get()
                                             : nullptr;
            if (o && o->getBroadphaseHandle())
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(
                    o->getBroadphaseHandle(), dynamics_->getDispatcher());
        }
}

void World::SetIgnorePair(Collider& a, Collider& b, bool ignore) {
    if (!a.state_ || !b.state_ || &a == &b) return;
    auto key = Key(a.state_->serial, b.state_->serial);
    if (ignore)
        ignoredPairs_.insert(key);
    else
        ignoredPairs_.erase(key);
    // Drop cached contacts of the two, so the change holds from the next step.
    for (Collider* c : {&a, &b}) {
        ColliderState* st = c->state_;
        btCollisionObject* o = st->object ? st->object.get()
                               : st->body ? st->body->rb.get()
                                          : nullptr;
        if (st->live && o && o->getBroadphaseHandle())
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                        dynamics_->getDispatcher());
    }
}

bool World::IgnoresPair(const Collider& a, const Collider& b) const {
    if (!a.state_ || !b.state_) return false;
    return ignoredPairs_.count(Key(a.state_->serial, b.state_->serial)) > 0;
}

std::vector<Collider*> World::Overlap(const btCollisionShape& shape, const btTransform& at,
                                      int layerMask, bool hitTriggers) {
    Sync();
    FilterScope scope(this);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(at);
    struct Callback : btCollisionWorld::ContactResultCallback {
        int mask;
        bool triggers;
        std::map<uint64_t, Collider*> found;  // by creation order
        bool needsCollision(btBroadphaseProxy*) const override { return true; }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0) return 0;
            const bool probeFirst = w0->getCollisionObject()->getUserPointer() == nullptr;
            auto* rec = static_cast<const ObjectRec*>(
                (probeFirst ? w1 : w0)->getCollisionObject()->getUserPointer());
            if (!rec) return 0;
            ColliderState* c = rec->OwnerOf(probeFirst ? index1 : index0);
            if (Reportable(c, mask, triggers)) found[c->serial] = c->comp;
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    dynamics_->contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (auto& [serial, c] : cb.found) out.push_back(c);
    return out;
}

std::vector<RaycastHit> World::Ray(Vector3 origin, Vector3 direction, float maxDistance,
                                   int layerMask, bool hitTriggers, bool allHits) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return out;
    Sync();
    const float length = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    struct Callback : btCollisionWorld::RayResultCallback {
        int mask;
        bool triggers;
        struct Hit {
            float fraction;
            btVector3 normal;
            ColliderState* collider;
        };
        std::vector<Hit> hits;
        // Skips the exact (and costly) shape test for objects that could only give hits the mask
        // or the trigger choice would drop anyway.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* rec =
                object ? static_cast<const ObjectRec*>(object->getUserPointer()) : nullptr;
            if (!rec) return false;
            for (const ColliderState* c : rec->owners)
                if (Reportable(c, mask, triggers) && !ExactRayTarget(c)) return true;
            return false;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            auto* rec = static_cast<const ObjectRec*>(r.m_collisionObject->getUserPointer());
            if (!rec) return m_closestHitFraction;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = rec->OwnerOf(child);
            if (!Reportable(c, mask, triggers) || ExactRayTarget(c)) return m_closestHitFraction;
            btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            hits.push_back({r.m_hitFraction, n.normalized(), c});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep looking: every hit is wanted
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    // Exact hits on large boxes (the default sub-simplex cast drifts on them).
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    dynamics_->rayTest(from, to, cb);
    for (const auto& cp : colliders_) {
        ColliderState* c = cp.get();
        if (!ExactRayTarget(c) || !Reportable(c, layerMask, hitTriggers)) continue;
        for (const ShapePiece& piece : c->pieces) {
            if (piece.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) continue;
            const auto* box = static_cast<const btBoxShape*>(piece.shape.get());
            if (auto hit =
                    EnterBox(c->placedAt * piece.local, box->getHalfExtentsWithMargin(), from, to))
                cb.hits.push_back({hit->first, hit->second, c});
        }
    }
    // One hit per collider, the nearest; ties broken by creation order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->serial < b.collider->serial;
    });
    std::vector<uint64_t> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.collider->serial) != seen.end()) continue;
        seen.push_back(h.collider->serial);
        RaycastHit hit;
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(h.normal);
        hit.collider = h.collider->comp;
        hit.rigidbody = h.collider->body ? h.collider->body->comp : nullptr;
        out.push_back(hit);
        if (!allHits) break;
    }
    return out;
}

bool World::Penetration(Collider& a, Vector3 pa, Quaternion ra, Collider& b, Vector3 pb,
                        Quaternion rb, Vector3* direction, float* distance) {
    Sync();
    ColliderState* sa = a.state_;
    ColliderState* sb = b.state_;
    if (!sa || !sb) return false;
    for (ColliderState* s : {sa, sb})
        if (s->pieces.empty() || s->shapeDirty) {
            Vector3 sc = s->comp->transform().lossyScale();
            // A live collider keeps its shapes in the world; rebuild it through the reconcile.
            if (s->live) {
                s->shapeDirty = true;
                dirty_ = true;
                Sync();
            } else {
                BuildPieces(*s, {std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)});
            }
        }
    const btTransform frameA(ToBt(ra.normalized()), ToBt(pa));
    const btTransform frameB(ToBt(rb.normalized()), ToBt(pb));
    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* first;
        float deepest = 0;
        btVector3 normal{0, 0, 0};
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < deepest) {
                deepest = cp.getDistance();
                // Bullet's normal points from the second object to the first.
                normal =
                    w0->getCollisionObject() == first ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            }
            return 0;
        }
    } cb;
    for (auto& p : sa->pieces)
        for (auto& q : sb->pieces) {
            btCollisionObject oa, ob;
            oa.setCollisionShape(p.shape.get());
            oa.setWorldTransform(frameA * p.local);
            ob.setCollisionShape(q.shape.get());
            ob.setWorldTransform(frameB * q.local);
            cb.first = &oa;
            dynamics_->contactPairTest(&oa, &ob, cb);
        }
    if (cb.deepest >= 0) return false;
    if (direction) *direction = FromBt(cb.normal.normalized());
    if (distance) *distance = -cb.deepest;
    return true;
}

}  // namespace crashlab::physics
