#pragma once
// The long-lived catalogue of everything the player can choose (levels, dolls, vehicles, kits,
// props, achievements) and the little state that flows between the menu and gameplay scenes: the
// level to load, the play mode, free trials, which list the menu opens, the play count, the daily
// reset of in-level coins and the selected text pack.
//
// The pools come from content: <content>/catalogue/catalogue.json names the template of every
// item (docs/progression.md). The index is read at start; each pool's templates are read and made
// the first time that pool (or a lookup in it) is used, each once, as a dormant object under an
// inactive "Catalogue" child of this object, the way a template asset sits unwoken in memory: its
// item data can be read and its methods called, and the game makes live copies of it with
// Instantiate(prefab->gameObject(), ...). Nothing in a dormant object ever wakes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Singletons.h"
#include "platform/text/DateTimeText.h"
#include "progression/CatalogueLevel.h"
#include "progression/CatalogueList.h"
#include "progression/CustomizeSamples.h"
#include "progression/GameAchievement.h"
#include "progression/InstantiateObject.h"
#include "progression/ShopType.h"
#include "progression/TextPack.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

// Trial entries are compared by identity, not by kind and id: two entries made separately for the
// same vehicle are two trials, each announced.
using FreeTrialEntry = std::shared_ptr<const UnlockableByPlayShopItem>;
using FreeTrialList = std::vector<FreeTrialEntry>;

class GameFlowData : public GameSingleton<GameFlowData> {
  public:
    static constexpr std::array<std::string_view, 5> kLanguages = {"English", "Russian", "German",
                                                                   "Spanish", "Italian"};
    static constexpr std::string_view kPlayCountKey = "PlayCount";
    static constexpr std::string_view kLastDayCheckCollectCoinKey = "LastDayCheckCollectCoin";
    static constexpr std::string_view kDefaultLastDayCheckCollectCoin = "1:1:1970";  // d:m:y
    static constexpr std::string_view kCollectedCoinSuffix = "_CollectedCoinIndexList";

    // ---- catalogue ------------------------------------------------------------------------
    Ref<CatalogueLevel> levelPrefab;               // the level the gameplay scene spawns
    CatalogueList<Ref<CatalogueLevel>> levelList;  // built-in levels, sorted at start
    // Read from <content>/catalogue/achievements.json at start, in the file's order.
    std::vector<std::shared_ptr<GameAchievement>> achievementPool;

    const std::vector<Ref<InstantiateObject>>& DollPoolPrefab() const {
        return _dollPoolPrefab.items();
    }
    const std::vector<Ref<InstantiateObject>>& VehiclePoolPrefab() const {
        return _vehiclePoolPrefab.items();
    }
    const std::vector<Ref<InstantiateObject>>& KitPoolPrefab() const {
        return _kitPoolPrefab.items();
    }
    const std::vector<Ref<InstantiateObject>>& PropPoolPrefab() const {
        return _propPoolPrefab.items();
    }

    // The first item of the pool with that id; none logs "Get Item Fail: id=" and the id.
    InstantiateObject* GetDollPrefab(int32_t id) const;
    InstantiateObject* GetVehiclePrefab(int32_t id) const;
    InstantiateObject* GetKitPrefab(int32_t id) const;
    InstantiateObject* GetPropPrefab(int32_t id) const;
    // The first item whose itemName is exactly `name`; none logs "Get Item Fail: " and the name.
    // The kind's own component (Doll, Vehicle, ...) is on the same object.
    InstantiateObject* GetDollPrefab(std::string_view name) const;
    InstantiateObject* GetVehiclePrefab(std::string_view name) const;
    InstantiateObject* GetKitPrefab(std::string_view name) const;
    InstantiateObject* GetPropPrefab(std::string_view name) const;
    // The pool of a kind; DOLL, VEHICLE, KIT and PROP have one, the other kinds an empty list.
    const std::vector<Ref<InstantiateObject>>& PoolOf(SHOP_TYPE type) const;
    // The file of the template a pool item was made from (an item's picture is made again when
    // its text changes); nullopt for an object that is not a pool item.
    std::optional<std::filesystem::path> TemplateFileOf(const InstantiateObject& item) const;

    // The levelID of the first level with that name; none logs "Get Level Id Fail: " and the
    // name and gives -1.
    int32_t GetLevelId(std::string_view levelName) const;

    // Orders levelList by price with the exchange sort whose outcome every stored level key
    // depends on (equal prices may change places), then sets levelID = levelOrder = position.
    // While the levels are not made yet, they are sorted as they are made.
    void SortLevels();

