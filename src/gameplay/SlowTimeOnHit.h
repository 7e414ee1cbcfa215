#pragma once
// A one-shot trigger volume: the first collider to enter runs the configured actions and plays a
// dramatic slow motion in real time (a tenth of normal speed for `slowSeconds`, then almost
// frozen for `freezeSeconds`), after which time runs normally again. Later entries do nothing
// until the level is reset for a new run, which also ends a slow motion still running.
#include "levels/PropInterfaces.h"
#include "platform/content/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace crashlab {

class SlowTimeOnHit : public Behaviour, public IResetWithLevel {
  public:
    bool slowing = false;
    ActionList onSlow;
    float slowSeconds = 0.6f;   // real seconds at a tenth of normal speed
    float freezeSeconds = 100;  // real seconds almost frozen

    void OnTriggerEnter(Collider& other) override;

    LevelResetStep ResetStep() const override { return LevelResetStep::RearmTriggers; }
    void ResetWithLevel() override;

  private:
    Routine SlowDown();
    bool running_ = false;
};

}  // namespace crashlab
