#pragma once
// How a run's points become coins: a fixed exchange rate, then diminishing tiers (every coin
// above 1000 is worth less), then the level, vehicle and doll bonuses in percent of the base.
// Only normal play earns coins. The description texts carry the label colour tags.
#include <cstdint>
#include <optional>
#include <string>

namespace crashlab {

inline constexpr const char* kBaseTextColor = "[323232]";
inline constexpr const char* kBonusTextColor = "[E37115]";
inline constexpr float kDefaultCoinExchangeRate = 0.03f;

// Coins before the tiers: rate × total (the total taken as a 32-bit integer), truncated.
int32_t ExchangedCoins(int64_t totalScore, float rate = kDefaultCoinExchangeRate);
// The tiers applied to exchanged coins: continuous, 1000 → 1000, 2000 → 1800, 3000 → 2400,
// 4000 → 2800, then a fifth of each coin.
int32_t TieredCoins(int32_t coins);

struct CoinReward {
    int32_t base = 0;
    int32_t level = 0;
    int32_t vehicle = 0;
    int32_t doll = 0;
    int32_t total = 0;
    std::string lblDes_baseCoin = "[323232]Coins:";
    std::string lblDes_levelCoin = "[323232]Level Bonus:";
    std::string lblDes_vehicleCoin = "[323232]Vehicle Bonus:";
    std::string lblDes_dollCoin = "[323232]Doll Bonus:";
};

struct CoinRewardInput {
    int64_t totalScore = 0;
    bool normalPlay = true;
    float levelBonusPercent = 0;               // the level's rounded bonus, percent
    std::optional<float> vehicleBonusPercent;  // the vehicle template's bonusCoinEarn, if any
    std::optional<float> dollBonusPercent;     // the doll template's bonusCoinEarn, if any
    float rate = kDefaultCoinExchangeRate;
};

CoinReward ComputeCoinReward(const CoinRewardInput& input);

// The five-times offer is made above this many coins earned.
inline constexpr int32_t kFiveTimesThreshold = 100;

}  // namespace crashlab
