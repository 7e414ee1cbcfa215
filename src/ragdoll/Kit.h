#pragma once
// The base of every kit: an item fixed to the doll before the launch that acts during the run
// (a rocket pack, a bomb, a pinwheel ...).
#include <cstdint>

#include "progression/InstantiateObject.h"

namespace crashlab {

class Doll;

class Kit : public InstantiateObject {
  public:
    // Fixes the kit to the doll of a new set-up.
    virtual void Attach(Doll* doll);
    // The run was launched.
    virtual void StartSimulate(Doll* doll);
    // The player pressed the kit button; returns the uses left.
    virtual int32_t useKit();
};

}  // namespace crashlab
