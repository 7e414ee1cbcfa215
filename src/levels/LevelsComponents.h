#pragma once
// Registers the components of the levels layer that content may name.
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterLevelsComponents(ComponentRegistry& registry);

}  // namespace crashlab
