#pragma once
// Short-lived visual effects at world positions: blood, dust, gears, explosions, a lightning
// strike. Each effect is an object template made under the manager (or a given parent) and
// destroyed after its lifetime in game time, so slow motion stretches effects with everything
// else. ResetParticles clears every effect still alive when a new set-up is built. The manager
// also plays the bleeding of a severed limb: a short effect every 0.04 s for 3 s at the
// bleeding point of the part the limb hung from.
//
// One per scene, registered as `instance` (see ParticleService). Callers check that it exists
// and is active before using it.
#include <vector>

#include "levels/ParticleService.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class GameObject;

class GameParticlesManager : public ParticleService {
  public:
    static constexpr float kBloodTime = 3;
    static constexpr float kDustTime = 2;
    static constexpr float kGearTime = 1;
    static constexpr float kMeteorTime = 1.5f;
    static constexpr float kExplodeTime = 5;
    static constexpr float kSmallEffectTime = 1;  // small and star explosions, lightning
    static constexpr float kLightningHeight = 30;
    static constexpr float kTearStep = 0.04f;
    static constexpr float kTearDuration = 3;
    static constexpr float kTearEffectTime = 1;

    TemplateRef bloodParticlePrefab;
    TemplateRef dustParticlePrefab;
    TemplateRef gearParticlePrefab;
    TemplateRef meteorParticle;
    TemplateRef explodeParticle;
    TemplateRef explodePumpkinParticle;
    TemplateRef exploSmallParticle;
    TemplateRef exploStarParticle;
    TemplateRef lightingParticle;
    std::vector<Ref<GameObject>> instantiatedPaticles;  // effects alive now, oldest first

    // The registered manager, or null (also when the registered particle service is another
    // kind).
    static GameParticlesManager* instance();

    void showParticle(const TemplateRef& effect, Vector3 position, Vector3 euler, Transform* parent,
                      float aliveTime) override;
    void showBloodParticle(Vector3 position) override;
    void showDustParticle(Vector3 position) override;
    void showGearParticle(Vector3 position) override;
    void showMeteorParticle(Vector3 position) override;
    void showExplodeParticle(Vector3 position) override;
    void showExplodePumpkinParticle(Vector3 position) override;
    void showExplodeSmallParticle(Vector3 position) override;
    void showExplodeStarParticle(Vector3 position) override;
    // 30 units above `position`: the strike comes down from the sky.
    void showLightningParticle(Vector3 position) override;

    // The bleeding of a limb severed from `part`, at the part's third child (its bleeding
    // point) with the part's rotation; the part's own position when it has no third child. It
    // ends early when the part is destroyed. Start it on this manager, or call showTearParticle.
    Routine coroShowTear(TemplateRef effect, Ref<Transform> part);
    void showTearParticle(const TemplateRef& effect, Transform* part);

    void ResetParticles() override;

  private:
    Routine ShowFor(TemplateRef effect, Vector3 position, Vector3 euler, Ref<Transform> parent,
                    float aliveTime);
    void Preset(const TemplateRef& effect, Vector3 position, float aliveTime);
};

}  // namespace crashlab
