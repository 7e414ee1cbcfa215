/*
 * Times a repeating coin gift from a single start time, which waking and each call of
 * CreateNewReward() set to the current clock reading.
 */
#include "progression/OnlineBonusController.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace crashlab {

float OnlineBonusController::Now() const {
    return now ? now() : Time::realtimeSinceStartup();
}

void OnlineBonusController::LoadOnceTime() {
    CreateNewReward();
}

bool OnlineBonusController::canGetReward() const {
    return Now() - lastTimeGetReward >= rewardDuration;
}

float OnlineBonusController::GetTimeLeft() const {
    // After 100 of 300 seconds this gives 200; once the wait is over it stays at 0.
    return std::clamp(rewardDuration - (Now() - lastTimeGetReward), 0.0f, rewardDuration);
}

void OnlineBonusController::CreateNewReward() {
    lastTimeGetReward = Now();
    RandomStream& stream = random ? *random : Random::Global();
    nextReward = stream.Range(kMinReward, kMaxRewardExclusive);
}

}  // namespace crashlab
