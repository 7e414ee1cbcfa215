#pragma once
// The physics scene behind the main menu: a doll rides a vehicle in from the left and, as the
// vehicle's front passes the mark, time all but stops, holding the ride in mid-motion behind the
// menu; after a while there the pair goes and the next ride comes in. The pair is spawned through
// the doll-with-vehicle spawner.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ragdoll/VehicleDollSpawnApi.h"

namespace crashlab {

class Transform;

class MenuBackdrop : public Behaviour {
  public:
    Ref<VehicleDollSpawnApi> spawner;
    int32_t dollId = 0;
    int32_t vehicleId = 8;  // the family car: steady, and long enough to read at a glance
    SpawnedVehicleDoll rider;

    void Start() override;

  private:
    Routine Ride();
};

// Builds the backdrop (content "menu/backdrop": ground, hills, the mark and the spawn point)
// with its spawner; null, logged, when the content is missing.
MenuBackdrop* BuildMenuBackdrop(Transform* parent = nullptr);

}  // namespace crashlab
