#pragma once
// The impact-effects manager as the lower layers see it: the ground raises dust, explosives and
// meteors show blasts, coins show a star burst. The manager itself (GameParticlesManager) lives
// with the doll in the ragdoll layer, above the levels; this base carries the calls and the
// scene's registration so the levels reach it without depending on that layer.
//
// One per scene: the first one created is registered, a later one destroys its own object, and a
// destroyed one reads as absent. Callers check that it exists and is active before using it.
#include "platform/content/TemplateRef.h"
#include "platform/core/Math.h"
#include "platform/core/Singletons.h"
#include "platform/core/Transform.h"

namespace crashlab {

class ParticleService : public MonoSingleton<ParticleService> {
  public:
    // The registered manager, or null.
    static ParticleService* instance() { return Instance(); }

    // Spawns `effect` at `position` turned by the Euler angles `euler` (degrees) under `parent`
    // (the manager's object when null) and removes it after `aliveTime` seconds of game time.
    virtual void showParticle(const TemplateRef& effect, Vector3 position, Vector3 euler,
                              Transform* parent, float aliveTime) = 0;
    virtual void showBloodParticle(Vector3 position) = 0;
    virtual void showDustParticle(Vector3 position) = 0;
    virtual void showGearParticle(Vector3 position) = 0;
    virtual void showMeteorParticle(Vector3 position) = 0;
    virtual void showExplodeParticle(Vector3 position) = 0;
    virtual void showExplodePumpkinParticle(Vector3 position) = 0;
    virtual void showExplodeSmallParticle(Vector3 position) = 0;
    virtual void showExplodeStarParticle(Vector3 position) = 0;
    virtual void showLightningParticle(Vector3 position) = 0;
    // Removes every effect still alive and stops pending removals and bleedings.
    virtual void ResetParticles() = 0;
};

}  // namespace crashlab
