#pragma once
// One band of a level's ground picture that takes the player's chosen ground colour: the band's
// sprite becomes the chosen colour times `shade` (so the grass, the darker soil under it and the
// light edge on top keep their relation), or the colour the level's content drew it in when the
// choice is "the level's own" or the catalogue has no sample at the stored index.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace crashlab {

class GroundTint : public Behaviour {
  public:
    float shade = 1;  // applied to the red, green and blue of the chosen colour, kept within 0..1

    void Apply();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    Color own_;
    bool hasOwn_ = false;
    EventToken change_;
};

}  // namespace crashlab
