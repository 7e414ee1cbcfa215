#pragma once
// One breakable body of a vehicle. It gives its joint the vehicle's break force and torque, knocks
// on hard contacts, and when its joint breaks it counts the break, throws gears, scores VEHICLE
// points and, when it is fixed straight to the main body (a core part), stops the engine. It is a
// ground detector, so the doll's grounded test runs through the vehicle, and it raises dust.
#include <cstdint>
#include <vector>

#include "levels/GroundDetector.h"
#include "levels/ICanShowDust.h"
#include "platform/core/Object.h"
#include "ragdoll/ScoreType.h"

namespace crashlab {

class AudioSource;
class GameObject;
class Joint;
class Rigidbody;
class SpriteRenderer;
class Vehicle;

class VehiclePart : public GroundDetector, public ICanShowDust {
  public:
    static constexpr float kMaxAngularVelocity = 20;  // rad/s
    static constexpr float kForceUnit = 10000000;     // a break scores per this much force...
    static constexpr float kFreeForceUnits = 110;     // ...above this many units
    static constexpr float kForcePoints = 2;          // points / 100 per unit above
    static constexpr float kMassPoints = 0.25f;       // points / 100 per unit of the part's mass

    Ref<Joint> partJoint;  // the joint on the part's object, of any kind; none for the main body
    Ref<Rigidbody> rigidbody;
    std::vector<Ref<SpriteRenderer>> listSprite;  // the direct children's sprites
    Ref<AudioSource> hitAudio;
    Ref<AudioSource> crashAudio;
    bool corePart = false;        // hangs straight from a body without a joint of its own
    float minDamageToSound = 70;  // relative contact speed above which the knock plays

    Vehicle* vehicle() const { return vehicle_.get(); }

    void setVehiclePart(float breakForce, float breakTorque, Vehicle* v);
    // The first child's audio source becomes the knock, the second's the crash.
    void setAudioComponent(GameObject* audioObject);
    void ChangePitch(float pitch);

    // The points a joint broken by `force` scores on a part of `mass`.
    static int32_t BreakPoints(float force, float mass);
    // Every point a vehicle part scores goes through here.
    static void AddScore(int64_t amount, SCORE_TYPE type);

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnJointBreak(float breakForce) override;

  private:
    Ref<Vehicle> vehicle_;
};

}  // namespace crashlab
