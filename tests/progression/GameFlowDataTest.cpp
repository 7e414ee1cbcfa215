// The catalogue and flow data: pools made from a catalogue index, lookups and their log lines,
// the level sort, start-up, free trials, the daily coin reset, stored scroll positions and the
// achievement dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgressionFixture.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "progression/ShopType.h"

namespace crashlab::testing {
namespace {

// A doll-like item that notes whether it ever woke.
class WakeProbe : public InstantiateObject {
  public:
    // Shared by all probes, so it counts wakes of catalogue entries and copies alike. Being static
    // it also survives from test to test, and SetUp has to reset it.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

// Builds a template of one object with one component, whose type decides which class is created.
// The strings are pasted in without escaping, so names must not contain quotes or backslashes.
std::string ItemJson(const std::string& type, int id, const std::string& name, int price,
                     int playTime = 0) {
    return R"({"name": "Item)" + std::to_string(id) + R"(", "components": [{"type": ")" + type +
           R"(", "id": )" + std::to_string(id) + R"(, "itemName": ")" + name + R"(", "price": )" +
           std::to_string(price) + R"(, "playTime": )" + std::to_string(playTime) + "}]}";
}

// The name is used twice, for the object and for the level itself; lookups and the collected-coin
// keys go by levelName.
std::string LevelJson(const std::string& name, int price) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "CatalogueLevel", "price": )" +
           std::to_string(price) + R"(, "levelName": ")" + name + R"("}]})";
}

// Gives each test a scratch content folder that holds just enough for the flow data to start:
// language files, an empty index and an empty achievement list. A test then writes its own
// templates and index and calls MakeFlowData. Start-up reads some of these files and the first use
// of a pool reads the rest, so files normally have to be in place before MakeFlowData.
class FlowDataTest : public ProgressionTest {
  protected:
    std::filesystem::path content;

    void SetUp() override {
        ProgressionTest::SetUp();
        // The probe must be registered before a template naming "TestWakeProbe" is read, or that
        // entry would be dropped as an unknown component type. Adding the InstantiateObject fields
        // lets its id, name and price be filled from JSON like those of an ordinary item.
        AddInstantiateObjectFields(
            ComponentRegistry::Global().Register<WakeProbe>("TestWakeProbe"));
        WakeProbe::awakes = 0;
        content = UseScratchContent();
        Write(content / "texts" / "English.json", R"({"collect": "Collect"})");
        // The other languages get empty files, so they exist as packs but contain no texts;
        // "collect" is found in English alone.
        for (const char* other : {"Russian", "German", "Spanish", "Italian"})
            Write(content / "texts" / (std::string(other) + ".json"), "{}");
        WriteIndex("{}");
        Write(content / "catalogue" / "achievements.json", "[]");
    }

    // Replaces the whole index, so a test that needs one more entry has to write out the full list
    // again.
    void WriteIndex(const std::string& json) {
        Write(content / "catalogue" / "catalogue.json", json);
    }
    // The name may contain a folder: "t/doll0" becomes templates/t/doll0.json.
    void WriteTemplate(const std::string& name, const std::string& json) {
        Write(content / "templates" / (name + ".json"), json);
    }

