#pragma once
// A one-shot trigger volume: the first collider to enter runs the configured actions (typically
// the doll's eject, through GameControllerActions); later entries do nothing until the level is
// reset for a new run, which re-arms it.
#include "levels/PropInterfaces.h"
#include "platform/content/ActionList.h"
#include "platform/core/Component.h"

namespace crashlab {

class EjectOnHit : public Behaviour, public IResetWithLevel {
  public:
    bool slowing = false;  // set by the first entry
    ActionList onEject;

    void OnTriggerEnter(Collider& other) override;

    LevelResetStep ResetStep() const override { return LevelResetStep::RearmTriggers; }
    void ResetWithLevel() override { slowing = false; }
};

}  // namespace crashlab
