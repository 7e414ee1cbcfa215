#pragma once
// A boxing glove on a spring: the first doll part that touches it is punched away from the box,
// once per run, while the glove shoots out.
#include "levels/Prop.h"
#include "levels/PropInterfaces.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class Rigidbody;
class TweenPosition;

class Boxing : public Prop, public IResetWithLevel {
  public:
    bool canActive = true;
    float punchForce = 300;
    Ref<TweenPosition> glove;
    Ref<Rigidbody> savedRB;

    void Punch();
    void ResetBoxing();
    LevelResetStep ResetStep() const override { return LevelResetStep::ResetBoxing; }
    void ResetWithLevel() override { ResetBoxing(); }
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace crashlab
