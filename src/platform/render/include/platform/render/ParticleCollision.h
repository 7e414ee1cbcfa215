#pragma once
// Particles that hit the scene. A particle system with `collision` on asks the collision query
// whether each particle's move of the frame crosses a collider; hits bounce the particle, cost
// it part of its life, and are reported to the behaviours on the particle system's object that
// implement ParticleCollisionListener (blood splats, sparks).
//
// The query is one function for the whole program: by default a ray through the physics scene
// (Physics::Raycast, triggers ignored), from where the particle was to where it is. Tests and
// tools may install another with ParticleSystem::SetCollisionQuery; an empty one restores the
// default.
#include <functional>
#include <optional>

#include "platform/core/Math.h"

namespace crashlab {

class GameObject;

struct ParticleHit {
    Vector3 point;
    Vector3 normal;  // unit, pointing away from the surface that was hit
    GameObject* gameObject = nullptr;
};

// The first collider crossed going from `from` to `to`, among the layers of `layerMask`.
using ParticleCollisionQuery =
    std::function<std::optional<ParticleHit>(Vector3 from, Vector3 to, int layerMask)>;

struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 normal;
    Vector3 velocity;             // the particle's velocity as it hit
    GameObject* other = nullptr;  // valid during the frame it was reported in
};

// For behaviours on a particle system's object. Called after the system's step, once per hit,
// with the object hit and the point of the hit.
class ParticleCollisionListener {
  public:
    virtual ~ParticleCollisionListener() = default;
    virtual void OnParticleCollision(GameObject& other, Vector3 point) = 0;
};

}  // namespace crashlab
