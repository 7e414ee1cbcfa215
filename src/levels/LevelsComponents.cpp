/*
 * Binds component types to the names content uses for them, and ties member pointers to the field,
 * property and action names each type offers. The strings are what content is matched against, so
 * renaming a C++ member leaves content alone, while changing a string breaks content that uses it.
 */
#include "levels/LevelsComponents.h"

#include "levels/Ground.h"
#include "levels/GroundDetector.h"
#include "levels/GroundTint.h"
#include "levels/Level.h"
#include "levels/LevelBound.h"
#include "levels/LevelLook.h"
#include "levels/Prop.h"
#include "levels/RandomHexagon.h"
#include "levels/SkyBackground.h"

namespace crashlab {

void RegisterLevelsComponents(ComponentRegistry& registry) {
    registry.Register<Ground>("Ground")
        .Field("isUpdateColor", &Ground::isUpdateColor)
        .Field("minForceToParticle", &Ground::minForceToParticle)
        .Action("UpdateColorGround", &Ground::UpdateColorGround);
    // Registered by name alone: content can name this component, but no field or action of it is
    // offered here.
    registry.Register<GroundDetector>("GroundDetector");
    // The helper hands the registration back, so the level's own fields chain on after the shared
    // ones. unlockItem goes through a getter and setter pair, not straight to a member.
    AddCatalogueLevelFields(registry.Register<Level>("Level"))
        .Field("meanScore", &Level::meanScore)
        .Property("unlockItem", &Level::unlockItemText, &Level::SetUnlockItemText)
        .Field("noVehicleSpawn", &Level::noVehicleSpawn)
        .Field("vehicleSpawn", &Level::vehicleSpawn)
        .Field("xBound", &Level::xBound)
        .Field("yBound", &Level::yBound)
        .Field("mapViewCamPos", &Level::mapViewCamPos)
        .Field("mapViewCamSize", &Level::mapViewCamSize);
    registry.Register<LevelMission>("LevelMission")
        .Field("missionType", &LevelMission::missionType)
        .Field("amount", &LevelMission::amount)
        .Field("requireTime", &LevelMission::requireTime)
        .Field("unlockType", &LevelMission::unlockType)
        .Field("unlockSID", &LevelMission::unlockSID);
    registry.Register<PropPlacer>("PropPlacer");
    registry.Register<LevelBound>("LevelBound")
        .Field("point1", &LevelBound::point1)
        .Field("point2", &LevelBound::point2);
    // Prop declares no members of its own, so its fields come from the helper for its base.
    AddInstantiateObjectFields(registry.Register<Prop>("Prop"));
    registry.Register<RandomHexagon>("RandomHexagon")
        .Field("isRotate", &RandomHexagon::isRotate)
        .Field("pixelsPerUnit", &RandomHexagon::pixelsPerUnit);
    registry.Register<LevelLook>("LevelLook")
        .Field("skyTop", &LevelLook::skyTop)
        .Field("skyBot", &LevelLook::skyBot);
    // No colour fields here: Apply works the colours out from the player's choice and the level's
    // look each time it runs.
    registry.Register<SkyBackground>("SkyBackground").Action("Apply", &SkyBackground::Apply);
    registry.Register<GroundTint>("GroundTint")
        .Field("shade", &GroundTint::shade)
        .Action("Apply", &GroundTint::Apply);
}

}  // namespace crashlab
