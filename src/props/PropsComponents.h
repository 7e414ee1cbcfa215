#pragma once
#include "platform/core/Math.h"
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

// Registers every prop and explosive kit component with its content fields.
void RegisterPropsComponents(ComponentRegistry& registry);

}  // namespace crashlab
