#pragma once
// Paints the BackgroundGradient on its object with the player's chosen sky, and again whenever
// the choice changes. When the choice is "the level's own" (or the catalogue offers no samples)
// and the scene holds a level with a LevelLook, the level's sky is shown instead; without one
// the sample's own colours are.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace crashlab {

class SkyBackground : public Behaviour {
  public:
    void Apply();

    void Start() override;
    void OnDestroy() override;

  private:
    EventToken change_;
};

}  // namespace crashlab
