#pragma once
// The bomb kit: the doll carries it; it goes off when the player uses it or when it hits the
// ground hard enough, and throws every body in reach away, farther ones harder.
#include <cstdint>
#include <string>
#include "platform/core/Math.h"

#include "platform/core/Object.h"
#include "ragdoll/Kit.h"

namespace crashlab {

class AudioSource;

class Bomb : public Kit {
  public:
    Bomb() { useCount = 1; }  // uses of the action (Kit::useCount)
    float triggerForce = 12;
    float blowForce = 60;
    float blowRadius = 10;
    float shakeDuration = 0.5f;
    Ref<AudioSource> explodeAudio;
    std::string explosionClip = "Explosion";

    int32_t useKit() override;
    void BlowUp();
    // Whether a ground hit of strength `impact` sets the bomb off.
    bool SetsOff(float impact) const;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace crashlab
