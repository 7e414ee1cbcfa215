#pragma once
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace crashlab {

// Registers every prop and explosive kit component with its content fields.
void RegisterPropsComponents(ComponentRegistry& registry);

}  // namespace crashlab
