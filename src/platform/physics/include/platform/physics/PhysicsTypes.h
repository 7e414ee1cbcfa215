#pragma once
// Small value types of the physics layer: force modes, body constraints, detection modes, layer
// masks and the hit and contact records that queries and callbacks hand out.
#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace crashlab {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode {
    Force,           // newtons, over the step (mass matters)
    Acceleration,    // m/s², over the step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Freeze flags, with the values the content stores (e.g. 56 = position z and rotation x, y).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & 126);
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

namespace LayerMasks {
inline constexpr int AllLayers = -1;
inline constexpr int IgnoreRaycastLayer = 2;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
}  // namespace LayerMasks

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    Transform* transform() const;    // the body's transform, else the collider's
};

// One contact point seen from the object receiving the callback: the normal points from the other
// collider towards this one; separation is negative while the two overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0;
};

// What OnCollisionEnter/Stay/Exit receive, about the other party. Pointers are valid during the
// call (keep a Ref to hold on to an object longer).
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other body's object, else the other collider's
    Transform* transform = nullptr;
    // Velocity of the other body minus this one's, measured before this step's solve.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on Exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace crashlab
