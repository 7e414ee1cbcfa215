#pragma once
// The pinwheel kit: each use spins its fan and lifts the doll for a moment.
#include <cstdint>
#include "platform/core/Math.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ragdoll/Kit.h"

namespace crashlab {

class GameObject;

class PinWheel : public Kit {
  public:
    PinWheel() { useCount = 3; }  // uses of the action (Kit::useCount)
    Ref<GameObject> fan;          // shown while thrusting
    float launchDuration = 1;
    float launchForce = 400;

    int32_t useKit() override;

  private:
    Routine Thrust();
};

}  // namespace crashlab
