#pragma once
// The look a level's content gives it: its own sky gradient. The backdrop (hills, clouds and the
// like) and the ground are ordinary pictures of the level; the sky is drawn by the scene's
// SkyBackground, which asks the level's look for its colours whenever the player's sky choice is
// "the level's own".
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace crashlab {

class LevelLook : public Behaviour {
  public:
    // The day sky, which a level without a look of its own shows.
    Color skyTop = Color::FromRGBA8(0x8F, 0xD3, 0xFF);
    Color skyBot = Color::FromRGBA8(0xE8, 0xF6, 0xFF);

    // Repaints every sky of the scene, so a level made after the sky shows at once.
    void Start() override;
};

}  // namespace crashlab
