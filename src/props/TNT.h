#pragma once
// A TNT crate standing in a level: a ghost (kinematic trigger) until the launch, a solid crate in
// the run (its Explosive sets it off), back in place and whole for the next run.
#include "levels/IStaticObject.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class Collider;
class Rigidbody;

class TNT : public Behaviour, public IStaticObject {
  public:
    Ref<Rigidbody> rigid;
    Ref<Collider> col;
    Vector3 basePosition{};
    float baseRotation = 0;

    void Awake() override;
    void StopSimulate() override;
    void StartSimulate() override;
    void SavePosition() override;
    void ResetObject() override;
};

}  // namespace crashlab
