#pragma once
// An arrow: flies straight along its right direction at `speed` until it meets something. It
// sets off an explosive or a bomb it reaches and is gone; otherwise it sticks, in the world where
// it hit a wall, in a body it hit (a doll part it hurts and stops), and falls with that body.
#include <memory>
#include <optional>
#include "platform/core/Math.h"

#include "levels/GroundDetector.h"
#include "levels/PropInterfaces.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace crashlab {

class AudioClip;
class AudioSource;
class Collider;
class Rigidbody;

class Arrow : public GroundDetector, public IResetWithLevel {
  public:
    static constexpr float kHitImpulse = 300;

    Ref<Rigidbody> rigidbody;
    bool canAttach = true;
    bool flying = false;
    float speed = 40;
    Ref<Collider> collider;
    std::optional<RaycastHit> hitR;
    Vector3 shootVector{};
    std::shared_ptr<const AudioClip> shootClip;
    std::shared_ptr<const AudioClip> hitClip;
    Ref<AudioSource> arrowAudio;

    void shoot();
    void attach(Collider* c);

    LevelResetStep ResetStep() const override { return LevelResetStep::DestroyArrow; }
    void ResetWithLevel() override;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

// The flight both arrows and blades share: move on by `speed` this frame, then look one unit
// ahead for a wall (a collider without a body). Returns that collider, or null.
Collider* FlyAndLook(Transform& transform, Vector3 shootVector, float speed, Collider* own,
                     std::optional<RaycastHit>* hit);

}  // namespace crashlab
