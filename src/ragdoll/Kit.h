#pragma once
// An object the doll carries into the run, fixed to one of its parts (a helmet, a backpack, a
// bomb, a rocket). Before the launch it hangs on the doll's posed part; at the launch it leaves
// the doll's hierarchy, is fixed to that part's body with a joint and becomes a body of its own.
// The kinds with an action (bomb, missile, pinwheel) override useKit.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/InstantiateObject.h"

namespace crashlab {

class Doll;
class FixedJoint;
class Rigidbody;

class Kit : public InstantiateObject {
  public:
    int32_t useCount = 0;           // uses left of the kit's action
    std::string partToAttach;       // the doll part it is fixed to ("Head", "Chest", ...)
    Vector3 localAttachPosition{};  // its place on that part before the launch
    Ref<Rigidbody> rigidbody;       // taken when the kit is created

    // Puts the kit on the doll of a new set-up.
    virtual void Attach(Doll* doll);
    // The run was launched: the kit holds on to its part by a joint from now on.
    virtual void StartSimulate(Doll* doll);
    // The player pressed the kit button; returns the uses left. A plain kit has no action.
    virtual int32_t useKit();
    // Lets go of the part.
    void Detach();

    FixedJoint* joint() const { return joint_.get(); }

    void Awake() override;

  private:
    Ref<FixedJoint> joint_;
};

}  // namespace crashlab