    // Two dolls (the second a probe), a vehicle, a kit, a prop and three levels.
    void WriteSmallCatalogue() {
        WriteTemplate("t/doll0", ItemJson("InstantiateObject", 0, "Default Doll", 0));
        WriteTemplate("t/doll1", ItemJson("TestWakeProbe", 1, "Stunt Doll", 900, 12));
        WriteTemplate("t/vehicle0", ItemJson("InstantiateObject", 0, "Cart", 0));
        WriteTemplate("t/kit0", ItemJson("InstantiateObject", 0, "Helmet", 300));
        WriteTemplate("t/prop6", ItemJson("InstantiateObject", 6, "Bomb", 500));
        // The prices 300, 0 and 100 are out of order on purpose. Sorted by price the levels become
        // Beach, Canyon, Alps, which differs from the index order, so a skipped sort is noticed.
        WriteTemplate("t/levelA", LevelJson("Alps", 300));
        WriteTemplate("t/levelB", LevelJson("Beach", 0));
        WriteTemplate("t/levelC", LevelJson("Canyon", 100));
        WriteIndex(R"({"dolls": ["t/doll0", "t/doll1"], "vehicles": ["t/vehicle0"],
                       "kits": ["t/kit0"], "props": ["t/prop6"],
                       "levels": ["t/levelA", "t/levelB", "t/levelC"]})");
    }

    // Reading levelList here can be what makes the levels, since they are created on first use. An
    // entry that no longer refers to a live level shows up as "?" and makes the comparison fail
    // without dereferencing it.
    static std::vector<std::string> LevelNames(const GameFlowData& flow) {
        std::vector<std::string> names;
        for (const auto& level : flow.levelList) names.push_back(level ? level->levelName : "?");
        return names;
    }
};

TEST_F(FlowDataTest, PoolsComeFromTheIndexAndLookupsFindByIdAndByName) {
    WriteSmallCatalogue();
    // Capturing has to begin before the flow data is made, or messages from start-up would be
    // missed.
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_EQ(flow->DollPoolPrefab().size(), 2u);
    EXPECT_EQ(flow->VehiclePoolPrefab().size(), 1u);
    EXPECT_EQ(flow->KitPoolPrefab().size(), 1u);
    EXPECT_EQ(flow->PropPoolPrefab().size(), 1u);
    EXPECT_EQ(flow->DollPoolPrefab()[1]->itemName, "Stunt Doll") << "index order is pool order";
    // Compares addresses: PoolOf must return the very same pool and not a copy. Levels are kept in
    // levelList, so asking for them here gives an empty pool even though three exist.
    EXPECT_EQ(&flow->PoolOf(SHOP_TYPE::KIT), &flow->KitPoolPrefab());
    EXPECT_TRUE(flow->PoolOf(SHOP_TYPE::LEVEL).empty());

    InstantiateObject* stunt = flow->GetDollPrefab(1);
    ASSERT_NE(stunt, nullptr);
    EXPECT_EQ(stunt->price, 900);
    EXPECT_EQ(stunt->playTime, 12);
    EXPECT_EQ(stunt->bonusCoinEarn, 1.0f) << "an item's bonus defaults to 1";
    EXPECT_NE(dynamic_cast<WakeProbe*>(stunt), nullptr) << "the kind's own component is found";
    EXPECT_EQ(flow->GetDollPrefab("Stunt Doll"), stunt);
    EXPECT_EQ(flow->GetPropPrefab(6)->itemName, "Bomb");
    EXPECT_EQ(flow->GetKitPrefab("Helmet")->id, 0);
    EXPECT_EQ(flow->GetVehiclePrefab("Cart"), flow->GetVehiclePrefab(0));
    EXPECT_TRUE(log.Lines().empty()) << "found items log nothing";

    struct Miss {
        InstantiateObject* found;
        const char* line;
    };
    // A braced list is evaluated from left to right, so the failed lookups run in this order and
    // log line i belongs to miss i. The cases cover a negative id, an id just past the end, an id
    // that exists only among the props, a name in the wrong case, and a vehicle's name looked up
    // among the dolls.
    const Miss misses[] = {
        {flow->GetVehiclePrefab(-1), "Get Item Fail: id=-1"},
        {flow->GetDollPrefab(2), "Get Item Fail: id=2"},
        {flow->GetKitPrefab(6), "Get Item Fail: id=6"},
        {flow->GetPropPrefab("bomb"), "Get Item Fail: bomb"},
        {flow->GetDollPrefab("Cart"), "Get Item Fail: Cart"},
    };
    // Stops the test when the counts differ, because the loop below reads one log line for each
    // miss.
    ASSERT_EQ(log.Lines().size(), std::size(misses));
    for (size_t i = 0; i < std::size(misses); ++i) {
        EXPECT_EQ(misses[i].found, nullptr) << misses[i].line;
        EXPECT_EQ(log.Lines()[i].text, misses[i].line);
        EXPECT_EQ(log.Lines()[i].level, LogLevel::Plain);
    }

    log.Clear();
    // A level's id is its place after sorting by price: Beach 0, Canyon 1, Alps 2. An unknown name
    // gives -1 and a log line.
    EXPECT_EQ(flow->GetLevelId("Canyon"), 1);
    EXPECT_EQ(flow->GetLevelId("Nowhere"), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Get Level Id Fail: Nowhere");
}

TEST_F(FlowDataTest, CatalogueItemsStayDormantAndCopiesOfThemWake) {
    WriteSmallCatalogue();
    GameFlowData* flow = MakeFlowData();
    Frames(3);
    EXPECT_EQ(WakeProbe::awakes, 0) << "catalogue entries are never woken";
    InstantiateObject* prefab = flow->GetDollPrefab(1);
    EXPECT_FALSE(prefab->gameObject()->activeInHierarchy());

    // The source is inactive, yet the copy comes out active and awake. Code that needs a usable
    // item has to instantiate the catalogue entry and not switch on the entry itself.
    GameObject* copy = Instantiate(prefab->gameObject(), Vector3{1, 2, 0}, Quaternion());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    // The counter covers both objects, so exactly 1 also shows that making the dormant entry woke
    // nothing.
    EXPECT_EQ(WakeProbe::awakes, 1);
    auto* item = copy->GetComponent<WakeProbe>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemName, "Stunt Doll");
    EXPECT_EQ(item->price, 900);
    EXPECT_EQ(flow->GetDollPrefab("Stunt Doll"), prefab) << "the copy is not part of the pool";
}

