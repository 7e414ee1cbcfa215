// The record of a finished run and its long-lived holder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "gameplay/DismountData.h"
#include "gameplay/ReplaysData.h"

namespace crashlab::testing {
namespace {

// Builds one fixed record in which only the score varies, for checks on how a finished run is
// stored and kept. The record tests read its fields straight back, including the score's narrowing
// from a 64-bit total to a float. The holder tests put such records into ReplaysData and follow
// them across a scene load.
DismountData RecordScoring(int64_t total) {
    return DismountData({2026, 12, 23, 8, 0, 5}, "Stairs", "Dummy", "Bike", "Bike", 2, "Rocket",
                        {"Bomb0", "", "Fan2"}, {}, static_cast<float>(total));
}

TEST(DismountDataTest, TheConstructorFillsTheFieldsInItsParameterOrder) {
    DismountData record = RecordScoring(1234);
    EXPECT_EQ(record.Time, (CivilTime{2026, 12, 23, 8, 0, 5}));
    EXPECT_EQ(record.LevelName, "Stairs");
    EXPECT_EQ(record.DollName, "Dummy");
    EXPECT_EQ(record.VehicleName, "Bike");
    EXPECT_EQ(record.PosePrefix, "Bike");
    EXPECT_EQ(record.PoseIndex, 2);
    EXPECT_EQ(record.KitName, "Rocket");
    EXPECT_EQ(record.PropNames, (std::vector<std::string>{"Bomb0", "", "Fan2"}));
    EXPECT_TRUE(record.SpawnedIds.empty());
    EXPECT_EQ(record.Score, 1234.0f);
}

// A float has 24 significant bits, so above 16777216 it holds only even numbers at first. 16777217
// lies midway and goes to 16777216, 16777219 goes up to 16777220, as ties pick the even
// significand; near 100000000 the step is 8.
TEST(DismountDataTest, TotalsAbove2To24LoseTheirLowestDigitsInTheFloatScore) {
    struct Case {
        int64_t total;
        float stored;
    };
    for (Case c : {Case{16777216, 16777216.0f}, Case{16777217, 16777216.0f},
                   Case{16777219, 16777220.0f}, Case{100000001, 100000000.0f}}) {
        EXPECT_EQ(RecordScoring(c.total).Score, c.stored) << c.total;
    }
}

class ReplaysDataTest : public EngineTest {
  protected:
    // The scenes are empty, so whatever is still there after a load was carried over and not built
    // by the scene.
    void SetUp() override {
        SceneManager::RegisterScene("menu", 1, [](Scene&) {});
        SceneManager::RegisterScene("gameplay", 2, [](Scene&) {});
    }
};

TEST_F(ReplaysDataTest, TheFirstHolderWinsAndKeepsTheLastRunAcrossSceneLoads) {
    Ref<ReplaysData> first = GameObject::Create("ReplaysData")->AddComponent<ReplaysData>();
    ASSERT_EQ(ReplaysData::Instance(), first.get());
    EXPECT_FALSE(first->DismountData.has_value()) << "no run has ended yet";

    // A Ref tests false once its object is destroyed, which is how the check below sees the second
    // holder go.
    Ref<GameObject> second = GameObject::Create("ReplaysData2");
    second->AddComponent<ReplaysData>();
    EXPECT_FALSE(second) << "a later holder destroys its own object";
    EXPECT_EQ(ReplaysData::Instance(), first.get());

    ReplaysData::Instance()->DismountData = RecordScoring(10);
    ReplaysData::Instance()->DismountData = RecordScoring(20);  // the next run replaces it
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    Frame();
    ASSERT_TRUE(first);
    EXPECT_EQ(ReplaysData::Instance(), first.get());
    ASSERT_TRUE(first->DismountData.has_value());
    EXPECT_EQ(first->DismountData->Score, 20.0f);
    EXPECT_EQ(first->DismountData->LevelName, "Stairs");
}

}  // namespace
}  // namespace crashlab::testing
