#pragma once
// Registers the components of the ragdoll layer that content may name.
#include "platform/ComponentRegistry.h"

namespace crashlab {

void RegisterRagdollComponents(ComponentRegistry& registry);

}  // namespace crashlab
