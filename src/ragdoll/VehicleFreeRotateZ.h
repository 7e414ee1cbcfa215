#pragma once
// Holds a vehicle body's angle (a bucket, a counterweight) until content lets it turn again.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class Rigidbody;

class VehicleFreeRotateZ : public Behaviour {
  public:
    Ref<Rigidbody> _rigidbody;

    // Locks depth and every rotation: the body keeps its angle.
    void FreezeZ();
    // Locks depth and the two in-plane rotations only: the body may turn in the picture plane.
    void UnFreezeZ();

    void Awake() override;
    void Start() override;
};

}  // namespace crashlab
