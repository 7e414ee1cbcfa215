#pragma once
// A fan: its hinge motor turns the blades; the editor's slider sets how fast.
#include "levels/PropInterfaces.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Joint.h"

namespace crashlab {

class Fan : public Behaviour, public IChangeableSpeedProp {
  public:
    float speedMultipli = 3;
    Ref<HingeJoint> joint;

    // The motor's target becomes -100 degrees per second per unit of speed; force and free spin
    // stay as the template has them.
    void SetSpeed(float speed) override;
    float GetSpeed() const override { return speedMultipli; }
};

}  // namespace crashlab
