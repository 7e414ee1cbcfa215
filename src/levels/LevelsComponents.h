#pragma once
// Registers the components of the levels layer that content may name.
#include "platform/ComponentRegistry.h"

namespace crashlab {

void RegisterLevelsComponents(ComponentRegistry& registry);

}  // namespace crashlab
