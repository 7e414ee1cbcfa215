// Contact bookkeeping after each step: which collider pairs touch, and the enter / stay / exit
// and joint-break callbacks, raised in a fixed order.
#include <algorithm>
#include <unordered_map>

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"

namespace crashlab::physics {

namespace {

// The behaviours of `go`, looked up again only when its component list changed.
const std::vector<Behaviour*>& BehavioursOf(GameObject& go, ListenerCache& cache) {
    const auto& comps = go.components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    // Slot and generation identify the object, while the count and the last component's address
    // reveal a changed list. The cached pointers are raw, so they may be used only while all four
    // still match.
    if (cache.slot != go.Slot() || cache.generation != go.Generation() ||
        cache.count != comps.size() || cache.last != last) {
        cache.slot = go.Slot();
        cache.generation = go.Generation();
        cache.count = comps.size();
        cache.last = last;
        cache.behaviours.clear();
        for (auto& c : comps)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) cache.behaviours.push_back(b);
    }
    return cache.behaviours;
}

// The behaviours told about a collider's contacts: those of its object and of its body's
// object, as handles, since a call may destroy any of them.
void ListenersOf(ColliderState& c, std::vector<Ref<Behaviour>>& out) {
    // Emptied rather than recreated, so RaiseEvents can reuse one vector for all its pairs.
    out.clear();
    GameObject* own = c.comp->gameObject();
    GameObject* objects[2] = {own, nullptr};
    // For a collider on a child of the body, both objects' behaviours are told, the collider's own
    // first. When both are the same object the second slot stays null, or its behaviours would be
    // called twice.
    if (Rigidbody* rb = World::BodyOf(*c.comp); rb && rb->gameObject() != own)
        objects[1] = rb->gameObject();
    for (int i = 0; i < 2; ++i) {
        GameObject* go = objects[i];
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
        // Each of the two objects has its own cache slot; sharing one would make them evict each
        // other on every call.
        for (Behaviour* b : BehavioursOf(*go, c.listeners[i]))
            if (!b->IsRemoved()) out.emplace_back(b);
    }
}

// The uncached counterpart of ListenersOf for one object, used for joint breaks, where there is no
// collider state to hold a cache.
std::vector<Ref<Behaviour>> Listeners(GameObject* go) {
    std::vector<Ref<Behaviour>> out;
    if (!go->IsAlive() || !go->activeInHierarchy()) return out;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !c->IsRemoved()) out.emplace_back(b);
    return out;
}

// Calls `fn` on each listener still alive and active, while `stillThere()` holds. As in the
// usual engine, disabled behaviours hear about contacts too.
template <class Check, class F>
void Tell(const std::vector<Ref<Behaviour>>& listeners, Check&& stillThere, F&& fn) {
    for (auto& t : listeners) {
        // The handle is resolved just before its call, since an earlier listener may have
        // destroyed this one or switched its object off.
        Behaviour* beh = t.get();
        if (!beh || !beh->gameObject()->activeInHierarchy()) continue;
        // Returns rather than skips: once the check fails, no later listener hears of this
        // contact.
        if (!stillThere()) return;
        fn(*beh);
    }
}

// Builds what one side is told about the other. The velocity is the other's minus its own: moving
// at 3 along x towards a resting partner gives -3. A collider with a body is reported under the
// body's object, not its own.
Collision MakeCollision(Collider& other, const btVector3& velocitySelf,
                        const btVector3& velocityOther) {
    Collision c;
    c.collider = &other;
    c.rigidbody = World::BodyOf(other);
    c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other.gameObject();
    c.transform = &c.gameObject->transform();
    c.relativeVelocity = FromBt(velocityOther - velocitySelf);
    return c;
}

}  // namespace

// The order of the tests matters. A trigger without a body against a static collider is refused by
// the second test before the trigger rule could accept it. Two kinematic bodies, or a kinematic
// and a static one, pass only if one side is a trigger.
bool World::ObjectsMayTouch(const ObjectRec& a, const ObjectRec& b) const {
    if (a.body && a.body == b.body) return false;  // parts of one body
    if (!a.body && !b.body) return false;          // two static things
    const bool trigger = a.type == ObjectRec::Type::Trigger || b.type == ObjectRec::Type::Trigger;
    if (trigger) return true;  // triggers notice kinematic and static partners too
    // A solid contact needs a dynamic body on one side.
    const bool dynA = a.type == ObjectRec::Type::Body && !a.body->comp->isKinematic();
    const bool dynB = b.type == ObjectRec::Type::Body && !b.body->comp->isKinematic();
    return dynA || dynB;
}

