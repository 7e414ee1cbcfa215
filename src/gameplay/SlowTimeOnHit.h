#pragma once
// A one-shot trigger volume of the demonstration scenes: the first collider to enter runs the
// configured actions and plays a dramatic slow motion in real time (a tenth of normal speed for
// 0.6 s, then almost frozen for 100 s), after which time runs normally again. Later entries do
// nothing.
#include "platform/content/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace crashlab {

class SlowTimeOnHit : public Behaviour {
  public:
    bool slowing = false;
    ActionList onSlow;

    void OnTriggerEnter(Collider& other) override;

  private:
    Routine SlowDown();
};

}  // namespace crashlab
