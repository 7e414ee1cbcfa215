// Play progress towards dolls and vehicles and the levels' special missions.
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "progression/ProgressionFixture.h"
#include "progression/UnlockMission.h"
#include "progression/UnlockShopItemManager.h"

namespace crashlab::testing {
namespace {

using M = UnlockShopItemManager;
using UnlockProgressTest = ProgressionTest;

// Tests the two ways play earns an item: a percentage per item, and a mission that counts
// qualifying runs. Both are kept in the settings store under keys built from the item's kind and
// number, so the tests can plant a value and read back the result. Ownership comes from the player
// data and overrides the stored percentage, so that data is made first. The play times noted
// beside these items set how much one run is worth.
const UnlockableByPlayShopItem kSkateboard{UnlockableByPlayShopItemType::VEHICLE, 1};  // playTime 5
const UnlockableByPlayShopItem kBicycle{UnlockableByPlayShopItemType::VEHICLE, 0};     // playTime 0
const UnlockableByPlayShopItem kHeavy{UnlockableByPlayShopItemType::DOLL, 2};  // playTime 20

TEST_F(UnlockProgressTest, TheStoredPercentRestartsFromItsTruncatedReading) {
    MakePlayerData();
    store().SetFloat("UnlockPercentVEHICLE1", 12.7f);
    // The step starts from the whole-number reading: 12.7 reads as 12, and 12 + 9.4 = 21.4, not
    // 22.1. The fraction is lost at each step.
    M::AddUnlockItem(kSkateboard, 9.4f);
    EXPECT_FLOAT_EQ(store().GetFloat("UnlockPercentVEHICLE1"), 21.4f);
    EXPECT_EQ(M::GetUnlockPercent(kSkateboard), 21);
    // The store may hold more than 100, but the reading is capped there.
    store().SetFloat("UnlockPercentVEHICLE1", 130);
    EXPECT_EQ(M::GetUnlockPercent(kSkateboard), 100);
    EXPECT_TRUE(M::CanUnlockItem(kSkateboard));
    // An owned item reads 100 whatever is stored, and a step adds to 100.
    PlayerPersistentData::gInstance()->unlockItem("DOLL2");
    store().SetFloat("UnlockPercentDOLL2", 3);
    M::AddUnlockItem(kHeavy, 7);
    EXPECT_FLOAT_EQ(store().GetFloat("UnlockPercentDOLL2"), 107);
    // Records the capped reading of 100, not the 107 in the store.
    M::SetLastUnlockPercent(kHeavy);
    EXPECT_EQ(M::GetLastUnlockPercent(kHeavy), 100);
}

TEST_F(UnlockProgressTest, ARunStepIsARandomMultipleOfTheItemsShare) {
    UseShopContent();
    MakePlayerData();
    MakeFlowData();
    EXPECT_FLOAT_EQ(M::GetUnlockPercentPerSimulate(kSkateboard), 20);  // 100 / 5
    EXPECT_FLOAT_EQ(M::GetUnlockPercentPerSimulate(kHeavy), 5);        // 100 / 20
    // A play time of 0 gives a share of 0 in place of a division by zero, so runs never move this
    // item.
    EXPECT_FLOAT_EQ(M::GetUnlockPercentPerSimulate(kBicycle), 0);
    // Good runs (x = 1) move 0.8..1.2 of the share, poor ones (x = 0.1) a tenth of that.
    struct Case {
        float lo, hi, min, max;
    };
    // The limits are the skateboard's share of 20 times the factors: 20 * 0.8 = 16 and 20 * 1.2 =
    // 24, and a tenth of each for the poor run.
    for (const Case c : {Case{0.8f, 1.2f, 16, 24}, Case{0.08f, 0.12f, 1.6f, 2.4f}}) {
        float seenLo = 100, seenHi = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Seeding before each step makes the forty draws repeatable, and clearing the store
            // makes the reading below the size of a single step.
            Random::InitState(seed);
            store().SetFloat("UnlockPercentVEHICLE1", 0);
            M::AddUnlockItem(kSkateboard, c.lo, c.hi);
            const float got = store().GetFloat("UnlockPercentVEHICLE1");
            ASSERT_GE(got, c.min);
            ASSERT_LE(got, c.max);
            seenLo = std::min(seenLo, got);
            seenHi = std::max(seenHi, got);
        }
        EXPECT_LT(seenLo, seenHi);  // really random
    }
    M::AddUnlockItem(kBicycle, 0.8f, 1.2f);
    EXPECT_EQ(M::GetUnlockPercent(kBicycle), 0);
}

TEST_F(UnlockProgressTest, AMissionCountsQualifyingRunsAndUnlocksAtItsCount) {
    UseShopContent();
    PlayerPersistentData* data = MakePlayerData();
    MakeFlowData();
    UnlockMission mission;
    mission.missionType = MissionType::ScoreWithVehicle;
    mission.amount = 5000;
    mission.requireTime = 3;
    mission.unlockType = SHOP_TYPE::VEHICLE;
    mission.unlockSID = 4;
    int completions = 0;
    // Declared after mission and completions, so it is destroyed first and unsubscribes while both
    // still exist.
    ScopedSubscription<SHOP_TYPE, int32_t> sub(mission.OnCompleteUnlockMission,
                                               [&](SHOP_TYPE, int32_t) { ++completions; });
    mission.AddUnlock(9000, false);  // no vehicle
    mission.AddUnlock(5000, true);   // exactly the amount
    // The score has to be greater than the amount, so exactly 5000 does not count, and neither
    // does a high score without a vehicle.
    EXPECT_EQ(store().GetInt("UnlockMission:VEHICLE:4"), 0);
    mission.AddUnlock(5001, true);
    mission.AddUnlock(7000, true);
    EXPECT_EQ(mission.ToString(), "Score more than 5000 points with a vehicle 3 times (2/3)");
    EXPECT_FALSE(mission.hasItemUnlocked());
    // The third qualifying run reaches requireTime, which grants the item in the player data and
    // raises the completion event once.
    mission.AddUnlock(8000, true);
    EXPECT_TRUE(mission.doneMission());
    EXPECT_TRUE(data->hasShopItem("VEHICLE4", 4));
    EXPECT_EQ(completions, 1);
    // The count is stored by unlock kind and number, not by mission type, so changing the type
    // alters the wording but keeps 3/3.
    mission.missionType = MissionType::Score;
    EXPECT_EQ(mission.ToString(), "Score more than 5000 points 3 times (3/3)");
    mission.missionType = MissionType::None;
    EXPECT_EQ(mission.ToString(), "No Data");
    // Coins are not an item that can be owned, so this is false even though the count is full.
    mission.unlockType = SHOP_TYPE::COIN;
    EXPECT_FALSE(mission.hasItemUnlocked());
}

}  // namespace
}  // namespace crashlab::testing
