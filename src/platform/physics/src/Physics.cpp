/*
 * Static entry points to the physics of whichever World is current. Calls look up World::Current()
 * afresh and pass the work on, converting vectors to Bullet types where the World wants them. With
 * no current world, setters do nothing, while getters and queries return a fixed fallback. Queries
 * also settle their trigger setting and probe shape here before World::Overlap, Ray or Penetration
 * does the search.
 */
#include "platform/physics/Physics.h"

#include "PhysicsWorld.h"
#include "platform/physics/Collider.h"

namespace crashlab {

using physics::World;

namespace {
bool HitTriggers(World& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? w.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}
}  // namespace

Vector3 Physics::gravity() {
    World* w = World::Current();
    return w ? physics::FromBt(w->gravity()) : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    if (World* w = World::Current()) w->SetGravity(physics::ToBt(g));
}

bool Physics::queriesHitTriggers() {
    World* w = World::Current();
    return !w || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (World* w = World::Current()) w->queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (World* w = World::Current()) w->SetLayerCollision(layerA, layerB, !ignore);
}

// Tests bit layerB of layerA's mask, where a set bit means the layers collide. The & 31 keeps the
// shift inside a 32-bit int, so 33 acts as 1. Without a world nothing counts as ignored.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    World* w = World::Current();
    return w && !((w->LayerMask(layerA) >> (layerB & 31)) & 1);
}

// The fallback -1 has every bit set: all layers collide, in agreement with
// GetIgnoreLayerCollision.
int Physics::GetLayerCollisionMask(int layer) {
    World* w = World::Current();
    return w ? w->LayerMask(layer) : -1;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    World* w = World::Current();
    if (w && a && b) w->SetIgnorePair(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(Collider* a, Collider* b) {
    World* w = World::Current();
    return w && a && b && w->IgnoresPair(*a, *b);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    World* w = World::Current();
    // Written as a negated >= so that NaN is turned away along with negative radii; zero passes
    // and becomes 1e-4 below.
    if (!w || !(radius >= 0)) return {};
    btSphereShape sphere(std::max(radius, 1e-4f));
    btTransform at(btQuaternion::getIdentity(), physics::ToBt(center));
    return w->Overlap(sphere, at, layerMask, HitTriggers(*w, triggers));
}

std::vector<Collider*> Physics::OverlapCircle(Vector2 center, float radius, int maxResults,
                                              int layerMask) {
    World* w = World::Current();
    if (!w || !(radius >= 0) || maxResults <= 0) return {};
    // A tall cylinder across the plane: everything whose outline meets the circle, at any depth.
    btCylinderShapeZ cylinder(btVector3(std::max(radius, 1e-4f), std::max(radius, 1e-4f), 50));
    // The margin has to stay smaller than the shape: radius 0.02 gets 0.01, while radius 1 gets
    // the cap of 0.04.
    cylinder.setMargin(std::min(0.04f, std::max(radius, 1e-4f) * 0.5f));
    btTransform at(btQuaternion::getIdentity(), btVector3(center.x, center.y, 0));
    // There is no trigger argument to resolve, so the world-wide flag decides.
    auto found = w->Overlap(cylinder, at, layerMask, w->queriesHitTriggers);
    if (static_cast<int>(found.size()) > maxResults) found.resize(static_cast<size_t>(maxResults));
    return found;
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    World* w = World::Current();
    if (!w) return std::nullopt;
    // The final false is the one difference from the call in RaycastAll; the front element is then
    // the answer.
    auto hits = w->Ray(origin, direction, maxDistance, layerMask, HitTriggers(*w, triggers), false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    World* w = World::Current();
    if (!w) return {};
    return w->Ray(origin, direction, maxDistance, layerMask, HitTriggers(*w, triggers), true);
}

bool Physics::ComputePenetration(Collider* a, Vector3 positionA, Quaternion rotationA, Collider* b,
                                 Vector3 positionB, Quaternion rotationB, Vector3* direction,
                                 float* distance) {
    World* w = World::Current();
    // On this early return direction and distance are left unwritten.
    if (!w || !a || !b) return false;
    return w->Penetration(*a, positionA, rotationA, *b, positionB, rotationB, direction, distance);
}

}  // namespace crashlab
