/*
 * Builds the game's catalogue from content files and answers lookups on it, and reads and writes
 * small persistent values through the shared settings store. LoadOnceTime drives start-up:
 * LoadCatalogue reads the index and hands each pool a maker function, and the objects come into
 * being when that pool is first used, through MakeItems or MakeLevels, which share MakeEntries.
 * Made items sit under one inactive root and are found again by id, name or game object. Levels
 * are numbered by their place in the price order, so SortLevels has to follow a LoadCatalogue
 * before level ids mean anything. Free trials, achievements and the daily coin reset work on the
 * lists loaded here.
 */
#include "progression/GameFlowData.h"

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "progression/StoredText.h"

namespace crashlab {

namespace {

SettingsStore& Store() {
    return SettingsStore::Shared();
}

// PoolOf returns a reference, so the empty answer for kinds without a pool needs an object that
// outlives the call.
const std::vector<Ref<InstantiateObject>> kNoItems;

// Linear search in list order, so with duplicate ids the earlier entry wins. Empty refs are
// skipped. The pointer returned is the catalogue's own dormant object, which the next
// LoadCatalogue destroys, so it must not be kept across a reload.
InstantiateObject* FindById(const std::vector<Ref<InstantiateObject>>& pool, int32_t id) {
    for (const auto& item : pool)
        if (item && item->id == id) return item.get();
    Log::Info("Get Item Fail: id=" + std::to_string(id));
    return nullptr;
}

InstantiateObject* FindByName(const std::vector<Ref<InstantiateObject>>& pool,
                              std::string_view name) {
    for (const auto& item : pool)
        if (item && item->itemName == name) return item.get();
    Log::Info("Get Item Fail: " + std::string(name));
    return nullptr;
}

// The stored "d:m:y" date, or nullopt when it does not read as a real date.
std::optional<CivilTime> ReadDayMonthYear(std::string_view text) {
    const auto pieces = SplitKeepEmpty(text, ':');
    // The count must be exact: "5:3" and "5:3:2024:7" are both refused rather than read in part.
    if (pieces.size() != 3) return std::nullopt;
    auto day = ParseDecimal(pieces[0]);
    auto month = ParseDecimal(pieces[1]);
    auto year = ParseDecimal(pieces[2]);
    if (!day || !month || !year) return std::nullopt;
    // The ranges are tested on the parsed values before the casts to int below, so an oversized
    // number cannot be narrowed into a plausible date.
    if (*day < 1 || *day > 31 || *month < 1 || *month > 12 || *year < 1 || *year > 9999)
        return std::nullopt;
    CivilTime date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    // Catches what the separate ranges let through, such as 31:2:2024, where day and month are
    // each in range but the date does not exist.
    if (!IsValid(date)) return std::nullopt;
    return date;
}

// Compares year, then month, then day: 1 March 2024 is later than 29 February 2024 because 3 > 2
// settles it before the days are looked at. The same day gives false, and any time of day is
// ignored.
bool IsLaterDay(const CivilTime& a, const CivilTime& b) {
    return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
}

// The index's pool keys, in the order they are made.
enum class Pool { Dolls, Vehicles, Kits, Props, Levels };
constexpr std::pair<std::string_view, Pool> kPoolKeys[] = {{"dolls", Pool::Dolls},
                                                           {"vehicles", Pool::Vehicles},
                                                           {"kits", Pool::Kits},
                                                           {"props", Pool::Props},
                                                           {"levels", Pool::Levels}};

}  // namespace

// ---- start-up -------------------------------------------------------------------------------

void GameFlowData::LoadOnceTime() {
    LoadCatalogue();
    LoadAchievements();
    LoadCustomizeSamples();
    LoadTextPacks();
    // The count is kept in the settings store and would otherwise carry over from the previous
    // run, so start-up sets it back to zero.
    PlayCount(0);
    TimeInEditorMode = 0;
    // Goes through levelList only when a new day has begun, which makes the levels at this point.
    // SortLevels below copes with both cases, and the reset works by level name, so it does not
    // need the sorted order.
    CheckResetCollectCoinLevel();
    SortLevels();
    // Keeping the screen from dimming needs nothing here: SDL disables the screen saver for as
    // long as its window is open.
}

bool GameFlowData::LoadCatalogue() {
    // The lists are emptied before the root is destroyed, because they refer to objects below it.
    // All old state goes before the index is read, so a failed reload leaves empty pools, not the
    // previous ones.
    _dollPoolPrefab.Reset();
    _vehiclePoolPrefab.Reset();
    _kitPoolPrefab.Reset();
    _propPoolPrefab.Reset();
    levelList.Reset();
    // A reload forgets an earlier request to sort. SortLevels must be called again after it, or
    // the new levels stay in index order without their position ids.
    sortLevelsWhenMade_ = false;
    if (catalogueRoot_) Destroy(catalogueRoot_.get());
    catalogueRoot_ = nullptr;
    // The map is keyed by object address. Entries of destroyed items must go, since a new object
    // could be given the same address.
    templateNames_.clear();
    templates_.Clear();  // a reload reads the files again

    const std::filesystem::path indexFile = Files::ContentFolder() / "catalogue" / "catalogue.json";
    const std::string source = indexFile.string();
    std::string error;
    auto text = Files::ReadAll(indexFile, &error);
    if (!text) {
        Log::Error("Catalogue: " + error);
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test handles together with a wrong top-level type.
    auto index = nlohmann::json::parse(*text, nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        Log::Error(source + ": expected a JSON object of pool name -> list of template names");
        return false;
    }
    // This pass only reports misspelt or unsupported keys; the load carries on with the known
    // ones.
    for (auto& [key, value] : index.items()) {
        bool known = false;
        for (const auto& [name, pool] : kPoolKeys) known = known || key == name;
        if (!known) Log::Error(source + ": unknown pool \"" + key + "\"");
    }

    // Inactive, so nothing made below it wakes.
    GameObject* root = GameObject::Create("Catalogue", &transform());
    root->SetActive(false);
    catalogueRoot_ = root;

    for (const auto& [key, pool] : kPoolKeys) {
        auto names = index.find(key);
        // A pool absent from the index is allowed and simply stays empty.
        if (names == index.end()) continue;
        if (!names->is_array()) {
            Log::Error(source + ": \"" + std::string(key) + "\" must be a list of template names");
            continue;
        }
        std::vector<IndexEntry> entries;
        for (size_t i = 0; i < names->size(); ++i) {
            const auto& name = (*names)[i];
            IndexEntry entry{source + ": " + std::string(key) + "[" + std::to_string(i) + "]",
                             std::nullopt};
            // An entry that is not a string keeps its place without a name. MakeEntries reports it
            // with its position when the pool is made.
            if (name.is_string()) entry.name = name.get<std::string>();
            entries.push_back(std::move(entry));
        }
        if (pool == Pool::Levels) {
            // The maker runs later, so it owns its entries and reads sortLevelsWhenMade_ at that
            // time. This lets a SortLevels call that comes after LoadCatalogue still take effect.
            levelList.Reset([this, entries = std::move(entries)] {
                auto levels = MakeLevels(entries);
                if (sortLevelsWhenMade_) SortLevelList(levels);
                return levels;
            });
            continue;
        }
        auto& target = pool == Pool::Dolls      ? _dollPoolPrefab
                       : pool == Pool::Vehicles ? _vehiclePoolPrefab
                       : pool == Pool::Kits     ? _kitPoolPrefab
                                                : _propPoolPrefab;
        target.Reset([this, entries = std::move(entries)] { return MakeItems(entries); });
    }
    return true;
}

bool GameFlowData::LoadCustomizeSamples() {
    // Cleared first, so that each failing path below leaves no samples from an earlier load.
    customizeSamples = {};
    const std::filesystem::path file = Files::ContentFolder() / "catalogue" / "customize.json";
    // Content without customisation offers no choices; that is no fault.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return false;
    std::string error;
    auto samples = CustomizeSamples::Load(file, &error);
    if (!samples) {
        Log::Error("Customisation samples: " + error);
        return false;
    }
    customizeSamples = std::move(*samples);
    return true;
}

bool GameFlowData::LoadAchievements() {
    achievementPool.clear();
    const std::filesystem::path file = Files::ContentFolder() / "catalogue" / "achievements.json";
    std::string error;
    auto text = Files::ReadAll(file, &error);
    if (!text) {
        Log::Error("Achievements: " + error);
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // A parse failure yields a discarded value, which is not an array either, so broken text and a
    // wrong top-level type end here alike.
    if (!json.is_array()) {
        Log::Error("Achievements: " + file.string() + " is not a JSON array");
        return false;
    }
    for (const nlohmann::json& entry : json) {
        // The object test must come first, because value() throws on anything else. A missing key
        // yields a null value, which fails the type test, so the entry is skipped and the rest
        // still load.
        if (!entry.is_object() || !entry.value("achieID", nlohmann::json()).is_number_integer() ||
            !entry.value("prepKey", nlohmann::json()).is_string()) {
            Log::Error(
                "Achievements: an entry without an integer achieID and a prepKey is left out");
            continue;
        }
        // A missing baseAmount or baseReward reads as 0; only the id and the key stem are
        // required.
        achievementPool.push_back(std::make_shared<GameAchievement>(
            entry["achieID"].get<int32_t>(), entry.value("baseAmount", 0),
            entry.value("baseReward", 0), entry["prepKey"].get<std::string>()));
    }
    return true;
}

// Runs when a pool is first used, possibly long after the index was read. Unusable entries are
// dropped, so the result can be shorter than the input and positions in it need not match the
// index.
std::vector<GameObject*> GameFlowData::MakeEntries(const std::vector<IndexEntry>& entries,
                                                   bool levels) {
    std::vector<GameObject*> made;
    if (!catalogueRoot_) return made;
    for (const IndexEntry& entry : entries) {
        if (!entry.name) {
            Log::Error(entry.where + ": expected a template name");
            continue;
        }
        const Template* prefab = templates_.Get(*entry.name);
        if (!prefab) continue;  // the library has logged why
        GameObject* item = Instantiate(*prefab, &catalogueRoot_->transform());
        if (!item) continue;
        // The kind is judged by a component on the instantiated object, so the copy has to be made
        // before it can be rejected; a rejected one is destroyed below and never enters
        // templateNames_.
        const bool usable = levels ? item->GetComponent<CatalogueLevel>() != nullptr
                                   : item->GetComponent<InstantiateObject>() != nullptr;
        if (usable) {
            templateNames_[item] = *entry.name;
            made.push_back(item);
            continue;
        }
        Log::Error(entry.where + ": template \"" + *entry.name +
                   (levels ? "\" has no level component on its root"
                           : "\" has no InstantiateObject on its root"));
        Destroy(item);
    }
    return made;
}

std::vector<Ref<InstantiateObject>> GameFlowData::MakeItems(
    const std::vector<IndexEntry>& entries) {
    std::vector<Ref<InstantiateObject>> items;
    for (GameObject* item : MakeEntries(entries, false))
        items.emplace_back(item->GetComponent<InstantiateObject>());
    return items;
}

std::vector<Ref<CatalogueLevel>> GameFlowData::MakeLevels(const std::vector<IndexEntry>& entries) {
    std::vector<Ref<CatalogueLevel>> levels;
    for (GameObject* item : MakeEntries(entries, true))
        levels.emplace_back(item->GetComponent<CatalogueLevel>());
    return levels;
}

// Loads the packs in kLanguages order, which makes index 0 English, the pack the others fall back
// to. Each pack is held by unique_ptr, so the raw pointers used for fallback and selection stay
// valid as the vector grows. Reloading selects English again.
void GameFlowData::LoadTextPacks() {
    const std::filesystem::path folder = Files::ContentFolder() / "texts";
    langpacks_.clear();
    for (std::string_view language : kLanguages)
        langpacks_.push_back(
            std::make_unique<TextPack>(TextPack::Load(folder, std::string(language))));
    // Starts at 1 so that the English pack is not made its own fallback.
    for (size_t i = 1; i < langpacks_.size(); ++i) langpacks_[i]->SetFallback(langpacks_[0].get());
    selectedLangpack = langpacks_[0].get();
}

std::string GameFlowData::SelectedText(std::string_view key) {
    const GameFlowData* flow = Instance();
    return flow && flow->selectedLangpack ? flow->selectedLangpack->Get(key) : std::string(key);
}

bool GameFlowData::SelectLangpack(std::string_view language) {
    for (const auto& pack : langpacks_)
        if (pack->language() == language) {
            selectedLangpack = pack.get();
            return true;
        }
    return false;
}

// ---- lookups --------------------------------------------------------------------------------

InstantiateObject* GameFlowData::GetDollPrefab(int32_t id) const {
    return FindById(_dollPoolPrefab, id);
}
InstantiateObject* GameFlowData::GetVehiclePrefab(int32_t id) const {
    return FindById(_vehiclePoolPrefab, id);
}
InstantiateObject* GameFlowData::GetKitPrefab(int32_t id) const {
    return FindById(_kitPoolPrefab, id);
}
InstantiateObject* GameFlowData::GetPropPrefab(int32_t id) const {
    return FindById(_propPoolPrefab, id);
}
InstantiateObject* GameFlowData::GetDollPrefab(std::string_view name) const {
    return FindByName(_dollPoolPrefab, name);
}
InstantiateObject* GameFlowData::GetVehiclePrefab(std::string_view name) const {
    return FindByName(_vehiclePoolPrefab, name);
}
InstantiateObject* GameFlowData::GetKitPrefab(std::string_view name) const {
    return FindByName(_kitPoolPrefab, name);
}
InstantiateObject* GameFlowData::GetPropPrefab(std::string_view name) const {
    return FindByName(_propPoolPrefab, name);
}

std::optional<std::filesystem::path> GameFlowData::TemplateFileOf(
    const InstantiateObject& item) const {
    // Matches the pool object itself. A live copy made from it has another address and gives
    // nullopt.
    auto it = templateNames_.find(item.gameObject());
    if (it == templateNames_.end()) return std::nullopt;
    return templates_.PathOf(it->second);
}

const std::vector<Ref<InstantiateObject>>& GameFlowData::PoolOf(SHOP_TYPE type) const {
    switch (type) {
        case SHOP_TYPE::DOLL:
            return _dollPoolPrefab;
        case SHOP_TYPE::VEHICLE:
            return _vehiclePoolPrefab;
        case SHOP_TYPE::KIT:
            return _kitPoolPrefab;
        case SHOP_TYPE::PROP:
            return _propPoolPrefab;
        default:
            return kNoItems;
    }
}

int32_t GameFlowData::GetLevelId(std::string_view levelName) const {
    for (const auto& level : levelList)
        if (level && level->levelName == levelName) return level->levelID;
    Log::Info("Get Level Id Fail: " + std::string(levelName));
    return -1;
}

void GameFlowData::SortLevels() {
    // Asking made() first avoids using the list, which would make all levels just to sort them.
    if (!levelList.made()) {
        sortLevelsWhenMade_ = true;  // the levels are sorted as they are made
        return;
    }
    SortLevelList(levelList.items());
}

// Do not replace this with a library sort, since ties must land as they do here. Prices A=5, B=5,
// C=1: C swaps with A, giving C, B, A, and B and A then stay because neither is cheaper. A stable
// sort would give C, A, B and so different ids.
void GameFlowData::SortLevelList(std::vector<Ref<CatalogueLevel>>& levels) {
    const size_t n = levels.size();
    // Written as i + 1 < n because n is unsigned: n - 1 would wrap for an empty list.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (levels[i] && levels[j] && levels[j]->price < levels[i]->price)
                std::swap(levels[i], levels[j]);
    // An empty slot still uses up its number, so an id remains the level's index in the list.
    for (size_t i = 0; i < n; ++i)
        if (levels[i]) levels[i]->levelID = levels[i]->levelOrder = static_cast<int32_t>(i);
}

// ---- free trials ----------------------------------------------------------------------------

void GameFlowData::AddFreeTrial(FreeTrialEntry item) {
    // Null entries and entries already listed are ignored without raising the event.
    if (!item || CheckFreeTrialItem(item)) return;
    freeTrialItem.push_back(std::move(item));
    isFreeTrialItem = true;
    OnAddFreeTrialItem.Invoke(freeTrialItem);
}

bool GameFlowData::CheckFreeTrialItem(const FreeTrialEntry& item) const {
    return std::find(freeTrialItem.begin(), freeTrialItem.end(), item) != freeTrialItem.end();
}

void GameFlowData::ResetFreeTrialList() {
    // Empties the list only: isFreeTrialItem keeps its value and no event is raised.
    freeTrialItem = FreeTrialList();
}

// ---- stored values --------------------------------------------------------------------------

int32_t GameFlowData::PlayCount() {
    return Store().GetInt(kPlayCountKey, 0);
}
void GameFlowData::PlayCount(int32_t value) {
    Store().SetInt(kPlayCountKey, value);
}

Vector3 GameFlowData::posScrollView() {
    // Vectors are stored as one float per axis, the axis letter ending the key. Getter and setter
    // must spell the keys alike; an unset axis reads 0.
    return {Store().GetFloat("posScrollViewx", 0), Store().GetFloat("posScrollViewy", 0),
            Store().GetFloat("posScrollViewz", 0)};
}
void GameFlowData::posScrollView(Vector3 value) {
    Store().SetFloat("posScrollViewx", value.x);
    Store().SetFloat("posScrollViewy", value.y);
    Store().SetFloat("posScrollViewz", value.z);
}

float GameFlowData::posScrollViewSelectLevel() {
    return Store().GetFloat("posScrollViewSelectLevel", 0);
}
void GameFlowData::posScrollViewSelectLevel(float value) {
    Store().SetFloat("posScrollViewSelectLevel", value);
}

Vector2 GameFlowData::posOffset() {
    return {Store().GetFloat("posOffsetx", 0), Store().GetFloat("posOffsety", 0)};
}
void GameFlowData::posOffset(Vector2 value) {
    Store().SetFloat("posOffsetx", value.x);
    Store().SetFloat("posOffsety", value.y);
}

float GameFlowData::posOffsetScrollViewSelectLevel() {
    return Store().GetFloat("posOffsetScrollViewSelectLevel", 0);
}
void GameFlowData::posOffsetScrollViewSelectLevel(float value) {
    Store().SetFloat("posOffsetScrollViewSelectLevel", value);
}

// ---- achievements ---------------------------------------------------------------------------

void GameFlowData::UpdateAchievement(int32_t id, int64_t amount) {
    // There is no early exit, so entries sharing an id all advance. The event is raised even when
    // no entry matched.
    for (const auto& achievement : achievementPool)
        if (achievement && achievement->achieID == id) achievement->UpdateAchievement(amount);
    OnAchievementChange.Invoke();
}

void GameFlowData::TakeAchievement(int32_t id) {
    // CanReward is not consulted here, and unlike UpdateAchievement this raises no
    // OnAchievementChange.
    for (const auto& achievement : achievementPool)
        if (achievement && achievement->achieID == id) achievement->TakeReward();
}

// Counts achievements, not steps. With baseAmount 10 the first two targets are 10 and 24, so an
// amount of 30 at step 0 covers both but adds one.
int32_t GameFlowData::CountComplete() const {
    int32_t count = 0;
    for (const auto& achievement : achievementPool)
        if (achievement && achievement->CanReward()) ++count;
    return count;
}

// ---- daily coin reset -----------------------------------------------------------------------

CivilTime GameFlowData::LocalToday() {
    const CivilTime now = LocalNow();
    return CivilTime{now.year, now.month, now.day};
}

void GameFlowData::CheckResetCollectCoinLevel() {
    // An empty localToday falls back to the device clock.
    CheckResetCollectCoinLevel(localToday ? localToday() : LocalToday());
}

void GameFlowData::CheckResetCollectCoinLevel(const CivilTime& today) {
    const std::string stored = Store().GetString(kLastDayCheckCollectCoinKey,
                                                 std::string(kDefaultLastDayCheckCollectCoin));
    auto last = ReadDayMonthYear(stored);
    // An unreadable date falls through to the reset, which also replaces it with a valid one. A
    // readable date stops here unless today is strictly later, so a clock set back causes no reset
    // until it passes the stored day. The 1:1:1970 default makes a first start reset.
    if (!last)
        Log::Warning("LastDayCheckCollectCoin holds \"" + stored +
                     "\", not a day:month:year date; resetting the collected coins");
    else if (!IsLaterDay(today, *last))
        return;
    // Written without zero padding in the order ReadDayMonthYear expects, for example "5:3:2024"
    // for 5 March 2024.
    Store().SetString(kLastDayCheckCollectCoinKey, std::to_string(today.day) + ":" +
                                                       std::to_string(today.month) + ":" +
                                                       std::to_string(today.year));
    // The key is the level's name plus the suffix, so a level called "Ramp" uses
    // "Ramp_CollectedCoinIndexList". Levels no longer in the list keep what they had stored.
    for (const auto& level : levelList)
        if (level) Store().SetString(level->levelName + std::string(kCollectedCoinSuffix), "");
}

}  // namespace crashlab
