#pragma once
// The sources of a run's points; the values are part of the recorded data and must not move.
#include <cstdint>

namespace crashlab {

enum class SCORE_TYPE : int32_t {
    DAMAGE = 0,     // a doll part hit harder than the doll's minimum damage
    AIR = 1,        // time in the air, per half second
    FLIP = 2,       // a full turn of the hip
    BONEBREAK = 3,  // a hit that breaks a bone
    VEHICLE = 4,    // a vehicle joint that breaks
    DISMEMBER = 5,  // a limb torn off
};

}  // namespace crashlab
