#pragma once
// Things that blow up: a crate, a bomb on a slot, a meteor, a stuck blade. The blast stops a doll
// it catches and throws it by the hip with the full force; every other body in reach gets a fifth
// of it. Then the explosive shakes the camera, sounds, shows its flash and is gone (deactivated).
// A meteor blows up on any touch; the others only on a hit harder than `triggerForce`.
#include <memory>
#include <string>
#include "platform/core/Math.h"

#include "platform/content/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/ServiceSlot.h"

namespace crashlab {

class AudioClip;
class AudioSource;
class Rigidbody;

// The run's shared explosion sound source (the game controller's), when one is registered.
ServiceSlot<AudioSource>& ExplodeAudioSlot();

class Explosive : public Behaviour {
  public:
    Ref<Rigidbody> rigidbody;
    float triggerForce = 10;
    float blowForce = 400;
    float blowRadius = 8;
    float shakeDuration = 0.4f;
    Ref<AudioSource> explodeAudio;
    std::string explosionClip = "Explosion";
    ActionList onNormalTime;
    ActionList onSlowTime;
    bool blowUp = true;

    // Starts one more blow-up.
    void BlowUp();
    // The blow-up itself, for callers that start it on their own.
    Routine BlowUpRoutine();

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

  protected:
    virtual void Blast();
};

class Meteor : public Explosive {
  public:
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace crashlab
