// The catalogue and text packs that ship in content/: they load without a problem, the items the
// game relies on are there (the dolls are the full doll templates), and every text key the screens
// look up is translated in every pack with the same placeholders as the English text. The
// catalogue's templates carry the game's own components, so every component is registered here.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "gameplay/GameComponents.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "progression/ProgressionFixture.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollAnima.h"

namespace crashlab::testing {
namespace {

// Every text key the game's screens look up.
const char* const kTextKeys[] = {
    "rewardtext",
    "coinamount",
    "completedismount",
    "scorepoints",
    "breakbonetimes",
    "dismemberparts",
    "onairfor",
    "doflips",
    "breakvehicleparts",
    "earncoins",
    "watchvideostime",
    "collect",
    "completed",
    "unlockmissionscore",
    "unlockmissionscorewithvehicle",
    "today",
    "day",
    "dollnotowned",
    "nodollonkey",
    "selectdoll",
    "selectvehicle",
    "selectkit",
    "selectprop",
    "menu_tagline",
    "menu_play",
    "menu_daily",
    "menu_wheel",
    "menu_bonus",
    "menu_event",
    "menu_looks",
    "menu_shop",
    "menu_stats",
    "menu_awards",
    "menu_back",
    "menu_settings",
    "menu_sound",
    "menu_slow",
    "menu_language",
    "level_select",
    "level_locked",
    "level_play",
    "level_buy",
    "level_try",
    "level_bonus",
    "level_coins",
    "level_unlocks",
    "page_shop",
    "page_stats",
    "page_awards",
    "shop_dolls",
    "shop_vehicles",
    "shop_kits",
    "shop_props",
    "switch_on",
    "switch_off",
    "recovery_damaged",
    "recovery_empty",
    "recovery_salvaged",
    "recovery_fromcopy",
    "recovery_lostsome",
    "recovery_startover",
};

// Gathers the numbered marks of a text as a set, so order and repetition do not matter: "{1} of
// {0}, {1}" gives {0} and {1}. A translation may therefore reorder or repeat them but not drop or
// add one. Only digits between braces match.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

class ShippedContentTest : public ProgressionTest {
  protected:
    // Registration comes before any test calls MakeFlowData, because loading the catalogue needs
    // the component types to be known.
    void SetUp() override {
        ProgressionTest::SetUp();
        RegisterGameComponents();
    }
};

TEST_F(ShippedContentTest, TheCatalogueLoadsWithTheStarterItems) {
    // The capture has to exist before the catalogue loads, or messages from loading would be
    // missed.
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    InstantiateObject* doll = flow->GetDollPrefab(0);
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->itemName, "Default Doll");
    EXPECT_EQ(doll->price, 0);
    // The same pointer is expected by id and by name, not merely an equal item.
    EXPECT_EQ(flow->GetDollPrefab("Default Doll"), doll);
    // Each doll item is the doll itself, ready to be copied into a run.
    const auto& dolls = flow->PoolOf(SHOP_TYPE::DOLL);
    // The count is exact, so adding or removing a shipped doll means changing it here.
    ASSERT_EQ(dolls.size(), 4u);
    std::set<std::string> dollNames;
    for (const auto& item : dolls) {
        ASSERT_TRUE(item);
        // The pool hands out the base item type. The cast gives null for an item that is not built
        // as a Doll.
        EXPECT_TRUE(dynamic_cast<Doll*>(item.get())) << item->itemName;
        EXPECT_TRUE(item->gameObject()->GetComponent<DollAnima>()) << item->itemName;
        // A lookup by name returns one object, so two items sharing a name could not both pass
        // this.
        EXPECT_EQ(flow->GetDollPrefab(item->itemName), item.get());
        dollNames.insert(item->itemName);
    }
    EXPECT_EQ(dollNames.size(), dolls.size()) << "item names key purchases, so they must differ";
    InstantiateObject* vehicle = flow->GetVehiclePrefab(0);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->price, 0);
    for (SHOP_TYPE kind : {SHOP_TYPE::DOLL, SHOP_TYPE::VEHICLE, SHOP_TYPE::KIT, SHOP_TYPE::PROP}) {
        const auto& pool = flow->PoolOf(kind);
        // Ids must run 0, 1, 2 and so on without gaps, equal to the position in the pool.
        for (size_t i = 0; i < pool.size(); ++i)
            EXPECT_EQ(pool[i]->id, static_cast<int32_t>(i)) << ShopTypeName(kind) << " in id order";
    }
    // This has to stop the test when it fails, since the loop below indexes entries 0 to 2
    // directly.
    ASSERT_GE(flow->levelList.size(), 3u);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(flow->levelList[i]->price, 0) << "LEVEL" << i << " is free";
        EXPECT_EQ(flow->levelList[i]->levelID, i);
        EXPECT_FALSE(flow->levelList[i]->levelName.empty());
        names.insert(flow->levelList[i]->levelName);
    }
    EXPECT_EQ(names.size(), 3u) << "level names stem stored keys, so they must differ";
}

TEST_F(ShippedContentTest, EveryTextKeyIsTranslatedInEveryPackWithTheEnglishPlaceholders) {
    LogCapture log;
    GameFlowData* flow = MakeFlowData();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_TRUE(flow->SelectLangpack("English"));
    // The reference is still used after other languages are selected below, so the English pack
    // must stay loaded while selectedLangpack points elsewhere.
    const TextPack& english = *flow->selectedLangpack;
    // Equal counts, together with finding each listed key below, mean the pack holds no extra key.
    // A new text therefore needs an entry in the list above as well as in the packs.
    EXPECT_EQ(english.texts().size(), std::size(kTextKeys)) << "no key without a user";

    for (std::string_view language : GameFlowData::kLanguages) {
        ASSERT_TRUE(flow->SelectLangpack(language));
        const TextPack& pack = *flow->selectedLangpack;
        for (const char* key : kTextKeys) {
            SCOPED_TRACE(std::string(language) + " \"" + key + "\"");
            const std::string* text = pack.Find(key);
            // A missing key ends the test here, because the lines below dereference the text.
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->empty());
            EXPECT_EQ(Placeholders(*text), Placeholders(*english.Find(key)));
            if (language != "English") {
                // A text that is rightly the same word in both languages would fail too, so each
                // translation has to differ from the English in some way.
                EXPECT_NE(*text, *english.Find(key)) << "translated, not copied";
            }
        }
        EXPECT_EQ(pack.texts().size(), std::size(kTextKeys));
    }
    // The strings format cleanly with their arguments (a broken placeholder logs an error).
    log.Clear();
    for (std::string_view language : GameFlowData::kLanguages) {
        flow->SelectLangpack(language);
        const TextPack& pack = *flow->selectedLangpack;
        // The number 2000 contains no 5, so a 5 found in the result cannot have come from the
        // first argument.
        const std::string text = Format(pack.Get("unlockmissionscore"), 2000, 5);
        EXPECT_NE(text.find("2000"), std::string::npos) << language;
        EXPECT_NE(text.find('5'), std::string::npos) << language;
        EXPECT_NE(Format(pack.Get("earncoins"), 1500).find("1500"), std::string::npos);
    }
    // No line of any level is allowed here, which is stricter than counting errors.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace crashlab::testing