bool World::CollidersMayTouch(const ColliderState* a, const ColliderState* b) const {
    // Only a's row of the layer table is read, so the answer is the same for both argument orders
    // only while the two layers' masks agree.
    if (!((layerMasks_[a->layer] >> b->layer) & 1)) return false;
    if (ignoredPairs_.empty()) return true;
    // The lower serial goes first, so colliders 7 and 3 look up (3, 7) whichever way round they
    // come.
    auto key = a->serial < b->serial ? std::make_pair(a->serial, b->serial)
                                     : std::make_pair(b->serial, a->serial);
    return !ignoredPairs_.count(key);
}

bool World::ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) const {
    auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
    if (!ca || !cb) return true;  // a query probe
    return CollidersMayTouch(ca, cb);
}

// Rebuilds contacts_ from Bullet's manifolds, with one entry per touching collider pair however
// many manifolds or points it has. The old point lists are emptied and kept in spareLists_ so that
// their memory is used again.
void World::CollectContacts() {
    for (auto& pc : contacts_) {
        pc.points.clear();
        spareLists_.push_back(std::move(pc.points));
    }
    contacts_.clear();
    pairIndex_.clear();
    const int manifolds = dynamics_->getDispatcher()->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dynamics_->getDispatcher()->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // Bullet keeps a manifold while two objects are merely near each other, so one without
        // points is not a touch.
        if (n == 0) continue;
        auto* r0 = static_cast<const ObjectRec*>(m->getBody0()->getUserPointer());
        auto* r1 = static_cast<const ObjectRec*>(m->getBody1()->getUserPointer());
        if (!r0 || !r1) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // A body can be made of several colliders; the point's child index tells which of them
            // was hit.
            ColliderState* c0 = r0->OwnerOf(p.m_index0);
            ColliderState* c1 = r1->OwnerOf(p.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) continue;
            // The collider with the lower serial is always a, so a pair keeps the same key from
            // step to step even if Bullet swaps its two bodies.
            const bool swap = c0->serial > c1->serial;
            ColliderState* a = swap ? c1 : c0;
            ColliderState* b = swap ? c0 : c1;
            // Serials stay far below 2^32 in any game session.
            const uint64_t key = a->serial << 32 | b->serial;
            // The index is the place the new entry is about to take, so the push_back below has to
            // follow before anything else is added.
            auto [it, added] = pairIndex_.try_emplace(key, contacts_.size());
            if (added) {
                PairContact pc;
                pc.keyA = a->serial;
                pc.keyB = b->serial;
                pc.a = a->comp;
                pc.b = b->comp;
                pc.trigger = a->trigger || b->trigger;
                if (!spareLists_.empty()) {
                    pc.points = std::move(spareLists_.back());
                    spareLists_.pop_back();
                }
                // Velocities are copied into the record, so RaiseEvents can report them later
                // without reaching for a body that a callback may have destroyed.
                if (a->body) pc.velocityA = a->body->preVelocity;
                if (b->body) pc.velocityB = b->body->preVelocity;
                contacts_.push_back(std::move(pc));
            }
            PairContact& pc = contacts_[it->second];
            // Bullet's normal points from its body B towards its body A. When the roles are
            // swapped, the points trade places and the normal is negated, so the stored normal
            // always points towards a.
            if (swap)
                pc.points.push_back({p.getPositionWorldOnB(), p.getPositionWorldOnA(),
                                     -p.m_normalWorldOnB, p.getDistance()});
            else
                pc.points.push_back({p.getPositionWorldOnA(), p.getPositionWorldOnB(),
                                     p.m_normalWorldOnB, p.getDistance()});
        }
    }
    // RaiseEvents merges this list with the previous one and needs both in this order. Sorting
    // makes the positions in pairIndex_ stale; they are cleared at the next collection.
    std::sort(contacts_.begin(), contacts_.end(), [](const PairContact& x, const PairContact& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    });
}

