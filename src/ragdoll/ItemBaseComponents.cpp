/*
 * Registers Vehicle, Kit and VehiclePart with few bindings: Vehicle adds two fields of its own,
 * Kit has just the shared InstantiateObject ones, VehiclePart none.
 */
#include "ragdoll/ItemBaseComponents.h"

#include "ragdoll/Kit.h"
#include "ragdoll/Vehicle.h"
#include "ragdoll/VehiclePart.h"

namespace crashlab {

void RegisterItemBaseComponents(ComponentRegistry& registry) {
    AddInstantiateObjectFields(registry.Register<Vehicle>("Vehicle"))
        .Field("prefix", &Vehicle::prefix)
        .Field("holdMultiple", &Vehicle::holdMultiple);
    AddInstantiateObjectFields(registry.Register<Kit>("Kit"));
    registry.Register<VehiclePart>("VehiclePart");
}

}  // namespace crashlab
