#pragma once
// What a run moved in the player's books, so that a headless run shows the economy at work: the
// stored coins before and after, the achievements whose amounts advanced, the dolls and vehicles
// whose unlock percentages changed, and the items that joined the owned list.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace crashlab {

struct RunAchievementChange {
    int32_t id = 0;
    std::string key;  // the achievement's text key ("completedismount")
    int64_t before = 0;
    int64_t after = 0;
};

struct RunUnlockChange {
    std::string item;  // "VEHICLE1"
    float before = 0;  // the stored percentages, as they are kept
    float after = 0;
};

struct RunEconomy {
    int32_t coinsBefore = 0;
    int32_t coinsAfter = 0;
    std::vector<RunAchievementChange> achievements;
    std::vector<RunUnlockChange> unlockProgress;
    std::vector<std::string> itemsUnlocked;
};

// The books as they stand; Compare gives what changed since.
class RunEconomySnapshot {
  public:
    static RunEconomySnapshot Take();
    RunEconomy Compare(const RunEconomySnapshot& later) const;

  private:
    int32_t coins_ = 0;
    std::vector<std::pair<int32_t, int64_t>> achievements_;  // pool order
    std::vector<std::pair<std::string, float>> percents_;    // dolls, then vehicles
    std::vector<std::string> owned_;
};

}  // namespace crashlab
