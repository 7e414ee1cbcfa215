#pragma once
// The physics world of the current engine: settings, the layer collision matrix and queries.
// Queries see every collider as the last physics step left it, plus colliders added or changed
// since (they are brought into the simulation first).
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace crashlab {

class Collider;

class Physics {
  public:
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Default for queries asked with QueryTriggerInteraction::UseGlobal (true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Layers 0..31. Ignoring is symmetric; objects of the two layers stop colliding and touching.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that `layer` collides with, as a bit mask.
    static int GetLayerCollisionMask(int layer);
    // A single pair of colliders stops (or resumes) colliding and touching.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(Collider* a, Collider* b);

    // Colliders touching or inside the sphere, in the order they were created.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = LayerMasks::AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching the circle in the picture plane (whatever their depth), in creation
    // order, at most maxResults of them.
    static std::vector<Collider*> OverlapCircle(Vector2 center, float radius, int maxResults,
                                                int layerMask = LayerMasks::AllLayers);

    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = LayerMasks::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction,
        float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = LayerMasks::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether the two colliders, placed with their objects at the given poses, overlap; if so the
    // direction (unit) and distance to move `a` by to separate them.
    static bool ComputePenetration(Collider* a, Vector3 positionA, Quaternion rotationA,
                                   Collider* b, Vector3 positionB, Quaternion rotationB,
                                   Vector3* direction, float* distance);
};

}  // namespace crashlab