TEST_F(FlowDataTest, EachPoolIsReadAndMadeWhenFirstUsedAndThenKept) {
    WriteSmallCatalogue();
    // Its component type is not registered, so reading this template logs an error. That error
    // serves as the sign of when the prop pool is read.
    WriteTemplate("t/prop7", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    WriteIndex(R"({"dolls": ["t/doll0", "t/doll1"], "vehicles": ["t/vehicle0"],
                   "kits": ["t/kit0"], "props": ["t/prop6", "t/prop7"],
                   "levels": ["t/levelA", "t/levelB", "t/levelC"]})");
    // The stored form is day:month:year and matches the clock passed in below. A reset that was
    // due would need the level names to build its keys, and so would make the levels during
    // start-up and upset the checks that nothing exists yet.
    store().SetString("LastDayCheckCollectCoin", "5:3:2024");  // no coin reset today
    LogCapture log;
    GameFlowData* flow = MakeFlowData([] { return CivilTime{2024, 3, 5}; });
    // The argument true includes inactive objects. Without it dormant catalogue entries would be
    // passed over and the list would be empty even if they had been made.
    EXPECT_TRUE(FindObjectsOfType<InstantiateObject>(true).empty()) << "nothing made at start";
    EXPECT_TRUE(FindObjectsOfType<CatalogueLevel>(true).empty());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Nope")) << "the broken prop is not read yet";

    // Files changed after the start are what the first use reads.
    WriteTemplate("t/vehicle0", ItemJson("InstantiateObject", 0, "Buggy", 40));
    // Raising Canyon from 100 to 700 moves it behind Alps at 300, so the order checked below can
    // only come from the changed file.
    WriteTemplate("t/levelC", LevelJson("Canyon", 700));
    ASSERT_NE(flow->GetDollPrefab(1), nullptr);
    EXPECT_EQ(FindObjectsOfType<InstantiateObject>(true).size(), 2u) << "only the dolls";
    EXPECT_EQ(flow->GetVehiclePrefab(0)->itemName, "Buggy");
    EXPECT_EQ(flow->GetVehiclePrefab(0)->price, 40);
    EXPECT_EQ(LevelNames(*flow), (std::vector<std::string>{"Beach", "Alps", "Canyon"}))
        << "levels made late are sorted as they are made";
    EXPECT_EQ(flow->GetLevelId("Canyon"), 2);

    // Each template is read once: later changes to its file are not seen.
    WriteTemplate("t/doll1", ItemJson("TestWakeProbe", 1, "Renamed", 5));
    EXPECT_EQ(flow->GetDollPrefab(1)->itemName, "Stunt Doll");
    EXPECT_EQ(flow->DollPoolPrefab().size(), 2u);

    // The broken entry is left out and the bomb remains. The pool has to be used before the log is
    // checked, because the error is written only when the template is read.
    EXPECT_EQ(flow->PropPoolPrefab().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type \"Nope\""));
    EXPECT_EQ(WakeProbe::awakes, 0);
}

