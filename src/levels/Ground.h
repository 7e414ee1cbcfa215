#pragma once
// A floor surface of a level: takes the player's chosen ground colour and raises dust where a
// doll or vehicle part hits it hard.
#include "levels/ParticleService.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class Ground : public Behaviour {
  public:
    bool isUpdateColor = true;
    float minForceToParticle = 65;
    Ref<ParticleService> particleService;  // taken at the first frame

    // Sets the sprite renderer's colour to the chosen ground colour, when isUpdateColor is set,
    // the object has a sprite renderer and the stored player data exists.
    void UpdateColorGround();

    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

  private:
    // Dust at the first contact point when the hit of an ICanShowDust body reaches `threshold`.
    void DustIfHard(const Collision& collision, float threshold);

    EventToken colorChange_;
};

}  // namespace crashlab
