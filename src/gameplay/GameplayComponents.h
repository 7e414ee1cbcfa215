#pragma once
// Registers the components of the gameplay layer that content may name.
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterGameplayComponents(ComponentRegistry& registry);

}  // namespace crashlab
