#include "ragdoll/RagdollComponents.h"

#include "ragdoll/BloodSpatterSurface.h"
#include "ragdoll/BloodSplat.h"
#include "ragdoll/GameParticlesManager.h"

namespace crashlab {

void RegisterRagdollComponents(ComponentRegistry& registry) {
    registry.Register<GameParticlesManager>("GameParticlesManager")
        .Field("bloodParticlePrefab", &GameParticlesManager::bloodParticlePrefab)
        .Field("dustParticlePrefab", &GameParticlesManager::dustParticlePrefab)
        .Field("gearParticlePrefab", &GameParticlesManager::gearParticlePrefab)
        .Field("meteorParticle", &GameParticlesManager::meteorParticle)
        .Field("explodeParticle", &GameParticlesManager::explodeParticle)
        .Field("explodePumpkinParticle", &GameParticlesManager::explodePumpkinParticle)
        .Field("exploSmallParticle", &GameParticlesManager::exploSmallParticle)
        .Field("exploStarParticle", &GameParticlesManager::exploStarParticle)
        .Field("lightingParticle", &GameParticlesManager::lightingParticle)
        .Action("ResetParticles", &GameParticlesManager::ResetParticles);
    registry.Register<BloodSpatterSurface>("BloodSpatterSurface")
        .Field("spatter", &BloodSpatterSurface::spatter)
        .Field("bloodLayer", &BloodSpatterSurface::bloodLayer)
        .Field("spatterSpacing", &BloodSpatterSurface::spatterSpacing)
        .Field("splatterSize", &BloodSpatterSurface::splatterSize);
    registry.Register<BloodSplat>("BloodSplat").Field("radius", &BloodSplat::radius);
}

}  // namespace crashlab
