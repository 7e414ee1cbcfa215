#pragma once
// The level bonus in percent, as the results and the bonus gauge read it: the rounded value that
// multiplies the coins and the continuous one that fills the gauge. No level, no bonus.
#include "levels/Level.h"

namespace crashlab {

inline float LevelBonusPercentRound(const Level* level) {
    return level ? level->GetBonusPercentMultiplyRound() : 0;
}
inline float LevelBonusPercent(const Level* level) {
    return level ? level->GetBonusPercentMultiply() : 0;
}

}  // namespace crashlab
