#pragma once
// A spinning saw blade: turns its picture, drags whatever body touches it along the blade's edge,
// spins it, and cuts doll parts by how fast they meet it.
#include <cstdint>
#include <memory>
#include "platform/core/Math.h"

#include "levels/PropInterfaces.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class AudioClip;
class AudioSource;
class Transform;

class Saw : public Behaviour, public IChangeableSpeedProp {
  public:
    Ref<Transform> rotator;
    int32_t rotateSide = 0;   // +1 or -1; 0 picks one at random at creation
    float rotateSpeed = 360;  // degrees per second at speed 3
    float torqueHit = 40;
    Ref<AudioSource> sawAudio;
    std::shared_ptr<const AudioClip> sawHitClip;
    float speedMultipli = 3;

    void SetSpeed(float speed) override { speedMultipli = speed; }
    float GetSpeed() const override { return speedMultipli; }

    // The tangential force (before the step's time and the arrow's fifth) and the torque about z
    // a contact with normal `normal` gets.
    Vector3 Tangent(Vector3 normal) const;
    float Torque() const;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

  private:
    void Slice(const Collision& collision);
};

}  // namespace crashlab
