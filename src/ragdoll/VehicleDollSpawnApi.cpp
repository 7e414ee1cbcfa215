#include "ragdoll/VehicleDollSpawnApi.h"

#include <string>

#include "levels/GroundDetector.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/text/Format.h"
#include "progression/GameFlowData.h"
#include "ragdoll/Doll.h"
#include "ragdoll/RunLink.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {
namespace {

constexpr float kBaseStep = 0.02f;  // the physics step that the slow time scale divides
constexpr float kStillVelocity = 1e-10f;

void SetBodies(GameObject* root, Vector3 velocity) {
    for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>(true)) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(Vector3::zero());
    }
}

}  // namespace

Vector3 VehicleDollSpawnApi::SpawnPosition() const {
    return _spawnPoint ? _spawnPoint->position() : transform().position();
}

Transform* VehicleDollSpawnApi::SpawnParent() {
    if (Transform* parent = _spawnParent.get()) return parent;
    if (RunLink* run = RunLink::current.get()) return run->RunTransform();
    return &transform();
}

bool VehicleDollSpawnApi::TrySpawn(SpawnedVehicleDoll& spawned) {
    return TrySpawn(_dollPrefab.get(), _vehiclePrefab.get(), SpawnPosition(), _poseIndex, spawned);
}

bool VehicleDollSpawnApi::TrySpawn(Vector3 position, SpawnedVehicleDoll& spawned) {
    return TrySpawn(_dollPrefab.get(), _vehiclePrefab.get(), position, _poseIndex, spawned);
}

bool VehicleDollSpawnApi::TrySpawn(crashlab::Doll* dollPrefab, crashlab::Vehicle* vehiclePrefab,
                                   int32_t poseIndex, SpawnedVehicleDoll& spawned) {
    return TrySpawn(dollPrefab, vehiclePrefab, SpawnPosition(), poseIndex, spawned);
}

bool VehicleDollSpawnApi::TrySpawn(crashlab::Doll* dollPrefab, crashlab::Vehicle* vehiclePrefab,
                                   Vector3 position, int32_t poseIndex,
                                   SpawnedVehicleDoll& spawned) {
    spawned = {};
    _vehiclePointB = nullptr;
    if (!dollPrefab) {
        Log::Error("VehicleDollSpawnApi thiếu doll prefab.");
        return false;
    }
    Transform* parent = SpawnParent();
    GameObject* dollObject =
        Instantiate(dollPrefab->gameObject(), position, Quaternion::identity());
    auto* newDoll = dollObject->GetComponent<crashlab::Doll>();
    dollObject->name = "Doll";
    GroundDetector::LinkTree(&dollObject->transform());
    dollObject->transform().SetPosition(position);
    if (newDoll->pushStart) newDoll->pushStart->SetActive(true);
    newDoll->loadPose("NoVehicle", poseIndex, false);
    if (!vehiclePrefab) {
        dollObject->transform().SetParent(parent, true);
        spawned = {newDoll, nullptr};
        doll = newDoll;
        vehicle = nullptr;
        return true;
    }

    if (newDoll->pushStart) newDoll->pushStart->SetActive(false);
    GameObject* vehicleObject =
        Instantiate(vehiclePrefab->gameObject(), position, Quaternion::identity());
    auto* newVehicle = vehicleObject->GetComponent<crashlab::Vehicle>();
    vehicleObject->name = "Vehicle";
    GroundDetector::LinkTree(&vehicleObject->transform());
    vehicleObject->transform().SetParent(parent, true);

    // The front: the descendant furthest right; the first of equals stays.
    Transform* front = nullptr;
    vehicleObject->Walk([&](GameObject& go) {
        if (&go == vehicleObject) return true;
        if (!front || go.transform().position().x > front->position().x) front = &go.transform();
        return true;
    });
    if (front)
        _vehiclePointB = front;
    else
        Log::Warning("VehicleDollSpawnApi không tìm thấy child nào trong vehicle để làm mốc B.");

    newDoll->loadPose(newVehicle->prefix, poseIndex, true);
    dollObject->transform().SetParent(parent, true);
    newDoll->ScreamOnce();
    if (_startVehicleImmediately) StartCoroutine(DelayedStart(newDoll, newVehicle));
    spawned = {newDoll, newVehicle};
    doll = newDoll;
    vehicle = newVehicle;
    return true;
}

