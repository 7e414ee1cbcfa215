#include "ragdoll/RagdollComponents.h"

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
}

}  // namespace crashlab
