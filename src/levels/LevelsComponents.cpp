#include "levels/LevelsComponents.h"

#include "levels/Ground.h"
#include "levels/GroundDetector.h"

namespace crashlab {

void RegisterLevelsComponents(ComponentRegistry& registry) {
    registry.Register<Ground>("Ground")
        .Field("isUpdateColor", &Ground::isUpdateColor)
        .Field("minForceToParticle", &Ground::minForceToParticle)
        .Action("UpdateColorGround", &Ground::UpdateColorGround);
    registry.Register<GroundDetector>("GroundDetector");
}

}  // namespace crashlab