// Joint breaks come first, then contact events in order of collider serials. Callbacks may destroy
// objects, so handles are checked again after each round of calls.
void World::RaiseEvents(std::vector<JointBreak>& breaks) {
    for (auto& br : breaks) {
        Joint* j = br.joint.get();
        if (!j) continue;
        const float force = br.force;
        Tell(
            Listeners(j->gameObject()), [] { return true; },
            [&](Behaviour& b) { b.OnJointBreak(force); });
        // Looked up again because a listener may already have destroyed the joint.
        if (Joint* still = br.joint.get()) engine_.Destroy(still);
    }

    enum class Phase { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        const PairContact* pair;
    };
    // All events are settled before the first contact callback. They point into contacts_ and
    // previousContacts_, so neither vector may change until the loop below is done.
    std::vector<Event> events;
    size_t i = 0, k = 0;
    auto less = [](const PairContact& x, const PairContact& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    };
    // Merges two sorted lists. With (1,2), (1,5) before and (1,2), (2,3) now, it yields Stay for
    // (1,2), Exit for (1,5) and Enter for (2,3).
    while (i < contacts_.size() || k < previousContacts_.size()) {
        if (k == previousContacts_.size() ||
            (i < contacts_.size() && less(contacts_[i], previousContacts_[k]))) {
            events.push_back({Phase::Enter, &contacts_[i++]});
        } else if (i == contacts_.size() || less(previousContacts_[k], contacts_[i])) {
            events.push_back({Phase::Exit, &previousContacts_[k++]});
        } else {
            events.push_back({Phase::Stay, &contacts_[i++]});
            ++k;
        }
    }

    std::vector<Ref<Behaviour>> listeners;
    for (const Event& e : events) {
        const PairContact& pc = *e.pair;
        Collider* a = pc.a.get();
        Collider* b = pc.b.get();
        if (!a || !b) continue;  // a pair whose collider was destroyed ends without a call
        auto bothThere = [&pc] { return pc.a && pc.b; };
        if (pc.trigger) {
            auto call = [&](Collider& other) {
                return [&, phase = e.phase](Behaviour& beh) {
                    if (phase == Phase::Enter)
                        beh.OnTriggerEnter(other);
                    else if (phase == Phase::Stay)
                        beh.OnTriggerStay(other);
                    else
                        beh.OnTriggerExit(other);
                };
            };
            if (!a->state_ || !b->state_) continue;
            ListenersOf(*a->state_, listeners);
            Tell(listeners, bothThere, call(*b));
            // The calls for a's side may have destroyed either collider, so a and b must not be
            // used again unchecked.
            if (!pc.a || !pc.b) continue;
            ListenersOf(*b->state_, listeners);
            Tell(listeners, bothThere, call(*a));
            continue;
        }
        // Tells self's listeners about other. The record is kept from a's point of view; flip
        // exchanges the velocities and turns the normal for b's side.
        auto send = [&](Collider& self, Collider& other, bool flip) {
            if (!self.state_) return;
            ListenersOf(*self.state_, listeners);
            if (listeners.empty()) return;
            Collision c = MakeCollision(other, flip ? pc.velocityB : pc.velocityA,
                                        flip ? pc.velocityA : pc.velocityB);
            // An Exit uses the previous step's record, whose points no longer hold, so its contact
            // list stays empty.
            if (e.phase != Phase::Exit)
                for (auto& p : pc.points) {
                    ContactPoint cp;
                    cp.point = FromBt((p.onA + p.onB) * 0.5f);
                    cp.normal = FromBt(flip ? -p.normal : p.normal);
                    cp.thisCollider = &self;
                    cp.otherCollider = &other;
                    cp.separation = p.distance;
                    c.contacts.push_back(cp);
                }
            Tell(listeners, bothThere, [&](Behaviour& beh) {
                if (e.phase == Phase::Enter)
                    beh.OnCollisionEnter(c);
                else if (e.phase == Phase::Stay)
                    beh.OnCollisionStay(c);
                else
                    beh.OnCollisionExit(c);
            });
        };
        send(*a, *b, false);
        if (!pc.a || !pc.b) continue;
        send(*b, *a, true);
    }
    // This step's pairs become the baseline for the next. The older ones land in contacts_, where
    // CollectContacts recycles their point lists.
    std::swap(previousContacts_, contacts_);
}

}  // namespace crashlab::physics