TEST_F(FlowDataTest, UnusableIndexEntriesAreLoggedAndLeftOut) {
    WriteTemplate("t/doll0", ItemJson("InstantiateObject", 0, "Default Doll", 0));
    WriteTemplate("t/bare", R"({"name": "Bare"})");
    WriteTemplate("t/broken", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
    WriteTemplate("t/levelA", LevelJson("Alps", 0));
    // Each bad entry fails in its own way: a file that does not exist, a number in place of a
    // name, an object without components, an unknown component, a name leading out of the folder,
    // a string where a list belongs, an item listed as a level, and an unknown pool. Good entries
    // beside them must still load.
    WriteIndex(R"({"dolls": ["t/doll0", "t/missing", 7, "t/bare", "t/broken", "../escape"],
                   "kits": "t/doll0", "levels": ["t/levelA", "t/doll0"], "hats": []})");
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    // The pools are used first and the log is searched afterwards, since template errors appear
    // when a pool is made.
    ASSERT_EQ(flow->DollPoolPrefab().size(), 1u);
    EXPECT_EQ(flow->DollPoolPrefab()[0]->itemName, "Default Doll");
    EXPECT_TRUE(flow->KitPoolPrefab().empty());
    EXPECT_EQ(LevelNames(*flow), std::vector<std::string>{"Alps"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "t/missing"));
    // The message gives the position in the index counted from 0, so the 7 is dolls[2].
    EXPECT_TRUE(log.Contains(LogLevel::Error, "dolls[2]: expected a template name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"t/bare\" has no InstantiateObject"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type \"Nope\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"../escape\": not a valid template name"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"kits\" must be a list"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"t/doll0\" has no level component"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown pool \"hats\""));
}

TEST_F(FlowDataTest, AMissingIndexLeavesEmptyPoolsAndTheRestStillStarts) {
    // Deletes the empty index that SetUp wrote. A missing file is logged as an error, whereas an
    // empty index is valid.
    std::filesystem::remove(content / "catalogue" / "catalogue.json");
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Catalogue: "));
    EXPECT_TRUE(flow->DollPoolPrefab().empty());
    EXPECT_TRUE(flow->levelList.empty());
    ASSERT_NE(flow->selectedLangpack, nullptr);
    EXPECT_EQ(flow->selectedLangpack->language(), "English");
    // A lookup in an empty pool returns null like any other miss.
    EXPECT_EQ(flow->GetDollPrefab(0), nullptr);
}

