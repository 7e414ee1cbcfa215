#pragma once
// Registers the progression components and enums that content may name. The program calls it at
// start-up (see ComponentRegistry.h for why registration is explicit).
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterProgressionComponents(ComponentRegistry& registry);

}  // namespace crashlab
