/*
 * Turns a score into coins and the matching result texts. ComputeCoinReward exchanges the score,
 * runs it through the tiers, and takes each bonus from that tiered base, so bonuses do not
 * compound. Every step truncates to whole coins, and conversions and sums saturate rather than
 * wrap.
 */
#include <algorithm>
#include <cstdint>

#include "ui/CoinReward.h"

#include "platform/core/Numbers.h"
#include "platform/text/Format.h"

namespace crashlab {
namespace {

// Truncated toward zero, saturating, as every coin amount here is.
int32_t Coins(float value) {
    return SaturatingCast<int32_t>(value);
}

// A level bonus of 12 reads "[323232]Level Bonus([E37115]+12%[323232]):", so only the figure is
// highlighted.
std::string BonusLabel(const char* what, float percent) {
    return Format(std::string("{0}") + what + " Bonus({1}+{2:0}%{3}):", kBaseTextColor,
                  kBonusTextColor, percent, kBaseTextColor);
}

}  // namespace

int32_t ExchangedCoins(int64_t totalScore, float rate) {
    // Single precision on purpose: 66 700 points are 2001 coins, as the float product rounds.
    const float product = rate * static_cast<float>(static_cast<int32_t>(
                                     std::clamp<int64_t>(totalScore, INT32_MIN, INT32_MAX)));
    return Coins(product);
}

int32_t TieredCoins(int32_t c) {
    const float f = static_cast<float>(c);
    if (c <= 1000) return c;
    // Each added constant is what the tiers below have already paid, which keeps the curve
    // continuous: 2500 gives 500 x 0.6 + 1800 = 2100.
    if (c <= 2000) return Coins((f - 1000) * 0.8f + 1000);
    if (c <= 3000) return Coins((f - 2000) * 0.6f + 1800);
    if (c <= 4000) return Coins((f - 3000) * 0.4f + 2400);
    return Coins((f - 4000) * 0.2f + 2800);
}

CoinReward ComputeCoinReward(const CoinRewardInput& in) {
    CoinReward reward;
    if (!in.normalPlay) return reward;
    reward.base = TieredCoins(ExchangedCoins(in.totalScore, in.rate));
    const float base = static_cast<float>(reward.base);
    const float p = in.levelBonusPercent;
    if (p != 0) reward.lblDes_levelCoin = BonusLabel("Level", p);
    // On a base of 2100, a 20 % level bonus adds 420 and a 10 % vehicle bonus 210, for a total of
    // 2730.
    reward.level = Coins(p / 100 * base);
    // An absent bonus keeps the plain default text and zero coins, while one present at 0 is still
    // labelled +0%.
    if (in.vehicleBonusPercent) {
        reward.lblDes_vehicleCoin = BonusLabel("Vehicle", *in.vehicleBonusPercent);
        reward.vehicle = Coins(*in.vehicleBonusPercent / 100 * base);
    }
    if (in.dollBonusPercent) {
        reward.lblDes_dollCoin = BonusLabel("Doll", *in.dollBonusPercent);
        reward.doll = Coins(*in.dollBonusPercent / 100 * base);
    }
    reward.total = SatAdd(SatAdd(reward.base, reward.level), SatAdd(reward.vehicle, reward.doll));
    return reward;
}

}  // namespace crashlab
