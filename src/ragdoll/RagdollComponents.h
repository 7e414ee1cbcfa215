#pragma once
// Registers the components of the ragdoll layer that content may name.
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterRagdollComponents(ComponentRegistry& registry);
// The doll, its parts and their anti-tunnelling step (called by RegisterRagdollComponents).
void RegisterDollComponents(ComponentRegistry& registry);

}  // namespace crashlab
