#pragma once
// A steam vent: lifts every body inside its trigger volume along the vent's up direction, the
// same for light and heavy bodies.
#include "levels/Prop.h"
#include "platform/core/Math.h"

namespace crashlab {

class Steam : public Prop {
  public:
    float windForce = 1;
    // The acceleration a body inside gets over `dt` seconds.
    Vector3 Push(float dt) const;
    void OnTriggerStay(Collider& other) override;
};

}  // namespace crashlab