    // Reads <content>/catalogue/catalogue.json (replacing what the pools held); each pool's items
    // are made when the pool is first used. Problems are logged (an entry's when its pool is
    // made); an entry that cannot be used is left out. False when the index itself cannot be read.
    bool LoadCatalogue();
    // Reads the achievement pool; false (pool empty) when the file cannot be read.
    bool LoadAchievements();
    // The scene customisation's samples, read from <content>/catalogue/customize.json at start.
    CustomizeSamples customizeSamples;
    // Reads them; false (no samples) when the file cannot be read or is not valid.
    bool LoadCustomizeSamples();

    // ---- flow state -----------------------------------------------------------------------
    bool loadLevelsList = false;  // which list the menu opens on return
    bool loadEditorLevel = false;
    bool loadOnlineLevel = false;
    PlayMode currentPlayMode = PlayMode::Normal;
    float TimeInEditorMode = 0;  // seconds in the editor since launch
    int32_t simulateCount = 0;   // runs launched since launch

    // The selected text pack; never null once the catalogue has started. Missing keys show the
    // English text (see TextPack).
    const TextPack* selectedLangpack = nullptr;
    // Selects one of kLanguages; false (selection unchanged) for any other name.
    bool SelectLangpack(std::string_view language);
    // The key's text in the selected pack; the key itself while there is no catalogue or pack
    // (in tests that build a screen alone).
    static std::string SelectedText(std::string_view key);

    // ---- free trials ----------------------------------------------------------------------
    FreeTrialList freeTrialItem;
    bool isFreeTrialItem = false;  // a trial was granted in this gameplay scene
    // The level to load is played on trial (not owned): set by the menu when it starts the level,
    // cleared when a run on it is launched.
    bool isFreeTrialLevel = false;
    Event<const FreeTrialList&> OnAddFreeTrialItem;

    // Adds the entry unless this very entry is listed; then sets isFreeTrialItem and raises
    // OnAddFreeTrialItem with the whole list.
    void AddFreeTrial(FreeTrialEntry item);
    bool CheckFreeTrialItem(const FreeTrialEntry& item) const;
    void ResetFreeTrialList();

    // ---- stored values --------------------------------------------------------------------
    static int32_t PlayCount();
    static void PlayCount(int32_t value);
    static Vector3 posScrollView();
    static void posScrollView(Vector3 value);
    static float posScrollViewSelectLevel();
    static void posScrollViewSelectLevel(float value);
    static Vector2 posOffset();
    static void posOffset(Vector2 value);
    static float posOffsetScrollViewSelectLevel();
    static void posOffsetScrollViewSelectLevel(float value);

    // ---- achievements ---------------------------------------------------------------------
    // Every pool achievement with that id gets the amount; then OnAchievementChange.
    void UpdateAchievement(int32_t id, int64_t amount);
    // Every pool achievement with that id pays its reward.
    void TakeAchievement(int32_t id);
    // How many pool achievements can be rewarded now.
    int32_t CountComplete() const;
    // Raised after every UpdateAchievement dispatch, so the achievement screen can refresh.
    Event<> OnAchievementChange;

    // ---- daily coin reset -----------------------------------------------------------------
    // When today (local calendar date) is later than the stored "LastDayCheckCollectCoin", stores
    // today and empties the collected-coin list of every level in levelList.
    void CheckResetCollectCoinLevel();
    void CheckResetCollectCoinLevel(const CivilTime& today);
    // Today's local date; the device clock unless replaced (before the object wakes, in tests).
    std::function<CivilTime()> localToday = LocalToday;
    static CivilTime LocalToday();

  protected:
    void LoadOnceTime() override;

  private:
    CatalogueList<Ref<InstantiateObject>> _dollPoolPrefab;
    CatalogueList<Ref<InstantiateObject>> _vehiclePoolPrefab;
    CatalogueList<Ref<InstantiateObject>> _kitPoolPrefab;
    CatalogueList<Ref<InstantiateObject>> _propPoolPrefab;

    // One index entry: where it stands ("<file>: dolls[2]") and its template name, or none when
    // the entry is not a string.
    struct IndexEntry {
        std::string where;
        std::optional<std::string> name;
    };
    // Parses and makes the entries of one pool under the catalogue root.
    std::vector<GameObject*> MakeEntries(const std::vector<IndexEntry>& entries, bool levels);
    std::vector<Ref<InstantiateObject>> MakeItems(const std::vector<IndexEntry>& entries);
    std::vector<Ref<CatalogueLevel>> MakeLevels(const std::vector<IndexEntry>& entries);
    static void SortLevelList(std::vector<Ref<CatalogueLevel>>& levels);
    bool sortLevelsWhenMade_ = false;

    // Dormant items keep TemplateRefs into this library, so it lives as long as they do.
    TemplateLibrary templates_;
    Ref<GameObject> catalogueRoot_;
    std::map<const GameObject*, std::string> templateNames_;  // pool item -> its template
    std::vector<std::unique_ptr<TextPack>> langpacks_;        // in kLanguages order

    void LoadTextPacks();
};

}  // namespace crashlab
