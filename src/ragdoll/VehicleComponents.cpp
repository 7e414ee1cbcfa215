/*
 * Binds the vehicle-side types, from the vehicle and its parts to the speed pad, kits and the
 * spawner, to the names content uses. Fields are values content may set, and actions are methods
 * it may call. State that the code fills in while running, such as a vehicle's parts, wheels and
 * run time, is left unbound, so content cannot set it by name.
 */
#include "ragdoll/VehicleComponents.h"

#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/TweenTransform.h"
#include "progression/InstantiateObject.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Kit.h"
#include "ragdoll/SetCenterOfMass.h"
#include "ragdoll/SpeedBost.h"
#include "ragdoll/Vehicle.h"
#include "ragdoll/VehicleDollSpawnApi.h"
#include "ragdoll/VehicleFreeRotateZ.h"
#include "ragdoll/VehiclePart.h"
#include "ragdoll/VehicleWheel.h"

namespace crashlab {

void RegisterVehicleComponents(ComponentRegistry& registry) {
    // Both ways to stop are offered: stopEngine is ignored in the engine's first second,
    // ForceStopEngine is not. stopEngine is virtual, so the bound pointer also reaches a special
    // vehicle's override.
    AddInstantiateObjectFields(registry.Register<Vehicle>("Vehicle"))
        .Field("engineAudio", &Vehicle::engineAudio)
        .Field("breakForce", &Vehicle::breakForce)
        .Field("breakTorque", &Vehicle::breakTorque)
        .Field("targetVelocity", &Vehicle::targetVelocity)
        .Field("prefix", &Vehicle::prefix)
        .Field("holdMultiple", &Vehicle::holdMultiple)
        .Field("vehicleEngine", &Vehicle::vehicleEngine)
        .Field("vehicleAudioPrefab", &Vehicle::vehicleAudioPrefab)
        .Field("allowSound", &Vehicle::allowSound)
        .Field("maxPitch", &Vehicle::maxPitch)
        .Field("onStopEngine", &Vehicle::onStopEngine)
        .Action("stopEngine", &Vehicle::stopEngine)
        .Action("ForceStopEngine", &Vehicle::ForceStopEngine);
    registry.Register<VehiclePart>("VehiclePart")
        .Field("minDamageToSound", &VehiclePart::minDamageToSound);
    // The field is a member of the VehiclePart base, but it is listed again because the wheel is
    // registered under a name of its own.
    registry.Register<VehicleWheel>("VehicleWheel")
        .Field("minDamageToSound", &VehiclePart::minDamageToSound);
    registry.Register<VehicleFreeRotateZ>("VehicleFreeRotateZ")
        .Field("_rigidbody", &VehicleFreeRotateZ::_rigidbody)
        .Action("FreezeZ", &VehicleFreeRotateZ::FreezeZ)
        .Action("UnFreezeZ", &VehicleFreeRotateZ::UnFreezeZ);
    // The behaviour already follows its marker in Start and on every Update; the action applies a
    // moved marker at once.
    registry.Register<SetCenterOfMass>("SetCenterOfMass")
        .Field("centerOfMass", &SetCenterOfMass::centerOfMass)
        .Action("UpdateCenterOfMass", &SetCenterOfMass::UpdateCenterOfMass);
    // The waypoint index is not bound and starts at 0, so the first leg heads for the second
    // waypoint. Each LoopMove call moves on by one, whether it comes from content or from the
    // tween finishing.
    registry.Register<SpeedBost>("SpeedBost")
        .Field("_force", &SpeedBost::_force)
        .Field("transforms", &SpeedBost::transforms)
        .Field("_TransMove", &SpeedBost::_TransMove)
        .Action("LoopMove", &SpeedBost::LoopMove);
    // The body and the joint are not bound: the kit finds its own body when it wakes and makes the
    // joint at the launch. Detach does no harm before then, as it just clears an empty reference.
    AddInstantiateObjectFields(registry.Register<Kit>("Kit"))
        .Field("useCount", &Kit::useCount)
        .Field("partToAttach", &Kit::partToAttach)
        .Field("localAttachPosition", &Kit::localAttachPosition)
        .Action("Detach", &Kit::Detach);
    // This type offers values only, with no action for content to call.
    registry.Register<VehicleDollSpawnApi>("VehicleDollSpawnApi")
        .Field("_dollPrefab", &VehicleDollSpawnApi::_dollPrefab)
        .Field("_vehiclePrefab", &VehicleDollSpawnApi::_vehiclePrefab)
        .Field("_spawnPoint", &VehicleDollSpawnApi::_spawnPoint)
        .Field("_spawnParent", &VehicleDollSpawnApi::_spawnParent)
        .Field("_poseIndex", &VehicleDollSpawnApi::_poseIndex)
        .Field("_startVehicleImmediately", &VehicleDollSpawnApi::_startVehicleImmediately)
        .Field("_vehicleStartAmount", &VehicleDollSpawnApi::_vehicleStartAmount)
        .Field("_startVelocityRatio", &VehicleDollSpawnApi::_startVelocityRatio)
        .Field("_passPointA", &VehicleDollSpawnApi::_passPointA)
        .Field("_useGameFlowData", &VehicleDollSpawnApi::_useGameFlowData)
        .Field("_defaultDollId", &VehicleDollSpawnApi::_defaultDollId)
        .Field("_defaultVehicleId", &VehicleDollSpawnApi::_defaultVehicleId)
        .Field("slowTimeScale", &VehicleDollSpawnApi::slowTimeScale);
}

}  // namespace crashlab
