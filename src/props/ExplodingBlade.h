#pragma once
// A spinning blade a turret shoots: it explodes at once on a wall, or sticks in a body, hurts a
// doll part it hits, and explodes a second later (with a moment of slow motion while it still
// holds on).
#include <optional>
#include "platform/core/Math.h"

#include "levels/PropInterfaces.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"
#include "props/Explosive.h"

namespace crashlab {

class Collider;
class FixedJoint;

class ExplodingBlade : public Explosive, public IResetWithLevel {
  public:
    static constexpr float kHitImpulse = 200;

    bool canAttach = true;
    bool flying = false;
    float speed = 30;
    Ref<Collider> collider;
    Vector3 shootVector{};
    std::optional<RaycastHit> hitR;

    void shoot();
    void attach(Collider* c);
    void SlowEffect();

    LevelResetStep ResetStep() const override { return LevelResetStep::DestroyBlade; }
    void ResetWithLevel() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    // A blade goes off by sticking, not by being hit.
    void OnCollisionEnter(const Collision&) override {}

  private:
    Ref<FixedJoint> joint_;
};

}  // namespace crashlab
