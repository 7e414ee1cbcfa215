#pragma once
// The base of every vehicle: what the run and the doll ask of one. The engine, the wheels and
// the breakable parts build on it.
#include <cstdint>
#include <string>

#include "progression/InstantiateObject.h"

namespace crashlab {

class Doll;

class Vehicle : public InstantiateObject {
  public:
    std::string prefix;       // the doll's pose row for this vehicle ("Car", "Skate", ...)
    float holdMultiple = 1;   // scales the doll's grip joints' break force
    int32_t totalBreaks = 0;  // vehicle parts broken off in this run

    // Starts the engine with the launch power in [0, 1]; `doll` is the rider.
    virtual void startEngine(float amount, Doll* doll);
    // Asked for every frame once the doll lets go; the engine ignores it in its first second.
    virtual void stopEngine();
};

}  // namespace crashlab
