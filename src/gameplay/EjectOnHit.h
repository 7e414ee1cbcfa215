#pragma once
// A one-shot trigger volume of the demonstration scenes: the first collider to enter runs the
// configured actions (typically the doll's eject); later entries do nothing.
#include "platform/content/ActionList.h"
#include "platform/core/Component.h"

namespace crashlab {

class EjectOnHit : public Behaviour {
  public:
    bool slowing = false;  // set by the first entry
    ActionList onEject;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace crashlab
