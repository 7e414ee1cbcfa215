// Stored player data: defaults of an empty store, the coin balance (repair, clamping, saturation,
// purchases), the owned-item string, the best-score list and the plain switches, all read from
// and written to the store on every access.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ProgressionFixture.h"
#include "progression/ShopType.h"

namespace crashlab::testing {
namespace {

// Exercises PlayerPersistentData through its accessors while checking the raw keys underneath, so
// both the returned values and the exact stored text are pinned. The fixture builds one component
// on a scratch settings file and records its coin and unlock events in two vectors that the tests
// compare or clear. Most tests seed state through the component or straight through store(), act,
// then read the key, the accessor and the recorded events. Stored lists are single strings joined
// with '-', and best-score entries inside them are level:score pairs.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class PlayerDataTest : public ProgressionTest {
  protected:
    // Raw pointer to a component added to a GameObject; the fixture never deletes it.
    PlayerPersistentData* data = nullptr;
    // Balance before and after each announced write, in the order the events arrive.
    std::vector<std::pair<int32_t, int32_t>> coinChanges;
    std::vector<std::string> unlocks;

    void SetUp() override {
        ProgressionTest::SetUp();
        // Has to follow the base SetUp, which registers the component types and points the shared
        // store at this test's scratch file.
        data = MakePlayerData();
        data->OnCoinChange += [this](int32_t was, int32_t now) {
            coinChanges.push_back({was, now});
        };
        data->OnUnlockItem += [this](const std::string& item) { unlocks.push_back(item); };
    }
};

TEST_F(PlayerDataTest, AnEmptyStoreReadsEveryDefaultWithoutWritingIt) {
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(data->listShopItemOwned(), (std::vector<std::string>{"LEVEL0", "DOLL0"}));
    // The default entry carries a leading blank, which stays in the stored text until level 0 is
    // itself rewritten.
    EXPECT_EQ(data->BestScore(), std::vector<std::string>{" 0:0"});
    EXPECT_EQ(data->getBestScore(0), 0);
    EXPECT_EQ(data->getBestScore(4), 0) << "a level never played";
    EXPECT_EQ(data->GetTotalLevelScore(4), 1.0f) << "an unplayed level's total is 1, not 0";
    EXPECT_EQ(data->DailyReward(), "2017:12:20:-1");
    EXPECT_EQ(data->Spin(), 0);
    EXPECT_TRUE(data->Sound());
    EXPECT_TRUE(data->Slow());
    EXPECT_EQ(PlayerPersistentData::SavedUserName(), "Your Name");
    EXPECT_EQ(PlayerPersistentData::SelectedLevelId(), 0);
    EXPECT_TRUE(data->hasShopItem("LEVEL0", 0));
    EXPECT_TRUE(data->hasShopItem("DOLL0", 0));
    // Runs after all the reads above, so a getter that saved its default while answering would be
    // caught here.
    for (const char* key :
         {"Coin", "ShopItemOwned", "BestScore", "TotalLevelScore_4", "DailyReward", "Spin", "Sound",
          "Slow", "SavedUserName", "SelectedLevelId"})
        EXPECT_FALSE(store().HasKey(key)) << key;
    EXPECT_TRUE(coinChanges.empty());
}

// The repair on read is silent: the recorded changes start at {0, 250}, with no pair for -40
// becoming 0. The write of -5 is announced with the clamped value, as {250, 0}.
TEST_F(PlayerDataTest, ANegativeStoredBalanceIsRepairedOnReadAndWritesClampAtZero) {
    store().SetInt("Coin", -40);
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(store().GetInt("Coin", 99), 0) << "the read overwrites the stored value";

    data->Coin(250);
    data->Coin(-5);
    EXPECT_EQ(store().GetInt("Coin", 99), 0);
    EXPECT_EQ(coinChanges, (std::vector<std::pair<int32_t, int32_t>>{{0, 250}, {250, 0}}));
}

TEST_F(PlayerDataTest, CoinArithmeticSticksAtTheMaximumInsteadOfWrapping) {
    data->Coin(kMax - 10);
    data->AddCoin(100);
    EXPECT_EQ(store().GetInt("Coin", 0), kMax);
    EXPECT_EQ(data->Coin(), kMax) << "a later read keeps the balance instead of repairing it";
    // The balance is already kMax, so a plain 64-bit sum with the int64 maximum would overflow;
    // the addition has to saturate before or while it adds.
    data->AddCoin(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(data->Coin(), kMax);
    data->Coin(int64_t{kMax} * 3);
    EXPECT_EQ(data->Coin(), kMax);

    // kMax - 2 * kMax is -kMax, which clamps to 0. The next call adds the int64 minimum to that 0
    // and must stay there.
    data->AddCoin(-int64_t{kMax} * 2);
    EXPECT_EQ(data->Coin(), 0);
    data->AddCoin(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(data->Coin(), 0);
    EXPECT_EQ(
        coinChanges,
        (std::vector<std::pair<int32_t, int32_t>>{
            {0, kMax - 10}, {kMax - 10, kMax}, {kMax, kMax}, {kMax, kMax}, {kMax, 0}, {0, 0}}))
        << "every write is announced, also one that changes nothing";
}

TEST_F(PlayerDataTest, CheckBuyTakesThePriceOnlyWhenTheBalanceCoversIt) {
    data->Coin(99);
    // Drops the event from setting up the balance, so the list afterwards holds only what checkBuy
    // raised.
    coinChanges.clear();
    EXPECT_FALSE(data->checkBuy(100));
    EXPECT_EQ(data->Coin(), 99);
    EXPECT_TRUE(coinChanges.empty()) << "a refused purchase raises nothing";

    // A balance equal to the price is enough: 100 - 100 leaves 0, while 99 above was refused.
    data->Coin(100);
    coinChanges.clear();
    EXPECT_TRUE(data->checkBuy(100));
    EXPECT_EQ(store().GetInt("Coin", -1), 0);
    EXPECT_EQ(coinChanges, (std::vector<std::pair<int32_t, int32_t>>{{100, 0}}));
}

// Each mutator must report the failed write through its return value and raise its event only
// after a successful one. Values are seeded first so that the later reads can show the old state
// survived: 500 coins and a best score of 40.
TEST_F(PlayerDataTest, WritesTheStoreRefusesReportFailureAndRaiseNothing) {
    data->Coin(500);
    data->setBestScore(3, 40);
    coinChanges.clear();
    unlocks.clear();
    // Another program makes the file refuse every write, as a full disk would.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &db), SQLITE_OK);
    // Triggers are part of the database file, so they bind the store's own connection too and
    // outlast this one. Both are needed because a write may reach the table as an update of an
    // existing key or as an insert of a new one.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER no_update BEFORE UPDATE ON settings "
                           "BEGIN SELECT RAISE(ABORT, 'full'); END;"
                           "CREATE TRIGGER no_insert BEFORE INSERT ON settings "
                           "BEGIN SELECT RAISE(ABORT, 'full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    EXPECT_FALSE(data->checkBuy(120));
    EXPECT_FALSE(data->AddCoin(30));
    EXPECT_FALSE(data->unlockItem("VEHICLE4"));
    EXPECT_FALSE(data->setBestScore(3, 90));
    EXPECT_EQ(data->Coin(), 500);
    EXPECT_FALSE(data->hasShopItem("VEHICLE4", 4));
    EXPECT_EQ(data->getBestScore(3), 40);
    EXPECT_TRUE(coinChanges.empty());
    EXPECT_TRUE(unlocks.empty());
}

TEST_F(PlayerDataTest, OwnedItemStringGrowsByAppendingAndReadsWithoutDuplicates) {
    data->unlockItem(ItemString(SHOP_TYPE::VEHICLE, 2));
    EXPECT_EQ(store().GetString("ShopItemOwned"), "LEVEL0-DOLL0-VEHICLE2");
    EXPECT_EQ(unlocks, std::vector<std::string>{"VEHICLE2"});
    EXPECT_TRUE(data->hasShopItem("VEHICLE2", 2));

    const auto before = data->listShopItemOwned();
    data->unlockItem("VEHICLE2");
    EXPECT_EQ(store().GetString("ShopItemOwned"), "LEVEL0-DOLL0-VEHICLE2-VEHICLE2")
        << "an item already owned is appended again";
    EXPECT_EQ(data->listShopItemOwned(), before);
    EXPECT_EQ(unlocks.size(), 2u) << "the event is raised for the repeat too";
    // The list is read without duplicates, giving LEVEL0, DOLL0, VEHICLE2, and the item is then
    // appended, so the string returns to the same text and holds at most one repeat.
    data->unlockItem("VEHICLE2");
    EXPECT_EQ(store().GetString("ShopItemOwned"), "LEVEL0-DOLL0-VEHICLE2-VEHICLE2")
        << "the rewrite drops the earlier duplicate, so repeats do not pile up";

    // Empty pieces are kept as pieces; only exact strings match.
    store().SetString("ShopItemOwned", "LEVEL0--DOLL0-LEVEL0-");
    // Splitting gives LEVEL0, an empty piece, DOLL0, LEVEL0 and a trailing empty piece; keeping
    // the first of each leaves three.
    EXPECT_EQ(data->listShopItemOwned(), (std::vector<std::string>{"LEVEL0", "", "DOLL0"}));
    EXPECT_FALSE(data->hasShopItem("DOLL", 0));
    EXPECT_FALSE(data->hasShopItem("doll0", 0));
}

TEST_F(PlayerDataTest, HasShopItemTreatsNoneAndUnlockAllAsOwned) {
    store().SetString("ShopItemOwned", "");
    // The id of -1 decides this, not the name: the same name with id 0 is refused on the next
    // line.
    EXPECT_TRUE(data->hasShopItem("VEHICLE0", -1)) << "riding without a vehicle is always allowed";
    EXPECT_FALSE(data->hasShopItem("VEHICLE0", 0));
    store().DeleteKey("ShopItemOwned");
    EXPECT_FALSE(data->hasShopItem("DOLL1", 1));
    // Overrides the ownership check for any item, even PROP99, without adding anything to the
    // owned list first.
    data->UnlockAll = true;
    EXPECT_TRUE(data->hasShopItem("DOLL1", 1));
    EXPECT_TRUE(data->hasShopItem("PROP99", 99));
}

TEST_F(PlayerDataTest, BestScoreListKeepsTheDefaultEntryAndReplacesInPlace) {
    EXPECT_TRUE(data->setBestScore(2, 1500));
    EXPECT_EQ(store().GetString("BestScore"), " 0:0-2:1500");
    EXPECT_FALSE(data->setBestScore(2, 1200));
    EXPECT_FALSE(data->setBestScore(2, 1500)) << "an equal score is not a new best";
    EXPECT_EQ(store().GetString("BestScore"), " 0:0-2:1500");
    EXPECT_TRUE(data->setBestScore(5, 10));
    EXPECT_TRUE(data->setBestScore(2, 1800));
    EXPECT_EQ(store().GetString("BestScore"), " 0:0-2:1800-5:10") << "replaced where it stood";
    EXPECT_EQ(data->getBestScore(2), 1800);
    EXPECT_EQ(data->getBestScore(5), 10);
    EXPECT_EQ(data->getBestScore(3), 0);
    EXPECT_TRUE(data->setBestScore(0, 7));
    // The entry " 0:0" is matched to level 0 despite its blank and is rewritten as "0:7" without
    // it.
    EXPECT_EQ(store().GetString("BestScore"), "0:7-2:1800-5:10");

    // The list setter joins the pieces as given, so an empty piece shows up as two adjacent
    // separators.
    data->BestScore({"1:4", "", "9:2"});
    EXPECT_EQ(store().GetString("BestScore"), "1:4--9:2");
}

TEST_F(PlayerDataTest, BestScoreEntriesReadWithBlanksAndScoresBeyondInt32Saturate) {
    // Splits into " 4 : 77 ", "x:5", "6:oops", "7" and "+8:\t9". Blanks, a tab and a plus sign
    // around numbers are tolerated, and malformed entries neither stop the search nor disturb
    // their neighbours.
    store().SetString("BestScore", " 4 : 77 -x:5-6:oops-7-+8:\t9");
    EXPECT_EQ(data->getBestScore(4), 77);
    EXPECT_EQ(data->getBestScore(8), 9);
    EXPECT_EQ(data->getBestScore(7), 0) << "an entry without a colon names no level";
    EXPECT_EQ(data->getBestScore(6), 0) << "an unreadable score reads as 0";
    EXPECT_TRUE(data->setBestScore(6, 1)) << "and is replaced by any score";
    // Only the entry for level 6 changes; the others keep their original spacing and even their
    // unreadable text.
    EXPECT_EQ(store().GetString("BestScore"), " 4 : 77 -x:5-6:1-7-+8:\t9");

    EXPECT_TRUE(data->setBestScore(3, 5'000'000'000));
    EXPECT_EQ(store().GetString("BestScore"), " 4 : 77 -x:5-6:1-7-+8:\t9-3:5000000000");
    EXPECT_EQ(data->getBestScore(3), kMax);
    // The getter caps 5000000000 at 2147483647, so comparing against its result would let
    // 3000000000 pass as a new best and lower the stored score.
    EXPECT_FALSE(data->setBestScore(3, 3'000'000'000)) << "compared at full width, not lowered";
}

TEST_F(PlayerDataTest, TotalsSwitchesAndPlainValuesWriteThroughAndAreReadBackFromTheStore) {
    data->AddTotalLevelScore(3, 250);
    // The first addition starts from the unplayed default of 1, hence 1 + 250 = 251; the next
    // builds on the stored value and gives 251.5.
    EXPECT_EQ(store().GetFloat("TotalLevelScore_3"), 251.0f);
    data->AddTotalLevelScore(3, 0.5f);
    EXPECT_EQ(data->GetTotalLevelScore(3), 251.5f);

    data->Sound(false);
    EXPECT_EQ(store().GetInt("Sound", -1), 0);
    data->Slow(true);
    EXPECT_EQ(store().GetInt("Slow", -1), 1);
    store().SetInt("Slow", 2);
    EXPECT_FALSE(data->Slow()) << "only a stored 1 reads as on";

    data->DailyReward("2024:3:5:2");
    data->Spin(3);
    PlayerPersistentData::SavedUserName("Ana B");
    PlayerPersistentData::SelectedLevelId(6);
    EXPECT_EQ(store().GetString("DailyReward"), "2024:3:5:2");
    EXPECT_EQ(store().GetInt("Spin"), 3);
    EXPECT_EQ(store().GetString("SavedUserName"), "Ana B");
    EXPECT_EQ(store().GetInt("SelectedLevelId"), 6);

    // Nothing is cached: a value changed behind the accessor's back is what it reads.
    store().SetInt("Coin", 77);
    store().SetString("ShopItemOwned", "KIT1");
    EXPECT_EQ(data->Coin(), 77);
    EXPECT_EQ(data->listShopItemOwned(), std::vector<std::string>{"KIT1"});
    // And every write is in the file: reopening it gives the same values.
    SettingsStore::UseSharedFile(dir / "settings.db");
    // The same component now reads through the reopened store, so these values can only have come
    // from the file.
    EXPECT_EQ(data->Coin(), 77);
    EXPECT_EQ(data->Spin(), 3);
    EXPECT_EQ(data->GetTotalLevelScore(3), 251.5f);
}

// A second component must not take over the shared instance; its whole GameObject is destroyed,
// not just the component. The first one lives in the kept scene.
TEST_F(PlayerDataTest, TheFirstInstanceIsSharedAndKeptAcrossScenes) {
    EXPECT_EQ(PlayerPersistentData::gInstance(), data);
    EXPECT_EQ(data->gameObject()->scene(), &engine.keptScene());
    GameObject* second = GameObject::Create("Another");
    second->AddComponent<PlayerPersistentData>();
    EXPECT_EQ(PlayerPersistentData::gInstance(), data);
    EXPECT_FALSE(second->IsAlive());
}

}  // namespace
}  // namespace crashlab::testing