// For each position, every later level is compared with it and swapped in if strictly cheaper.
// This is not a stable sort: with {5, 5, 1} the first 5 trades places with the 1 and lands behind
// the second 5, giving 2, 1, 0, where a stable sort would give 2, 0, 1. Level ids come from this
// order, so replacing the algorithm would renumber levels of equal price.
TEST_F(FlowDataTest, SortLevelsIsTheExchangeSortThatFixesEveryLevelId) {
    struct Case {
        std::vector<int32_t> prices;
        std::vector<std::string> order;  // by the level's position before sorting
    };
    const Case cases[] = {
        {{0, 500, 0}, {"0", "2", "1"}},  // first-0, second-0, 500
        {{5, 5, 1}, {"2", "1", "0"}},    // 1, second-5, first-5: equal prices trade places
        {{3, 1, 2}, {"1", "2", "0"}},   {{}, {}}, {{7}, {"0"}}, {{-1, 0, -1}, {"0", "2", "1"}},
    };
    GameFlowData* flow = MakeFlowData();
    for (const Case& c : cases) {
        flow->levelList.clear();
        for (size_t i = 0; i < c.prices.size(); ++i) {
            auto* level = GameObject::Create("L")->AddComponent<CatalogueLevel>();
            // The name records the position before sorting, which tells levels of equal price
            // apart afterwards.
            level->levelName = std::to_string(i);
            level->price = c.prices[i];
            // A value no case can produce, so the checks below fail if sorting leaves an id or
            // order unwritten.
            level->levelID = level->levelOrder = 99;
            flow->levelList.emplace_back(level);
        }
        flow->SortLevels();
        EXPECT_EQ(LevelNames(*flow), c.order) << ::testing::PrintToString(c.prices);
        for (size_t i = 0; i < flow->levelList.size(); ++i) {
            EXPECT_EQ(flow->levelList[i]->levelID, static_cast<int32_t>(i));
            EXPECT_EQ(flow->levelList[i]->levelOrder, static_cast<int32_t>(i));
        }
    }
}

TEST_F(FlowDataTest, StartUpSortsTheLevelsResetsThePlayCountAndSelectsEnglish) {
    WriteSmallCatalogue();
    // A leftover count from an earlier run. Start-up must write 0 over it and keep the key, not
    // merely remove it.
    store().SetInt("PlayCount", 9);
    GameFlowData* flow = MakeFlowData();
    EXPECT_EQ(LevelNames(*flow), (std::vector<std::string>{"Beach", "Canyon", "Alps"}));
    EXPECT_EQ(flow->GetLevelId("Alps"), 2);
    EXPECT_EQ(flow->levelList[2]->levelOrder, 2);
    EXPECT_EQ(GameFlowData::PlayCount(), 0);
    EXPECT_TRUE(store().HasKey("PlayCount"));
    EXPECT_EQ(flow->TimeInEditorMode, 0.0f);
    EXPECT_EQ(flow->currentPlayMode, PlayMode::Normal);
    ASSERT_NE(flow->selectedLangpack, nullptr);
    EXPECT_EQ(flow->selectedLangpack->Get("collect"), "Collect");
    // Called without an argument PlayCount reads, with one it writes. Both go straight to the
    // store, so no flow data object is needed.
    GameFlowData::PlayCount(GameFlowData::PlayCount() + 1);
    EXPECT_EQ(store().GetInt("PlayCount"), 1);

    // A second flow data (a scene started with its own) gives way to the first.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<GameFlowData>();
    EXPECT_EQ(GameFlowData::Instance(), flow);
    // The newcomer is gone as soon as its component has been added, with no frame in between. The
    // first stays the instance and lives in the kept scene.
    EXPECT_FALSE(other->IsAlive());
    EXPECT_EQ(flow->gameObject()->scene(), &engine.keptScene());
}

