#include "levels/LevelsComponents.h"

#include "levels/Ground.h"
#include "levels/GroundDetector.h"
#include "levels/Level.h"
#include "levels/RandomHexagon.h"

namespace crashlab {

void RegisterLevelsComponents(ComponentRegistry& registry) {
    registry.Register<Ground>("Ground")
        .Field("isUpdateColor", &Ground::isUpdateColor)
        .Field("minForceToParticle", &Ground::minForceToParticle)
        .Action("UpdateColorGround", &Ground::UpdateColorGround);
    registry.Register<GroundDetector>("GroundDetector");
    AddCatalogueLevelFields(registry.Register<Level>("Level"))
        .Field("vehicleSpawn", &Level::vehicleSpawn)
        .Field("noVehicleSpawn", &Level::noVehicleSpawn)
        .Field("xBound", &Level::xBound)
        .Field("yBound", &Level::yBound);
    registry.Register<PropPlacer>("PropPlacer");
    registry.Register<RandomHexagon>("RandomHexagon").Field("isRotate", &RandomHexagon::isRotate);
}

}  // namespace crashlab
