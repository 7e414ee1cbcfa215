/*
 * Reads and writes the player's saved values through the shared settings store, turning its
 * numbers and strings into balances, lists and switches. Coin changes all pass through
 * Coin(int64_t), which clamps, stores and announces them. Owned items and best scores are each one
 * string of pieces joined by '-', so a change to either reads the whole list, edits it and writes
 * it back. Where a write returns a bool, callers can tell that the store refused it.
 */
#include "progression/PlayerPersistentData.h"

#include <algorithm>
#include <limits>

#include "platform/core/Numbers.h"
#include "platform/storage/Settings.h"
#include "progression/StoredText.h"

namespace crashlab {

namespace {

SettingsStore& Store() {
    return SettingsStore::Shared();
}

std::string StoredString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, std::string(fallback));
}

// One best-score entry "levelId:score"; nullopt when its level part does not read as a number.
struct ScoreEntry {
    int64_t level = 0;
    std::optional<int64_t> score;  // nullopt when unreadable
};

// Splits at the first colon. "5:abc" gives level 5 with an unreadable score, so setBestScore() can
// still find and replace it, while "abc:5" and "5" give nullopt and are passed over.
std::optional<ScoreEntry> ReadScoreEntry(std::string_view entry) {
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto level = ParseDecimal(entry.substr(0, colon));
    if (!level) return std::nullopt;
    return ScoreEntry{*level, ParseDecimal(entry.substr(colon + 1))};
}

}  // namespace

// ---- coins ----------------------------------------------------------------------------------

int32_t PlayerPersistentData::Coin() const {
    const int32_t stored = Store().GetInt(kCoinKey, 0);
    if (stored >= 0) return stored;
    // This repair writes to the store directly, so reading a negative balance raises no
    // OnCoinChange.
    Store().SetInt(kCoinKey, 0);
    return 0;
}

bool PlayerPersistentData::Coin(int64_t value) {
    // The old balance has to be read before the write, and a negative one is reported to listeners
    // as 0. The event is raised even when the clamped value equals the old one.
    const int32_t old = Coin();
    const auto now =
        static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
    // A write the store refused changed nothing, so nobody is told of a change.
    if (!Store().SetInt(kCoinKey, now)) return false;
    OnCoinChange.Invoke(old, now);
    return true;
}

bool PlayerPersistentData::AddCoin(int64_t amount) {
    // The sum saturates in 64 bits, then Coin() clamps it to the balance's range. Taking more than
    // the player has succeeds and leaves 0: 30 coins with an amount of -100 ends at 0. Use
    // checkBuy() where a shortfall must be refused.
    return Coin(SatAdd<int64_t>(Coin(), amount));
}

bool PlayerPersistentData::checkBuy(int32_t price) {
    const int32_t coins = Coin();
    if (coins < price) return false;
    return Coin(int64_t{coins} - price);
}

// ---- owned items ----------------------------------------------------------------------------

std::vector<std::string> PlayerPersistentData::listShopItemOwned() const {
    // The text is split at '-', so an item string must not contain one. The linear search keeps
    // the stored order, which a set would lose.
    std::vector<std::string> owned;
    for (std::string& item :
         SplitKeepEmpty(StoredString(kShopItemOwnedKey, kDefaultShopItemOwned), '-'))
        if (std::find(owned.begin(), owned.end(), item) == owned.end())
            owned.push_back(std::move(item));
    return owned;
}

bool PlayerPersistentData::unlockItem(const std::string& stringData) {
    std::string stored;
    // Rebuilding from the cleaned list drops earlier duplicates: "LEVEL0-DOLL0-DOLL0" plus "KIT2"
    // is stored as "LEVEL0-DOLL0-KIT2". An item that was already owned is written twice, and the
    // next read removes the repeat.
    for (const std::string& item : listShopItemOwned()) stored += item + "-";
    stored += stringData;
    if (!Store().SetString(kShopItemOwnedKey, stored)) return false;
    OnUnlockItem.Invoke(stringData);
    return true;
}

bool PlayerPersistentData::hasShopItem(std::string_view itemString, int32_t id) const {
    if (id == -1 || UnlockAll) return true;
    const auto owned = listShopItemOwned();
    return std::find(owned.begin(), owned.end(), itemString) != owned.end();
}

