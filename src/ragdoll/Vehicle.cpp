#include "ragdoll/Vehicle.h"

namespace crashlab {

// A vehicle without an engine of its own (a cart, a sledge) simply rolls.
void Vehicle::startEngine(float /*amount*/, Doll* /*doll*/) {}
void Vehicle::stopEngine() {}

}  // namespace crashlab
