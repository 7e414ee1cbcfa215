// The level as a run sees it: its prop slots found and hidden at creation, the saved-prop string
// (one "id-" or "-" per slot), and the static objects stopped, reset and started in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "levels/IStaticObject.h"
#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Settings.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab::testing {
namespace {

// Writes each call into a list, which makes the order of the level's calls visible.
class Piece : public Behaviour, public IStaticObject {
  public:
    // Borrowed from the test and has to be set before the level calls the piece, since the methods
    // write through it.
    std::vector<std::string>* journal = nullptr;
    void StopSimulate() override { journal->push_back("stop"); }
    void StartSimulate() override { journal->push_back("start"); }
    void SavePosition() override { journal->push_back("save"); }
    void ResetObject() override { journal->push_back("reset"); }
};

class LevelTest : public EngineTest {
  protected:
    ScratchDir dir;
    // A settings file in a scratch directory, so keys stored by one test cannot turn up in
    // another.
    void SetUp() override { SettingsStore::UseSharedFile(dir / "settings.db"); }
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }
};

TEST_F(LevelTest, SlotsAreFoundHiddenAndSavedInOrder) {
    Level* level = nullptr;
    std::vector<std::string> journal;
    {
        // The level looks for its slots when it is created, so the slots and the wall are already
        // under the root before Level is added.
        BuildScope scope;
        GameObject* root = GameObject::Create("Stairs");
        for (int i = 0; i < 3; ++i)
            GameObject::Create("Slot" + std::to_string(i), &root->transform())
                ->AddComponent<PropPlacer>();
        GameObject::Create("Wall", &root->transform())->AddComponent<Piece>()->journal = &journal;
        level = root->AddComponent<Level>();
        level->levelName = "Stairs";
    }
    ASSERT_EQ(level->placers.size(), 3u);
    for (const auto& placer : level->placers) EXPECT_FALSE(placer->gameObject()->activeSelf());
    EXPECT_TRUE(level->hasPlacers());

    auto* prop = GameObject::Create("Bomb")->AddComponent<InstantiateObject>();
    prop->id = 4;
    // The prop goes into the middle slot, so the saved string is "-" for slot 0, "4-" for slot 1
    // and "-" for slot 2, together "-4--".
    level->placers[1]->PlaceProp(prop);
    level->SavePropPlacerData();
    EXPECT_EQ(SettingsStore::Shared().GetString("SavedPropDataLevel_Stairs"), "-4--");

    // ResetLevel stops the pieces before it resets them, and they start again by the separate
    // call. Neither of the two saves positions, or "save" would be in the journal.
    level->ResetLevel();
    level->StartSimulateStaticObject();
    EXPECT_EQ(journal, (std::vector<std::string>{"stop", "reset", "start"}));
}

}  // namespace
}  // namespace crashlab::testing

namespace crashlab::testing {
namespace {

TEST(LevelBonusTest, PercentFromTheLifetimeScore) {
    struct Case {
        float total, mean, round, smooth;
    };
    // Ten percent per mean: 250000 / 100000 = 2.5 gives about 25, while the rounded form counts 2
    // whole means and gives 20. A ratio of 100 would be 1000 and is held at 300. Negative totals
    // earn nothing, and a mean of 0 gives 0 rounded but the full 300 in the smooth form.
    for (const Case& c :
         {Case{1, 100000, 0, 0.0002f}, Case{250000, 100000, 20, 25.0001f},
          Case{10000000, 100000, 300, 300}, Case{-5000, 100, 0, 0.0001f}, Case{1, 0, 0, 300}}) {
        EXPECT_FLOAT_EQ(Level::BonusRound(c.total, c.mean), c.round) << c.total << "/" << c.mean;
        EXPECT_NEAR(Level::Bonus(c.total, c.mean), c.smooth, 1e-4) << c.total << "/" << c.mean;
    }
}

TEST(LevelSavedPropsTest, OnePiecePerSlotAndEmptyPiecesAreEmptySlots) {
    struct Case {
        const char* saved;
        std::vector<int32_t> slots;
    };
    // A dash closes a slot, so "2--5-" reads as 2, empty, 5. A piece that is no number becomes an
    // empty slot (-1), and "3" yields no slot at all because no dash closes it.
    for (const Case& c : {Case{"", {}}, Case{"-4--", {-1, 4, -1}}, Case{"2--5-", {2, -1, 5}},
                          Case{"x-7-", {-1, 7}}, Case{"3", {}}})
        EXPECT_EQ(Level::ParseSavedProps(c.saved), c.slots) << c.saved;
}

TEST_F(LevelTest, CollectedCoinsSkipJunkAndNeverRepeat) {
    Level* level = nullptr;
    {
        BuildScope scope;
        level = GameObject::Create("Coins")->AddComponent<Level>();
        level->levelName = "Coins";
    }
    SettingsStore::Shared().SetString("Coins_CollectedCoinIndexList", "2,x,5,");
    EXPECT_EQ(level->CollectedCoinIndexList(), (std::vector<int32_t>{2, 5}));
    // Coin 5 is already in the list, so it is not added again. Writing the list back also drops
    // the "x", which leaves "2,5,".
    level->OnCollectCoin(5);
    EXPECT_EQ(SettingsStore::Shared().GetString("Coins_CollectedCoinIndexList"), "2,5,");
    EXPECT_FLOAT_EQ(level->GetCoinLeft(), 28);  // a level without pickups counts 30
}

TEST_F(LevelTest, ALevelOutsideTheCatalogueKeepsNoLifetimeScore) {
    GameObject::Create("Data")->AddComponent<PlayerPersistentData>();
    Level* level = nullptr;
    {
        BuildScope scope;
        level = GameObject::Create("TestGround")->AddComponent<Level>();
        level->levelID = -1;
    }
    // Both keys are checked because the score must neither be stored under -1 nor slip into level
    // 0.
    level->AddTotalLevelScore(500);
    EXPECT_FALSE(SettingsStore::Shared().HasKey("TotalLevelScore_0"));
    EXPECT_FALSE(SettingsStore::Shared().HasKey("TotalLevelScore_-1"));
    level->levelID = 3;
    level->AddTotalLevelScore(500);
    // With nothing stored yet the total counts as 1, hence 1 + 500 = 501.
    EXPECT_FLOAT_EQ(SettingsStore::Shared().GetFloat("TotalLevelScore_3"), 501);
}

}  // namespace
}  // namespace crashlab::testing
