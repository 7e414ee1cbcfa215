#pragma once
// One entry of the catalogue's achievement pool, as the catalogue sees it: the id it dispatches by
// and the three operations it dispatches. The stepped achievements (stored amount, step targets,
// coin rewards) implement these.
#include <cstdint>

namespace crashlab {

class GameAchievement {
  public:
    explicit GameAchievement(int32_t id) : achieID(id) {}
    virtual ~GameAchievement() = default;

    int32_t achieID = 0;

    // Adds to the accumulated amount.
    virtual void UpdateAchievement(int64_t amount) = 0;
    // Pays the current step's reward and moves to the next step.
    virtual void TakeReward() = 0;
    // Whether the accumulated amount has reached the current step's target.
    virtual bool CanReward() const = 0;
};

}  // namespace crashlab
