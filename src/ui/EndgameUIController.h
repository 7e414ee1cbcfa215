#pragma once
// The results of a run: the score breakdown and the coins (base coins after the tiers plus the
// level, vehicle and doll bonuses) count up in real time, then the coins are credited and the
// best score stored. More than 100 coins earned brings the offer of five times as many for a
// rewarded advert. A level played on trial can be bought here, or tried once more for an advert.
#include <array>
#include <cstdint>

#include "gameplay/RunServices.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/ServiceSlot.h"
#include "progression/ShopType.h"
#include "ui/CoinReward.h"

namespace crashlab {

class GameObject;
class RewardVehicleUI;
class UIButton;
class UIGrid;
class UILabel;
class UITweener;

class EndgameUIController : public Behaviour, public ResultsScreen {
  public:
    static constexpr const char* BBCODE_baseTextColor = kBaseTextColor;
    static constexpr const char* BBCODE_bonusTextColor = kBonusTextColor;

    Ref<UILabel> lblDes_baseCoin, lblDes_levelCoin, lblDes_vehicleCoin, lblDes_dollCoin;
    Ref<UILabel> coin, levelCoin, vehicleCoin, dollCoin, totalCoin;
    Ref<UILabel> damage, air, flip, bone, vehicle, dismember;
    Ref<UILabel> moreCoin, lbLevelPrice, lbScore, lbBestScore;
    float coinExchangeRate = kDefaultCoinExchangeRate;
    float timeRun = 0.15f;
    RoutineHandle cRunAnimated;
    int32_t coinEarnedAmount = 0;
    Ref<GameObject> x2Group, buttonAgain, buttonUnlock, buttonAdsTryMore;
    Ref<UIGrid> grdButton;
    Ref<UITweener> x2Button;
    Ref<GameObject> highScoreBonus;
    Ref<GameObject> replayButton, tomenuButton, buttonEditLevel, btnOnlineLevel;
    PlayMode currentPlayMode = PlayMode::Normal;
    Ref<RewardVehicleUI> rewardItem;  // the unlock-progress tile

    void show(int64_t totalscore, int64_t damagescore, int64_t airscore, int64_t flipscore,
              int64_t bonescore, int64_t vehiclescore, int64_t dismemberscore);
    void X5Coin();
    void UnlockLevel();
    void WatchAdTryOnceMore();

    // ResultsScreen
    bool ResultsDone() const override { return done_; }
    RunResults Results() const override { return results_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    Routine coroRunAnimated();
    std::array<Ref<UILabel>, 11> counted_;
    std::array<int64_t, 11> targets_{};
    RunResults results_;
    bool done_ = false;
    uint64_t shown_ = 0;  // bumped by every show, so a late reward knows its results went
    ServiceSlot<ResultsScreen>::Registration registration_;
};

}  // namespace crashlab
