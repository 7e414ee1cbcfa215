#pragma once
// Registers the vehicle and kit bases, so content can make plain vehicles and kits before their
// own behaviours exist.
#include "platform/content/ComponentRegistry.h"

namespace crashlab {

void RegisterItemBaseComponents(ComponentRegistry& registry);

}  // namespace crashlab
