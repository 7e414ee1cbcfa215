#pragma once
// One seasonal mission: an amount of some run achievement to reach on one day of the season, and
// the experience it pays when collected. Its target, reward and text follow from its day and
// kind; its progress and collected mark live in the stored settings under
// "Halloween_<day>_<kind>_Progress" (float) and "..._Collected" (1 once collected).
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "progression/HalloweenMissionType.h"

namespace crashlab {

class HalloweenMission {
  public:
    int32_t day = 0;
    HalloweenMissionType type = HalloweenMissionType::Login;
    Event<> OnProgressChange;

    HalloweenMission() = default;
    HalloweenMission(int32_t d, HalloweenMissionType t) : day(d), type(t) {}

    // The target and the experience paid, by kind, growing with the day.
    int32_t Amount() const;
    int32_t Exp() const;
    // The kind's sentence with a "{0}" where the count goes: "Do {0} flips".
    std::string Description() const;
    // "Halloween_2_DoFlip".
    std::string KeyStem() const;

    float Progress() const;
    void Progress(float value);  // raises OnProgressChange
    bool IsCompleted() const { return Progress() >= static_cast<float>(Amount()); }
    bool IsCollected() const;
    void IsCollected(bool value);

    // "(110 EXP) Complete (3/5) dismounts": the count shown is the progress truncated and held
    // within 0..Amount.
    std::string ToString() const;
};

}  // namespace crashlab
