#pragma once
// The state of play and the scene's game controller, in the small form that game time and the
// other scene parts read today: the registration, the current state and its change event. The
// controller grows the run itself (set-up, launch, end of run, revival) on top of this.
#include <cstdint>

#include "platform/Event.h"
#include "platform/Singletons.h"

namespace crashlab {

enum class GAMESTATE : int32_t {
    JUST_LOADED = 0,
    PREGAME_READY = 1,
    PREGAME_PROPS = 2,
    SIMULATING = 3,
    POSTGAME = 4,
    PAUSE = 5,
};

// One per gameplay scene: the first one created is registered as `instance`, a later one destroys
// its own object, and a destroyed one reads as absent.
class GameController : public MonoSingleton<GameController> {
  public:
    static GameController* instance() { return Instance(); }

    GAMESTATE State() const { return _currentState; }

    // Raised after the state changed, and only when it really changed.
    Event<GAMESTATE> OnStateChange;

    // For tests of the parts that follow the state of play, until the run drives the state
    // itself: changes the state under the same rule as every transition of the controller.
    void SetStateForTests(GAMESTATE state) { SetState(state); }

  private:
    void SetState(GAMESTATE state) {
        if (state == _currentState) return;
        _currentState = state;
        OnStateChange(state);
    }

    GAMESTATE _currentState = GAMESTATE::JUST_LOADED;
};

}  // namespace crashlab
