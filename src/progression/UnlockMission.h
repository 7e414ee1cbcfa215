#pragma once
// A level's special mission: a run that scores more than `amount` (with a vehicle, for some
// missions) unlocks an item. The unlock progress builds on it.
#include <cstdint>

namespace crashlab {

class UnlockMission {
  public:
    virtual ~UnlockMission() = default;
    int64_t amount = 0;
    bool doneFromStart = false;  // the item was owned when the set-up began
    virtual bool hasItemUnlocked() const = 0;
    virtual void AddUnlock(int64_t scoreAmount, bool hasVehicle) = 0;
};

}  // namespace crashlab
