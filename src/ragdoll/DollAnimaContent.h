#pragma once
// Registers the doll's pose player for content (called by RegisterRagdollComponents).
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterDollAnima(ComponentRegistry& registry);

}  // namespace crashlab
