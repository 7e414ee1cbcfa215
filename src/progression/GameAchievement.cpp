/*
 * Tracks the progress of one achievement, whose amount and step live in SettingsStore. The goal
 * and the reward are computed from the step on each call, so both grow as it rises.
 * UpdateAchievement adds progress, CanReward compares it with the goal, and TakeReward pays and
 * raises the step. TakeReward does not test the goal, so callers ask CanReward first, and it
 * leaves the amount as it is, so progress counts on towards the next goal.
 */
#include "progression/GameAchievement.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/storage/Settings.h"
#include "platform/text/Format.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "progression/StoredText.h"

namespace crashlab {
namespace {

constexpr const char* kTextKeys[] = {"completedismount",  "scorepoints", "breakbonetimes",
                                     "dismemberparts",    "onairfor",    "doflips",
                                     "breakvehicleparts", "earncoins",   "watchvideostime"};

// base^s as the single-precision power of the engine's maths: a double power cut to float.
float PowerF(float base, int32_t s) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(s)));
}

}  // namespace

const char* GameAchievement::TextKey(int32_t achieID) {
    if (achieID < 0 || achieID >= static_cast<int32_t>(std::size(kTextKeys))) return "";
    return kTextKeys[achieID];
}

int64_t GameAchievement::CurrentPlayingAmount() const {
    const std::string text = SettingsStore::Shared().GetString(AmountKey(), "0");
    if (auto value = ParseDecimal(text)) return *value;
    Log::Error("Achievement " + prepKey + ": stored amount \"" + text +
               "\" is not in a correct format");
    // Unreadable text counts as 0, so the next UpdateAchievement replaces it with a proper number.
    return 0;
}

void GameAchievement::CurrentPlayingAmount(int64_t value) {
    SettingsStore::Shared().SetString(AmountKey(), std::to_string(value));
}

int32_t GameAchievement::Step() const {
    return SettingsStore::Shared().GetInt(StepKey(), 0);
}

void GameAchievement::Step(int32_t value) {
    SettingsStore::Shared().SetInt(StepKey(), value);
}

int64_t GameAchievement::GetAmount() const {
    const int32_t s = std::max(Step(), 0);
    const float factor = PowerF(1.2f, s);
    // The factor added s + 1 times, as the single-precision sum gives it.
    float sum = 0;
    // A base amount of 100 gives about 100 at step 0, 240 at step 1 (2 * 1.2) and 432 at step 2 (3
    // * 1.44). The limit of 1000 keeps a huge stored step from stalling the loop.
    for (int32_t i = 0; i <= s && i < 1000; ++i) sum += factor;
    return SaturatingCast<int64_t>(static_cast<float>(baseAmount) * sum);
}

int64_t GameAchievement::GetReward() const {
    const int32_t s = std::max(Step(), 0);
    // A base reward of 100 gives about 130 at step 1 and 169 at step 2.
    return SaturatingCast<int64_t>(static_cast<float>(baseReward) * PowerF(1.3f, s));
}

void GameAchievement::UpdateAchievement(int64_t amount) {
    CurrentPlayingAmount(SatAdd(CurrentPlayingAmount(), amount));
}

bool GameAchievement::CanReward() const {
    return CurrentPlayingAmount() >= GetAmount();
}

void GameAchievement::TakeReward() {
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance()) data->AddCoin(GetReward());
    Step(SatAdd(Step(), int32_t{1}));
}

std::string GameAchievement::Description() const {
    const char* key = TextKey(achieID);
    // TextKey returns "" and not null for an id outside the table, so its first character can be
    // tested.
    if (!*key) return "Test Description";
    return GameFlowData::SelectedText(key);
}

std::string GameAchievement::DetailDescription() const {
    return Format(Description(), GetAmount());
}

}  // namespace crashlab
