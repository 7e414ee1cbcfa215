#pragma once
// The game-time manager as the lower layers see it. Doll parts slow time when a core bone breaks,
// blades when they stick, and dolls and vehicles follow the playback speed with their sounds'
// pitch; the manager itself (GameTimeManager) lives with the game controller in the gameplay
// layer, above them. This base carries the part they call and the scene's registration, so they
// reach the manager without depending on the layer that runs it.
//
// One per scene: the first one created is registered, a later one destroys its own object, and a
// destroyed one reads as absent.
#include "platform/core/Event.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class GameTimeService : public MonoSingleton<GameTimeService> {
  public:
    // The registered manager, or null.
    static GameTimeService* instance() { return Instance(); }

    virtual void normalTime() = 0;
    // Slows time for `time` seconds of game time; a new call restarts the effect.
    virtual void slowTime(float time) = 0;
    virtual void StopTime() = 0;

    // The playback speed that sound pitch should follow.
    Event<float> OnGameTimeChange;
};

}  // namespace crashlab
