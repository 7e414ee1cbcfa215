#pragma once
// The missile kit: when used it fires its trail and pushes the doll up for `launchDuration`,
// then lets go of the doll and blows up, throwing every body in reach away.
#include <cstdint>
#include "platform/core/Math.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ragdoll/Kit.h"

namespace crashlab {

class TrailRenderer;

class Missile : public Kit {
  public:
    Missile() { useCount = 1; }  // uses of the action (Kit::useCount)
    Ref<TrailRenderer> trailRenderer;
    float launchDuration = 1.2f;
    float launchForce = 900;
    float blowForce = 50;
    float blowRadius = 10;
    float shakeDuration = 0.6f;

    int32_t useKit() override;
    void BlowUp();

  private:
    Routine Launch();
    void LetGo();
};

}  // namespace crashlab
