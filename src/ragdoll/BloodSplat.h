#pragma once
// A blood splat's trigger circle, which BloodSpatterSurface finds on the blood layer to grow a
// splat instead of stacking another. Made when the splat is created, from the content's radius
// (in the splat's own units, so it grows with the splat).
#include "platform/core/Component.h"

namespace crashlab {

class BloodSplat : public Behaviour {
  public:
    float radius = 0.5f;

    void Awake() override;
};

}  // namespace crashlab
