/*
 * Works out a seasonal mission's target, reward and text from its kind and day, and reads or
 * writes its progress and collected mark in the shared settings store. Apart from its event, an
 * object holds only the day and kind, so two objects with the same pair see the same progress.
 * Both stored values go under keys that KeyStem() builds from that pair. ToString() joins the
 * computed parts with the stored progress for display.
 */
#include "progression/HalloweenMission.h"

#include <algorithm>
#include <climits>

#include "platform/core/Numbers.h"
#include "platform/storage/Settings.h"

namespace crashlab {

// These strings become part of the stored keys through KeyStem(), so changing one would cut a
// mission off from progress saved under the old key. A value outside the enum gives an empty name.
std::string_view HalloweenMissionTypeName(HalloweenMissionType type) {
    switch (type) {
        case HalloweenMissionType::Login:
            return "Login";
        case HalloweenMissionType::DismountTime:
            return "DismountTime";
        case HalloweenMissionType::TotalScore:
            return "TotalScore";
        case HalloweenMissionType::BreakBone:
            return "BreakBone";
        case HalloweenMissionType::OnAir:
            return "OnAir";
        case HalloweenMissionType::DoFlip:
            return "DoFlip";
        case HalloweenMissionType::BreakVehiclePart:
            return "BreakVehiclePart";
    }
    return "";
}

namespace {

// a·day + b, held within int32 for any day.
int32_t Linear(int64_t a, int32_t day, int64_t b) {
    // The product is formed in 64 bits because `a` is an int64_t, so a huge day is clamped instead
    // of overflowing: 50000 · 50000 + 30000 = 2500030000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(a * day + b, INT32_MIN, INT32_MAX));
}

}  // namespace

// Days count from 0, so the constant term is the first day's target: BreakBone asks for 5 on day 0
// and 4 · 6 + 5 = 29 on day 6.
int32_t HalloweenMission::Amount() const {
    switch (type) {
        case HalloweenMissionType::Login:
            return 1;
        case HalloweenMissionType::DismountTime:
            return Linear(2, day, 5);
        case HalloweenMissionType::TotalScore:
            return Linear(50000, day, 30000);
        case HalloweenMissionType::BreakBone:
            return Linear(4, day, 5);
        case HalloweenMissionType::OnAir:
            return Linear(8, day, 10);
        case HalloweenMissionType::DoFlip:
            return Linear(4, day, 5);
        case HalloweenMissionType::BreakVehiclePart:
            return Linear(12, day, 10);
    }
    return 1;
}

int32_t HalloweenMission::Exp() const {
    switch (type) {
        case HalloweenMissionType::Login:
            return 100;
        case HalloweenMissionType::DismountTime:
            return Linear(10, day, 110);
        case HalloweenMissionType::TotalScore:
            return Linear(15, day, 110);
        case HalloweenMissionType::BreakBone:
            return Linear(20, day, 150);
        case HalloweenMissionType::OnAir:
            return Linear(10, day, 120);
        case HalloweenMissionType::DoFlip:
            return Linear(20, day, 130);
        case HalloweenMissionType::BreakVehiclePart:
            return Linear(10, day, 120);
    }
    // A value outside the enum pays nothing, although Amount() still gives it a target of 1.
    return 0;
}

std::string HalloweenMission::Description() const {
    switch (type) {
        case HalloweenMissionType::Login:
            return "Login {0}";
        case HalloweenMissionType::DismountTime:
            return "Complete {0} dismounts";
        case HalloweenMissionType::TotalScore:
            return "Score {0} totals";
        case HalloweenMissionType::BreakBone:
            return "Break {0} bone";
        case HalloweenMissionType::OnAir:
            return "On air {0} seconds";
        case HalloweenMissionType::DoFlip:
            return "Do {0} flips";
        case HalloweenMissionType::BreakVehiclePart:
            return "Break {0} vehicle parts";
    }
    return "{0}";
}

std::string HalloweenMission::KeyStem() const {
    return "Halloween_" + std::to_string(day) + "_" + std::string(HalloweenMissionTypeName(type));
}

float HalloweenMission::Progress() const {
    return SettingsStore::Shared().GetFloat(KeyStem() + "_Progress", 0);
}

void HalloweenMission::Progress(float value) {
    // The value is stored as given, with no cap at the target. Writing comes before the event so
    // that a handler calling Progress() reads the store after the write.
    SettingsStore::Shared().SetFloat(KeyStem() + "_Progress", value);
    OnProgressChange.Invoke();
}

bool HalloweenMission::IsCollected() const {
    // An absent mark reads as 0, and a stored number other than 1 also counts as not collected.
    return SettingsStore::Shared().GetInt(KeyStem() + "_Collected", 0) == 1;
}

void HalloweenMission::IsCollected(bool value) {
    SettingsStore::Shared().SetInt(KeyStem() + "_Collected", value ? 1 : 0);
}

std::string HalloweenMission::ToString() const {
    const int32_t amount = Amount();
    const float progress = Progress();
    // Truncated, NaN read as 0, held within 0..amount.
    const int64_t shown = std::clamp<int64_t>(SaturatingCast<int64_t>(progress), 0, amount);
    // Truncation shows 4.9 of 5 as 4, so the count does not reach the target before IsCompleted()
    // turns true.
    const std::string count = "(" + std::to_string(shown) + "/" + std::to_string(amount) + ")";
    std::string text = Description();
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, count);
    return "(" + std::to_string(Exp()) + " EXP) " + text;
}

}  // namespace crashlab
