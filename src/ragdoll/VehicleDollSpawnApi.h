#pragma once
// Puts a doll on a vehicle and starts them outside the run: the main menu's backdrop shows a doll
// riding a vehicle that slows to a near stop at a mark. Spawns from templates or by catalogue id;
// every failure is logged and leaves nothing behind.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class Doll;
class GameObject;
class Transform;
class Vehicle;

// A spawned doll and its vehicle; either may be none.
struct SpawnedVehicleDoll {
    Ref<Doll> Doll;
    Ref<Vehicle> Vehicle;
};

class VehicleDollSpawnApi : public Behaviour {
  public:
    static constexpr const char* kName = "VehicleDollSpawnApi";

    Ref<crashlab::Doll> _dollPrefab;        // a dormant doll to copy
    Ref<crashlab::Vehicle> _vehiclePrefab;  // a dormant vehicle to copy, or none
    Ref<Transform> _spawnPoint;             // where they appear; the spawner itself when none
    Ref<Transform> _spawnParent;  // what they go under; the game controller, else the spawner
    int32_t _poseIndex = 0;       // the pose without a vehicle
    bool _startVehicleImmediately = true;
    float _vehicleStartAmount = 1;  // launch power
    Vector3 _startVelocityRatio{};  // every body's velocity right after the start
    Ref<Transform> _passPointA;     // the vehicle's front passing it slows time, stops it
    bool _useGameFlowData = true;   // may spawn by catalogue id
    int32_t _defaultDollId = 0;
    int32_t _defaultVehicleId = -1;  // none
    float slowTimeScale = 0.01f;
    Ref<Transform> _vehiclePointB;   // the vehicle's front, found at spawn
    Ref<crashlab::Vehicle> vehicle;  // the last pair spawned
    Ref<crashlab::Doll> doll;

    bool TrySpawn(SpawnedVehicleDoll& spawned);
    bool TrySpawn(Vector3 position, SpawnedVehicleDoll& spawned);
    bool TrySpawn(crashlab::Doll* dollPrefab, crashlab::Vehicle* vehiclePrefab, int32_t poseIndex,
                  SpawnedVehicleDoll& spawned);
    bool TrySpawn(crashlab::Doll* dollPrefab, crashlab::Vehicle* vehiclePrefab, Vector3 position,
                  int32_t poseIndex, SpawnedVehicleDoll& spawned);
    bool TrySpawnById(SpawnedVehicleDoll& spawned);
    bool TrySpawnById(int32_t dollId, int32_t vehicleId, int32_t poseIndex,
                      SpawnedVehicleDoll& spawned);
    bool TrySpawnById(int32_t dollId, int32_t vehicleId, Vector3 position, int32_t poseIndex,
                      SpawnedVehicleDoll& spawned);
    void Despawn(const SpawnedVehicleDoll& spawned);

    void FixedUpdate() override;

  private:
    Vector3 SpawnPosition() const;
    Transform* SpawnParent();
    Routine DelayedStart(Ref<crashlab::Doll> d, Ref<crashlab::Vehicle> v);
};

}  // namespace crashlab