TEST_F(FlowDataTest, FreeTrialsAreListedByEntryAndAnnouncedWithTheWholeList) {
    GameFlowData* flow = MakeFlowData();
    std::vector<size_t> announced;
    // Records the size of the list passed with each announcement, which shows both how often it
    // fires and that the new entry is already included.
    flow->OnAddFreeTrialItem +=
        [&](const FreeTrialList& list) { announced.push_back(list.size()); };

    auto cart = std::make_shared<UnlockableByPlayShopItem>(SHOP_TYPE::VEHICLE, 3);
    EXPECT_FALSE(flow->isFreeTrialItem);
    flow->AddFreeTrial(cart);
    EXPECT_TRUE(flow->isFreeTrialItem);
    EXPECT_TRUE(flow->CheckFreeTrialItem(cart));
    // Adding a listed entry again changes nothing and announces nothing, which is why the recorded
    // sizes are 1 and 2 with no third entry.
    flow->AddFreeTrial(cart);
    EXPECT_EQ(flow->freeTrialItem.size(), 1u) << "the same entry is listed once";

    // Same kind and id as the cart, but a different object. Callers must hold on to the shared
    // pointer they added if they want to find it again.
    auto sameCart =
        std::make_shared<UnlockableByPlayShopItem>(UnlockableByPlayShopItemType::VEHICLE, 3);
    EXPECT_FALSE(flow->CheckFreeTrialItem(sameCart)) << "entries are told apart by identity";
    flow->AddFreeTrial(sameCart);
    EXPECT_EQ(flow->freeTrialItem.size(), 2u) << "a separately made entry is a second trial";
    EXPECT_EQ(announced, (std::vector<size_t>{1, 2}));

    flow->ResetFreeTrialList();
    EXPECT_TRUE(flow->freeTrialItem.empty());
    EXPECT_FALSE(flow->CheckFreeTrialItem(cart));
    EXPECT_EQ(announced.size(), 2u) << "emptying the list announces nothing";
    // Resetting empties the list but leaves the flag set, so an empty list does not mean the flag
    // is false.
    EXPECT_TRUE(flow->isFreeTrialItem) << "the flag belongs to the gameplay scene";
}

TEST_F(FlowDataTest, UnlockableItemsShareTheItemStringAndSpriteName) {
    const UnlockableByPlayShopItem vehicle(SHOP_TYPE::VEHICLE, 3);
    // The constructor taking a SHOP_TYPE folds every kind except VEHICLE into DOLL. A kit with id
    // 2 therefore reads "DOLL2" here, while ItemString called with KIT keeps the kind.
    const UnlockableByPlayShopItem doll(SHOP_TYPE::KIT, 2);  // anything but VEHICLE is a doll
    EXPECT_EQ(vehicle.type, UnlockableByPlayShopItemType::VEHICLE);
    EXPECT_EQ(static_cast<int>(vehicle.type), 0);
    EXPECT_EQ(static_cast<int>(doll.type), 1);
    EXPECT_EQ(vehicle.ToString(), "VEHICLE3");
    EXPECT_EQ(vehicle.ToString(), ItemString(SHOP_TYPE::VEHICLE, 3));
    EXPECT_EQ(doll.ToString(), "DOLL2");
    EXPECT_EQ(vehicle.SpriteName(), "vehicle3");
    EXPECT_EQ(doll.SpriteName(), "doll2");
    EXPECT_EQ(ItemString(SHOP_TYPE::PROP, 6), "PROP6");
    EXPECT_EQ(ItemString(SHOP_TYPE::LEVEL, 1), "LEVEL1");
    EXPECT_EQ(ItemSpriteName(SHOP_TYPE::KIT, 0), "kit0");
    EXPECT_EQ(ItemString(SHOP_TYPE::COIN, 500), "COIN500");
}

