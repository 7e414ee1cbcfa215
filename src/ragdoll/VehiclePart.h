#pragma once
// One breakable body of a vehicle. The doll's near-vehicle test looks for it.
#include "levels/GroundDetector.h"

namespace crashlab {

class VehiclePart : public GroundDetector {};

}  // namespace crashlab