// ---- best scores ----------------------------------------------------------------------------

std::vector<std::string> PlayerPersistentData::BestScore() const {
    return SplitKeepEmpty(StoredString(kBestScoreKey, kDefaultBestScore), '-');
}

bool PlayerPersistentData::BestScore(const std::vector<std::string>& entries) {
    // Entries must not contain '-', because the getter splits the stored text on it.
    return Store().SetString(kBestScoreKey, Join(entries, "-"));
}

int32_t PlayerPersistentData::getBestScore(int32_t levelID) const {
    for (const std::string& entry : BestScore()) {
        auto read = ReadScoreEntry(entry);
        // The first entry for the level decides, here and in setBestScore(), so both work on the
        // same entry if a level appears twice.
        if (!read || read->level != levelID) continue;
        // Scores are written as 64-bit numbers; one beyond int32 reads as the nearest limit.
        return read->score ? static_cast<int32_t>(std::clamp<int64_t>(
                                 *read->score, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max()))
                           : 0;
    }
    return 0;
}

// With "3:500" stored, a score of 700 for level 3 rewrites that entry as "3:700" in place, while
// 500 or less returns false without writing. Other entries, even unreadable ones, are written back
// as they were.
bool PlayerPersistentData::setBestScore(int32_t levelID, int64_t score) {
    std::vector<std::string> entries = BestScore();
    const std::string replacement = std::to_string(levelID) + ":" + std::to_string(score);
    for (std::string& entry : entries) {
        auto read = ReadScoreEntry(entry);
        if (!read || read->level != levelID) continue;
        // Compared at full width, so a stored score beyond int32 is not lowered. An unreadable
        // score is replaced.
        if (read->score && *read->score >= score) return false;
        entry = replacement;
        return BestScore(entries);
    }
    entries.push_back(replacement);
    return BestScore(entries);
}

// ---- per-level totals -----------------------------------------------------------------------

std::string PlayerPersistentData::TotalLevelScoreKey(int32_t levelId) {
    return std::string(kTotalLevelScorePrefix) + std::to_string(levelId);
}

float PlayerPersistentData::GetTotalLevelScore(int32_t levelId) const {
    return Store().GetFloat(TotalLevelScoreKey(levelId), kDefaultTotalLevelScore);
}

void PlayerPersistentData::AddTotalLevelScore(int32_t levelId, float amount) {
    // An absent total reads as 1, so a first addition of 250 stores 251.
    Store().SetFloat(TotalLevelScoreKey(levelId), GetTotalLevelScore(levelId) + amount);
}

// ---- plain values ---------------------------------------------------------------------------

std::string PlayerPersistentData::DailyReward() const {
    return StoredString(kDailyRewardKey, kDefaultDailyReward);
}

void PlayerPersistentData::DailyReward(std::string_view value) {
    Store().SetString(kDailyRewardKey, value);
}

int32_t PlayerPersistentData::Spin() const {
    return Store().GetInt(kSpinKey, 0);
}

void PlayerPersistentData::Spin(int32_t value) {
    Store().SetInt(kSpinKey, value);
}

bool PlayerPersistentData::Sound() const {
    // An absent key reads as 1, so sound is on until it is switched off. Slow() works the same
    // way.
    return Store().GetInt(kSoundKey, 1) == 1;
}

void PlayerPersistentData::Sound(bool on) {
    Store().SetInt(kSoundKey, on ? 1 : 0);
}

bool PlayerPersistentData::Slow() const {
    return Store().GetInt(kSlowKey, 1) == 1;
}

void PlayerPersistentData::Slow(bool on) {
    Store().SetInt(kSlowKey, on ? 1 : 0);
}

std::string PlayerPersistentData::SavedUserName() {
    return StoredString(kSavedUserNameKey, kDefaultSavedUserName);
}

void PlayerPersistentData::SavedUserName(std::string_view name) {
    Store().SetString(kSavedUserNameKey, name);
}

int32_t PlayerPersistentData::SelectedLevelId() {
    return Store().GetInt(kSelectedLevelIdKey, 0);
}

void PlayerPersistentData::SelectedLevelId(int32_t id) {
    Store().SetInt(kSelectedLevelIdKey, id);
}

}  // namespace crashlab
