#pragma once
// The run's controls as actions that level content can call: a trigger volume standing in a
// level cannot name the game controller, which the run scene makes, so it calls these on its own
// object instead ("onEject": [{"target": ".", "action": "Eject"}]).
#include "platform/core/Component.h"

namespace crashlab {

class GameControllerActions : public Behaviour {
  public:
    void Eject();   // the doll lets go of its vehicle
    void UseKit();  // the worn kit's use
};

}  // namespace crashlab
