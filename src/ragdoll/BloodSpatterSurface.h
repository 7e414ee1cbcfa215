#pragma once
// Sits on the blood particle effect and leaves a splat where its droplets hit a surface. A hit
// near an existing splat (one of the colliders on `bloodLayer` within `spatterSpacing`) grows
// that splat a little instead of stacking a new one on it, up to twice the splat template's
// size. Splats are made without a parent and stay for the rest of the scene, at most
// `kMaxSplats` of them: a new one beyond that removes the oldest, so set-up after set-up in one
// scene does not pile splats up without bound.
#include <cstdint>
#include <vector>

#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleCollision.h"

namespace crashlab {

class ParticleSystem;

class BloodSpatterSurface : public Behaviour, public ParticleCollisionListener {
  public:
    static constexpr int kMaxFound = 10;
    static constexpr float kGrowth = 0.1f;  // share of the template's scale added per hit
    static constexpr float kMaxGrowth = 2;  // a splat grows until it is this many times as wide
    static constexpr int kMaxSplats = 160;  // about three crashes' worth

    std::vector<ParticleCollisionEvent> collisionEvents;  // scratch list of the hits
    std::vector<TemplateRef> spatter;                     // splat templates
    int bloodLayer = 0;                                   // layer mask of the splats' colliders
    float spatterSpacing = 0.5f;
    Ref<ParticleSystem> _part;   // the effect it sits on
    Vector3 _baseSize{1, 1, 1};  // the local scale of the first splat template
    float splatterSize = 7;

    void Start() override;
    // Handles the first hit on each object per frame, as the effect reports them all.
    void OnParticleCollision(GameObject& other, Vector3 point) override;

  private:
    void Splat(Vector3 p);

    uint64_t handledFrame_ = 0;
    std::vector<Ref<GameObject>> handledThisFrame_;
};

}  // namespace crashlab
