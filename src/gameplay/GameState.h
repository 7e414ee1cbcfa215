#pragma once
// The state of play of the gameplay scene, held and announced by the GameController.
#include <cstdint>

namespace crashlab {

enum class GAMESTATE : int32_t {
    JUST_LOADED = 0,
    PREGAME_READY = 1,
    PREGAME_PROPS = 2,
    SIMULATING = 3,
    POSTGAME = 4,
    PAUSE = 5,
};

}  // namespace crashlab