TEST_F(FlowDataTest, TheDailyCoinResetClearsCollectedCoinsOncePerDay) {
    WriteSmallCatalogue();
    const char* keys[] = {"Alps_CollectedCoinIndexList", "Beach_CollectedCoinIndexList",
                          "Canyon_CollectedCoinIndexList"};
    // Gives each level some collected coins, so a reset that misses one of the levels is noticed.
    for (const char* key : keys) store().SetString(key, "0,3,");
    CivilTime today{2024, 3, 5};
    auto clock = [&] { return today; };

    GameFlowData* first = MakeFlowData(clock);
    // The default "absent" separates the two outcomes: the reset stores an empty string under the
    // key and does not delete it.
    for (const char* key : keys) EXPECT_EQ(store().GetString(key, "absent"), "") << key;
    EXPECT_EQ(store().GetString("LastDayCheckCollectCoin"), "5:3:2024");

    // Coins taken later that day survive a second launch on the same day.
    store().SetString("Beach_CollectedCoinIndexList", "1,");
    Destroy(first->gameObject());
    // The frame lets the destruction finish. With the first flow data still in place, the second
    // would give way to it and the second launch would not be tested.
    Frame();
    MakeFlowData(clock);
    EXPECT_EQ(store().GetString("Beach_CollectedCoinIndexList"), "1,");

    struct Step {
        CivilTime today;
        bool clears;
        const char* stored;
    };
    // The rows build on one another, each compared with the date the previous row left behind.
    // Dates are ordered by year, then month, then day: 1 April is later than 6 March although its
    // day is smaller, and 31 December 2024 comes before 1 January 2025. An equal or earlier date
    // neither clears the coins nor changes the stored date.
    const Step steps[] = {
        {{2024, 3, 5}, false, "5:3:2024"}, {{2024, 3, 4}, false, "5:3:2024"},  // clock went back
        {{2024, 3, 6}, true, "6:3:2024"},  {{2024, 4, 1}, true, "1:4:2024"},
        {{2025, 1, 1}, true, "1:1:2025"},  {{2024, 12, 31}, false, "1:1:2025"},
    };
    GameFlowData* flow = GameFlowData::Instance();
    for (const Step& step : steps) {
        // Refilled for each row, or a clear from an earlier row would hide whether this one did
        // anything.
        store().SetString("Beach_CollectedCoinIndexList", "1,");
        flow->CheckResetCollectCoinLevel(step.today);
        EXPECT_EQ(store().GetString("Beach_CollectedCoinIndexList"), step.clears ? "" : "1,")
            << step.stored;
        EXPECT_EQ(store().GetString("LastDayCheckCollectCoin"), step.stored);
    }
}

TEST_F(FlowDataTest, TheDailyResetReadsTheDefaultDateAndRepairsAnUnreadableOne) {
    WriteSmallCatalogue();
    store().SetString("Alps_CollectedCoinIndexList", "2,");
    GameFlowData* flow = MakeFlowData([] { return CivilTime{1970, 1, 1}; });
    EXPECT_EQ(store().GetString("Alps_CollectedCoinIndexList"), "2,")
        << "1 January 1970 is the absent key's date, not later than it";
    // Since no reset was due, no date was written either; the key appears with the first reset.
    EXPECT_FALSE(store().HasKey("LastDayCheckCollectCoin"));

    // Plain text, a missing part, 31 February, day 0 and a part too many. None can be compared
    // with today, so each is handled as if a reset were due: a warning, cleared coins, and today's
    // date written over the bad value.
    for (const char* damaged : {"garbage", "5:3", "31:2:2024", "0:1:2024", "5:3:2024:1"}) {
        store().SetString("LastDayCheckCollectCoin", damaged);
        store().SetString("Alps_CollectedCoinIndexList", "2,");
        // A fresh capture for each value, so a warning about an earlier one cannot satisfy the
        // check.
        LogCapture log;
        flow->CheckResetCollectCoinLevel(CivilTime{2024, 3, 5});
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "LastDayCheckCollectCoin")) << damaged;
        EXPECT_EQ(store().GetString("Alps_CollectedCoinIndexList"), "") << damaged;
        EXPECT_EQ(store().GetString("LastDayCheckCollectCoin"), "5:3:2024") << damaged;
    }
}

