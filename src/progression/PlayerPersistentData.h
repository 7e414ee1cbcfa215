#pragma once
// The player's money, owned items, best scores, daily-reward bookkeeping, free spins and the
// sound and slow-motion switches, as a thin typed layer over the stored settings. Every accessor
// reads the store on each call and writes through at once; nothing is kept in memory, so the
// store stays the single source of truth whatever else writes to it.
//
// Getters and setters share the property's name: Coin() reads, Coin(v) writes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Singletons.h"

namespace crashlab {

class PlayerPersistentData : public Singleton<PlayerPersistentData> {
  public:
    // Stored keys and the defaults an absent key reads as.
    static constexpr std::string_view kCoinKey = "Coin";
    static constexpr std::string_view kShopItemOwnedKey = "ShopItemOwned";
    static constexpr std::string_view kDefaultShopItemOwned = "LEVEL0-DOLL0";
    static constexpr std::string_view kBestScoreKey = "BestScore";
    static constexpr std::string_view kDefaultBestScore = " 0:0";  // the leading blank is stored
    static constexpr std::string_view kTotalLevelScorePrefix = "TotalLevelScore_";
    static constexpr float kDefaultTotalLevelScore = 1;
    static constexpr std::string_view kDailyRewardKey = "DailyReward";
    static constexpr std::string_view kDefaultDailyReward = "2017:12:20:-1";
    static constexpr std::string_view kSpinKey = "Spin";
    static constexpr std::string_view kSoundKey = "Sound";
    static constexpr std::string_view kSlowKey = "Slow";
    static constexpr std::string_view kSavedUserNameKey = "SavedUserName";
    static constexpr std::string_view kDefaultSavedUserName = "Your Name";
    static constexpr std::string_view kSelectedLevelIdKey = "SelectedLevelId";

    PlayerPersistentData() { dontDestroyOnLoad = true; }

    bool UnlockAll = false;  // content switch: every item counts as owned

    Event<int32_t, int32_t> OnCoinChange;    // (old, new), after every coin write
    Event<const std::string&> OnUnlockItem;  // after every unlock

    // A stored negative balance is overwritten with 0 before it is returned.
    int32_t Coin() const;
    // Stores the value clamped to 0..int32 max (a 64-bit argument, so sums made by callers do not
    // wrap on the way in), then raises OnCoinChange(old, new). False, with no event, when the
    // store refused the write.
    bool Coin(int64_t value);
    // Adds (or with a negative amount takes) coins without ever wrapping: the balance sticks at
    // the int32 maximum, so a later read never turns a wrapped negative into 0.
    bool AddCoin(int64_t amount);
    // Takes `price` when the balance covers it and the store takes the write; otherwise changes
    // nothing and returns false.
    bool checkBuy(int32_t price);

    // The owned item strings, duplicates removed (first kept), order kept, empty pieces kept.
    std::vector<std::string> listShopItemOwned() const;
    // Appends the item to the owned list (whether or not it is owned already). False, with no
    // event, when the store refused the write.
    bool unlockItem(const std::string& stringData);
    // True for id -1 (the "none" choice) and with UnlockAll; else whether the item is owned.
    bool hasShopItem(std::string_view itemString, int32_t id) const;

    // "levelId:score" entries.
    std::vector<std::string> BestScore() const;
    bool BestScore(const std::vector<std::string>& entries);
    // The level's best score, 0 when it has none; a stored score beyond int32 reads saturated.
    int32_t getBestScore(int32_t levelID) const;
    // Stores the score when it beats the level's entry (or the level has none); false otherwise.
    bool setBestScore(int32_t levelID, int64_t score);

    float GetTotalLevelScore(int32_t levelId) const;
    void AddTotalLevelScore(int32_t levelId, float amount);

    std::string DailyReward() const;
    void DailyReward(std::string_view value);
    int32_t Spin() const;
    void Spin(int32_t value);
    // True only for a stored 1.
    bool Sound() const;
    void Sound(bool on);
    bool Slow() const;
    void Slow(bool on);

    static std::string SavedUserName();
    static void SavedUserName(std::string_view name);
    static int32_t SelectedLevelId();
    static void SelectedLevelId(int32_t id);

    static std::string TotalLevelScoreKey(int32_t levelId);
};

}  // namespace crashlab
