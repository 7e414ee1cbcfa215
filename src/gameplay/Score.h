#pragma once
// The points of one run, in total and by source. Only a run in play scores: points offered before
// launch, after the end, during a pause or while the revival offer freezes time are dropped. Every
// accepted increment, even one of 0, is announced with the new total.
#include <cstdint>

#include "platform/core/Event.h"
#include "ragdoll/ScoreType.h"

namespace crashlab {

class Score {
  public:
    int64_t totalScore = 0;
    int64_t damageScore = 0;
    int64_t airScore = 0;
    int64_t flipScore = 0;
    int64_t boneBreakScore = 0;
    int64_t vehicleScore = 0;
    int64_t dismemberScore = 0;

    // (increment, new total)
    Event<int64_t, int64_t> OnScoreChange;

    // Ignored unless the scene's game controller is simulating. A type outside SCORE_TYPE still
    // counts towards the total, so the total then exceeds the sum of the subtotals.
    void addScore(int64_t amount, SCORE_TYPE type);

    // Back to zero for a new set-up; always announced, so displays clear even when already 0.
    void reset();
};

}  // namespace crashlab