TEST_F(FlowDataTest, ScrollPositionsAreStoredUnderTheirOwnKeys) {
    // Nothing is stored yet, so the positions read as zero.
    EXPECT_EQ(GameFlowData::posScrollView(), Vector3());
    EXPECT_EQ(GameFlowData::posOffset(), Vector2());
    EXPECT_EQ(GameFlowData::posScrollViewSelectLevel(), 0.0f);
    EXPECT_EQ(GameFlowData::posOffsetScrollViewSelectLevel(), 0.0f);
    GameFlowData::posScrollView(Vector3{1.5f, -2, 3});
    GameFlowData::posOffset(Vector2{4, -0.25f});
    GameFlowData::posScrollViewSelectLevel(0.75f);
    GameFlowData::posOffsetScrollViewSelectLevel(-8);
    const std::pair<const char*, float> stored[] = {
        {"posScrollViewx", 1.5f},
        {"posScrollViewy", -2},
        {"posScrollViewz", 3},
        {"posOffsetx", 4},
        {"posOffsety", -0.25f},
        {"posScrollViewSelectLevel", 0.75f},
        {"posOffsetScrollViewSelectLevel", -8},
    };
    // The default 99 matches none of the expected values, so a missing or misspelt key cannot
    // pass. Each coordinate has a float key of its own.
    for (const auto& [key, value] : stored) EXPECT_EQ(store().GetFloat(key, 99), value) << key;
    EXPECT_EQ(GameFlowData::posScrollView(), (Vector3{1.5f, -2, 3}));
    EXPECT_EQ(GameFlowData::posOffset(), (Vector2{4, -0.25f}));
}

// A small stand-in pool: amounts accumulate, each take pays and moves the target up.
class CountingAchievement : public GameAchievement {
  public:
    CountingAchievement(int32_t id, int64_t target) : GameAchievement(id), target_(target) {}
    int64_t amount = 0;
    int takes = 0;
    void UpdateAchievement(int64_t more) override { amount += more; }
    void TakeReward() override {
        ++takes;
        // Doubling keeps the target predictable: runsA goes from 1 to 2 and runsB from 3 to 6.
        target_ *= 2;
    }
    bool CanReward() const override { return amount >= target_; }

  private:
    int64_t target_;
};

TEST_F(FlowDataTest, AchievementsAreReachedThroughThePoolById) {
    GameFlowData* flow = MakeFlowData();
    // The achievement file written in SetUp is an empty list.
    EXPECT_EQ(flow->CountComplete(), 0) << "the pool starts empty";
    int refreshes = 0;
    flow->OnAchievementChange += [&] { ++refreshes; };
    flow->UpdateAchievement(0, 5);
    EXPECT_EQ(refreshes, 1) << "the screen refreshes even when no achievement matched";

    auto runsA = std::make_shared<CountingAchievement>(0, 1);
    auto score = std::make_shared<CountingAchievement>(1, 1000);
    auto runsB = std::make_shared<CountingAchievement>(0, 3);
    // Two achievements share id 0 and one slot is null: updates, takes and counts must reach both
    // and step over the empty slot.
    flow->achievementPool = {runsA, score, nullptr, runsB};

    flow->UpdateAchievement(0, 2);
    EXPECT_EQ(runsA->amount, 2);
    EXPECT_EQ(runsB->amount, 2) << "every achievement with the id gets the amount";
    EXPECT_EQ(score->amount, 0);
    EXPECT_EQ(refreshes, 2);
    // The amount 2 reaches runsA's target of 1 but not runsB's 3.
    EXPECT_EQ(flow->CountComplete(), 1);

    flow->UpdateAchievement(1, 1500);
    EXPECT_EQ(flow->CountComplete(), 2);
    flow->TakeAchievement(0);
    EXPECT_EQ(runsA->takes, 1);
    // runsB was taken although 2 is below its target of 3: TakeAchievement does not ask CanReward
    // first, so a caller has to check that before taking.
    EXPECT_EQ(runsB->takes, 1);
    EXPECT_EQ(score->takes, 0);
    EXPECT_EQ(flow->CountComplete(), 2) << "2 still covers runsA's next target of 2";
    flow->TakeAchievement(7);
    // An id that matches nothing takes nothing, so the total stays at the two takes from before.
    EXPECT_EQ(runsA->takes + runsB->takes + score->takes, 2);
}

}  // namespace
}  // namespace crashlab::testing
