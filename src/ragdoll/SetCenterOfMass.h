#pragma once
// Puts a body's centre of mass at a marker (low in a car, so it does not tip over so easily).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class Transform;

class SetCenterOfMass : public Behaviour {
  public:
    Ref<Transform> centerOfMass;  // a marker below the body; its local position is used

    void UpdateCenterOfMass();

    void Start() override;
    void Update() override;
};

}  // namespace crashlab
