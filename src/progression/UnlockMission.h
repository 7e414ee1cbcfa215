#pragma once
// A level's special mission: a qualifying run (more than `amount` points, with a vehicle for some
// missions) counts once; after `requireTime` of them the reward item (of any kind) is unlocked.
// The count is stored under "UnlockMission:" + kind name + ":" + id, so it survives restarts.
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "progression/ShopType.h"

namespace crashlab {

enum class MissionType : int32_t { None = 0, Score = 1, ScoreWithVehicle = 2 };

class UnlockMission {
  public:
    virtual ~UnlockMission() = default;

    bool doneFromStart = false;  // set at each new game: the item was already owned
    MissionType missionType = MissionType::None;
    int64_t amount = 0;       // score a run must exceed
    int32_t requireTime = 1;  // qualifying runs needed
    SHOP_TYPE unlockType = SHOP_TYPE::DOLL;
    int32_t unlockSID = 0;
    Event<SHOP_TYPE, int32_t> OnCompleteUnlockMission;

    std::string MissionKey() const;
    std::string RewardItemString() const;
    int32_t StoredCount() const;

    // False for a coin reward; else whether the reward item is owned.
    virtual bool hasItemUnlocked() const;
    bool doneMission() const;
    // Counts the run when it qualifies.
    virtual void AddUnlock(int64_t scoreAmount, bool hasVehicle);
    // One more qualifying run; at requireTime or beyond the reward item is unlocked (again on
    // every later run: the owned list ignores the repeat) and the event is raised.
    void Unlock();
    // The mission's text from the selected text pack, with the count: "... (3/5)".
    std::string ToString() const;
};

}  // namespace crashlab
