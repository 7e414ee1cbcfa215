#pragma once
// The level bonus in percent, as the results and the bonus gauge read it: the rounded value that
// multiplies the coins and the continuous one that fills the gauge. The level model does not
// carry its lifetime-score bonus yet, so both read 0 until it does; this is the one place that
// will ask the level for them.
namespace crashlab {

class Level;

inline float LevelBonusPercentRound(const Level* /*level*/) { return 0; }
inline float LevelBonusPercent(const Level* /*level*/) { return 0; }

}  // namespace crashlab
