#pragma once
// Registers the vehicles, their parts and body shapers, the kits, the speed-up pad and the
// doll-with-vehicle spawner for content (called by RegisterRagdollComponents).
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterVehicleComponents(ComponentRegistry& registry);

}  // namespace crashlab
