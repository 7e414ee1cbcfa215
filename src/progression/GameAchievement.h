#pragma once
// A stepped achievement: an accumulated amount that is never reset, and a step counting the
// rewards collected. Each step's target and coin reward grow with the step, so collecting moves
// the goal on while the amount already gathered still counts towards it.
//
// Stored under its key stem: stem + "_CurrentAmount" (a decimal int64 as text) and
// stem + "_Step" (int32).
#include <cstdint>
#include <string>

namespace crashlab {

class GameAchievement {
  public:
    // The text key of each achievement id; "" outside the table.
    static const char* TextKey(int32_t achieID);

    explicit GameAchievement(int32_t id) : achieID(id) {}
    // Takes the achievement as the content gives it. It writes nothing: the stored amount and
    // step are the player's and survive every start of the game.
    GameAchievement(int32_t id, int32_t achieAmount, int32_t achieReward, std::string achiePref)
        : achieID(id),
          baseAmount(achieAmount),
          baseReward(achieReward),
          prepKey(std::move(achiePref)) {}
    virtual ~GameAchievement() = default;

    int32_t achieID = 0;
    int32_t baseAmount = 0;  // target of the first step
    int32_t baseReward = 0;  // coins of the first step
    std::string prepKey;     // stem of the two stored keys

    // The stored amount; text that does not read as a number reads as 0 (and is logged).
    int64_t CurrentPlayingAmount() const;
    void CurrentPlayingAmount(int64_t value);
    int32_t Step() const;
    void Step(int32_t value);

    // Target of the current step s: baseAmount x (s + 1) x 1.2^s, in single precision, truncated.
    int64_t GetAmount() const;
    // Reward of the current step s: baseReward x 1.3^s, in single precision, truncated.
    int64_t GetReward() const;

    // Adds to the accumulated amount (saturating).
    virtual void UpdateAchievement(int64_t amount);
    // Pays the current step's reward into the coins and moves to the next step.
    virtual void TakeReward();
    // Whether the accumulated amount has reached the current step's target.
    virtual bool CanReward() const;

    // The selected text pack's text for the id ("Test Description" for an unknown id), and that
    // text with the current target as {0}.
    std::string Description() const;
    std::string DetailDescription() const;

    std::string AmountKey() const { return prepKey + "_CurrentAmount"; }
    std::string StepKey() const { return prepKey + "_Step"; }
};

}  // namespace crashlab
