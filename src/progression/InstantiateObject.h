#pragma once
// The base of every catalogue item (doll, vehicle, kit, prop, editor object): the data the shop,
// the unlock progress and the end-of-run coins read from an item's template.
#include <cstdint>
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace crashlab {

class InstantiateObject : public Behaviour {
  public:
    int32_t id = 0;  // within its kind; the "none" choice of a kind is -1
    int32_t price = 0;
    int32_t playTime = 0;      // runs that unlock a doll or vehicle by play; 0 = not by play
    std::string itemName;      // display name and name-lookup key
    float bonusCoinEarn = 1;   // extra end-of-run coin percentage
    bool isEventItem = false;  // only an event gives it: never bought, never tried
};

// Lists the base fields on a registered item type, so each kind's content names them the same way:
//   AddInstantiateObjectFields(registry.Register<Doll>("Doll")).Field("springForce", ...);
template <class X>
ComponentTypeBuilder<X> AddInstantiateObjectFields(ComponentTypeBuilder<X> builder) {
    return builder.Field("id", &InstantiateObject::id)
        .Field("price", &InstantiateObject::price)
        .Field("playTime", &InstantiateObject::playTime)
        .Field("itemName", &InstantiateObject::itemName)
        .Field("bonusCoinEarn", &InstantiateObject::bonusCoinEarn)
        .Field("isEventItem", &InstantiateObject::isEventItem);
}

}  // namespace crashlab
