#pragma once
// The online bonus: a coin gift that becomes ready `rewardDuration` real seconds after the
// application started or after the previous gift was taken. It lives in memory only, so every
// start waits anew and draws a new amount (1000..4999 coins).
#include <cstdint>
#include <functional>

#include "platform/core/Random.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class OnlineBonusController : public GameSingleton<OnlineBonusController> {
  public:
    static constexpr int32_t kMinReward = 1000;
    static constexpr int32_t kMaxRewardExclusive = 5000;

    float lastTimeGetReward = 0;  // real seconds since the application started
    float rewardDuration = 300;
    int32_t nextReward = 1000;

    // The real-time clock and the random stream; tests set their own before the object wakes.
    std::function<float()> now;
    RandomStream* random = nullptr;  // the engine's stream when null

    bool canGetReward() const;
    // Seconds until the gift is ready, within 0..rewardDuration.
    float GetTimeLeft() const;
    // The gift was taken: the wait starts again and a new amount is drawn.
    void CreateNewReward();

  protected:
    void LoadOnceTime() override;

  private:
    float Now() const;
};

}  // namespace crashlab
