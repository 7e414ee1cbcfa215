#pragma once
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

// Registers the editor object with its content fields.
void RegisterEditorPlayComponents(ComponentRegistry& registry);

}  // namespace crashlab