Routine VehicleDollSpawnApi::DelayedStart(Ref<crashlab::Doll> d, Ref<crashlab::Vehicle> v) {
    co_await NextFrame();
    if (!d || !v) co_return;
    auto dynamic = [&v] {
        for (Rigidbody* body : v->GetComponentsInChildren<Rigidbody>(true))
            body->SetIsKinematic(false);
    };
    dynamic();
    d->StartSimulate(_vehicleStartAmount, v.get());
    if (!d || !v) co_return;
    dynamic();
    if (_startVelocityRatio.sqrMagnitude() < kStillVelocity) co_return;
    SetBodies(d->gameObject(), _startVelocityRatio);
    SetBodies(v->gameObject(), _startVelocityRatio);
}

bool VehicleDollSpawnApi::TrySpawnById(SpawnedVehicleDoll& spawned) {
    return TrySpawnById(_defaultDollId, _defaultVehicleId, SpawnPosition(), _poseIndex, spawned);
}

bool VehicleDollSpawnApi::TrySpawnById(int32_t dollId, int32_t vehicleId, int32_t poseIndex,
                                       SpawnedVehicleDoll& spawned) {
    return TrySpawnById(dollId, vehicleId, SpawnPosition(), poseIndex, spawned);
}

bool VehicleDollSpawnApi::TrySpawnById(int32_t dollId, int32_t vehicleId, Vector3 position,
                                       int32_t poseIndex, SpawnedVehicleDoll& spawned) {
    spawned = {};
    if (!_useGameFlowData) {
        Log::Error("VehicleDollSpawnApi đang tắt Use Game Flow Data nên không thể spawn bằng id.");
        return false;
    }
    const GameFlowData* flow = GameFlowData::Instance();
    if (!flow) {
        Log::Error("VehicleDollSpawnApi không tìm thấy GameFlowData.gInstance.");
        return false;
    }
    InstantiateObject* dollItem = flow->GetDollPrefab(dollId);
    auto* dollPrefab = dollItem ? dollItem->GetComponent<crashlab::Doll>() : nullptr;
    if (!dollPrefab) {
        Log::Error(Format("{0} không tìm thấy doll prefab id={1}.", kName, dollId));
        return false;
    }
    if (vehicleId < 0) return TrySpawn(dollPrefab, nullptr, position, poseIndex, spawned);
    InstantiateObject* vehicleItem = flow->GetVehiclePrefab(vehicleId);
    auto* vehiclePrefab = vehicleItem ? vehicleItem->GetComponent<crashlab::Vehicle>() : nullptr;
    if (!vehiclePrefab) {
        Log::Error(Format("{0} không tìm thấy vehicle prefab id={1}.", kName, vehicleId));
        return false;
    }
    return TrySpawn(dollPrefab, vehiclePrefab, position, poseIndex, spawned);
}

void VehicleDollSpawnApi::Despawn(const SpawnedVehicleDoll& spawned) {
    if (crashlab::Doll* d = spawned.Doll.get()) Destroy(d->gameObject());
    if (crashlab::Vehicle* v = spawned.Vehicle.get()) Destroy(v->gameObject());
}

void VehicleDollSpawnApi::FixedUpdate() {
    Transform* a = _passPointA.get();
    Transform* b = _vehiclePointB.get();
    if (!a || !b || b->position().x < a->position().x) return;
    Time::SetTimeScale(slowTimeScale);
    Time::SetFixedDeltaTime(slowTimeScale * kBaseStep);
    if (crashlab::Vehicle* v = vehicle.get()) v->ForceStopEngine();
}

}  // namespace crashlab
