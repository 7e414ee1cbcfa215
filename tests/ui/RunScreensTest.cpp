// The in-run screen and the results: the power bar's sweep and its reset timer, the coin tiers
// and bonuses, the five-times offer's threshold, the bonus gauge, the remap curve's ends, and
// adverts that grant only when finished.
#include <gtest/gtest.h>

#include "gameplay/GameplayScene.h"
#include "gameplay/RunFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "ragdoll/Doll.h"
#include "services/AdvertCard.h"
#include "services/BridgeController.h"
#include "ui/BonusProgressUI.h"
#include "ui/CoinReward.h"
#include "ui/CustomRemap.h"
#include "ui/EndgameUIController.h"
#include "ui/PowerBar.h"

namespace crashlab::testing {
namespace {

// Puts a power bar into a running gameplay scene and wires it to that scene's gc. The object the
// bar reveals is separate from the bar's own, so a test can hide it and wait for the bar to show
// it again.
class PowerBarTest : public RunTest {
  protected:
    PowerBar* bar = nullptr;
    GameObject* reset = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        StartScene();
        Frame();
        GameObject* go = GameObject::Create("PowerBar");
        auto* fill = go->AddComponent<UIFilledSprite>();
        fill->fillAmount = 0;
        bar = go->AddComponent<PowerBar>();
        bar->imageSprite = fill;
        reset = GameObject::Create("Reset");
        bar->reset = reset;
        bar->gc = gc;
        Frame();
    }
};

TEST_F(PowerBarTest, HoldingSweepsToFullInAboutHalfASecondAndBackInAboutOne) {
    bar->dismountDown();
    double full = -1, empty = -1;
    // Runs at most 90 frames, 1.5 s at 60 a second, and notes the first frame at each end. Empty
    // counts only after full has been seen, or a sweep starting from 0 could end the loop at once.
    // An end that is never reached stays at -1 and fails the checks below.
    for (int i = 1; i <= 90 && empty < 0; ++i) {
        Frame();
        if (full < 0 && bar->Value() >= 1) full = i / 60.0;
        if (full > 0 && bar->Value() <= 0) empty = i / 60.0;
    }
    // In frames, the tolerances accept 32 to 35 for full and 65 to 69 for empty.
    EXPECT_NEAR(full, 0.56, 0.03);
    EXPECT_NEAR(empty, 1.12, 0.04);
    // Released at once after a new press: no push at all.
    Frame();
    // Set by hand so that the release finds exactly 0, whatever the sweep had reached by then.
    bar->Value(0);
    bar->dismountUp();
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
}

TEST_F(PowerBarTest, ResetShowsFiveGameSecondsAfterLaunchStretchedBySlowMotionAndHeldByPause) {
    struct Case {
        float scale;
        double real;  // real seconds until shown
    };
    // The delay counts game time: at scale 0.5, five game seconds take 5 / 0.5 = 10 real ones.
    // Each case needs a new set-up and a hidden object, because the case before it leaves the
    // object shown.
    for (Case c : {Case{1, 5}, Case{0.5f, 10}}) {
        SCOPED_TRACE(c.scale);
        gc->resetSimulate();
        Frame();
        reset->SetActive(false);
        gc->startSimulate(0);
        gc->counting = true;  // no end-of-run countdown: only the timer under test runs
        bar->simulating();
        Time::SetTimeScale(c.scale);
        const double shown = RealSecondsUntil([&] { return reset->activeSelf(); }, 20);
        EXPECT_NEAR(shown, c.real, 0.1);
        // The scale is global, so it must be back at 1 before the next case and before the pause
        // check after the loop.
        Time::SetTimeScale(1);
    }
    // A pause holds the timer; a new set-up cancels it.
    gc->resetSimulate();
    reset->SetActive(false);
    gc->startSimulate(0);
    gc->counting = true;
    bar->simulating();
    // Two seconds of running and ten of pause make twelve, so a timer that ran on through the
    // pause would have shown the object before the first check.
    RunReal(2);
    gc->pauseGame();
    RunReal(10);
    EXPECT_FALSE(reset->activeSelf());
    gc->resumeGame();
    // Without the cancel, the 2 s before the pause and the 6 s after it would add up to 8 and pass
    // the five-second mark.
    bar->prepare();
    RunReal(6);
    EXPECT_FALSE(reset->activeSelf());
}

TEST(CoinRewardTest, TiersBonusesAndLabels) {
    struct Case {
        int64_t total;
        int32_t exchanged, base;
    };
    // The exchange fits 3 percent rounded down: 33333 gives 999.99, kept as 999. The tiers then
    // pay less and less: 999 is kept whole, going from 2001 to 3000 adds 600, and the next 3000
    // add only 800.
    for (Case c : {Case{33333, 999, 999}, Case{66700, 2001, 1800}, Case{200000, 6000, 3200},
                   Case{100000, 3000, 2400}}) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(ExchangedCoins(c.total), c.exchanged);
        EXPECT_EQ(TieredCoins(c.exchanged), c.base);
    }
    CoinRewardInput in;
    in.totalScore = 66700;  // 1800 base
    in.levelBonusPercent = 30;
    in.vehicleBonusPercent = 5;
    in.dollBonusPercent = 12;
    // Each bonus is a share of the tiered base, not of the 2001 exchanged coins, and they do not
    // compound: 30, 5 and 12 percent of 1800 are 540, 90 and 216, which makes 2646 in all.
    const CoinReward r = ComputeCoinReward(in);
    EXPECT_EQ(r.base, 1800);
    EXPECT_EQ(r.level, 540);
    EXPECT_EQ(r.vehicle, 90);
    EXPECT_EQ(r.doll, 216);
    EXPECT_EQ(r.total, 1800 + 540 + 90 + 216);
    EXPECT_EQ(r.lblDes_levelCoin, "[323232]Level Bonus([E37115]+30%[323232]):");
    EXPECT_EQ(r.lblDes_vehicleCoin, "[323232]Vehicle Bonus([E37115]+5%[323232]):");
    EXPECT_EQ(r.lblDes_dollCoin, "[323232]Doll Bonus([E37115]+12%[323232]):");
    // An absent percentage and a percentage of 0 must look the same: both drop the bracket from
    // the label.
    in.vehicleBonusPercent.reset();
    in.levelBonusPercent = 0;
    EXPECT_EQ(ComputeCoinReward(in).lblDes_vehicleCoin, "[323232]Vehicle Bonus:");
    EXPECT_EQ(ComputeCoinReward(in).lblDes_levelCoin, "[323232]Level Bonus:");
    // The score and the doll bonus are still set here, so the total of 0 comes from this flag
    // alone.
    in.normalPlay = false;
    EXPECT_EQ(ComputeCoinReward(in).total, 0);
}

TEST(CustomRemapTest, InterpolatesBetweenSortedKeysAndHoldsTheEnds) {
    CustomRemap remap;
    // The keys are given out of order on purpose. 0.35 lies halfway between 0.2 and 0.5, so the
    // result is halfway between 0.1 and 0.7.
    remap.keys = {{0.8f, 0.9f}, {0.2f, 0.1f}, {0.5f, 0.7f}};
    EXPECT_FLOAT_EQ(remap.GetValue(0.35f), 0.4f);
    EXPECT_FLOAT_EQ(remap.GetValue(0.65f), 0.8f);
    EXPECT_FLOAT_EQ(remap.GetValue(0.0f), 0.1f);   // below the first key
    EXPECT_FLOAT_EQ(remap.GetValue(-3.0f), 0.1f);  // clamped first
    EXPECT_FLOAT_EQ(remap.GetValue(1.0f), 0.9f);   // above the last key
    EXPECT_FLOAT_EQ(remap.GetValue(0.2f), 0.1f);   // on a key
}

// Adds the advert bridge to the run fixture but starts no scene; a test that needs one calls
// StartScene itself. Adverts last one second here, which is why waits of 1.1 s are enough to
// finish them.
class ScreensTest : public RunTest {
  protected:
    BridgeController* bridge = nullptr;
    void SetUp() override {
        RunTest::SetUp();
        bridge = GameObject::Create("Bridge")->AddComponent<BridgeController>();
        bridge->advertSeconds = 1;
    }
};

TEST_F(ScreensTest, TheBonusGaugeAt120ShowsTheHundredsBandAndPulsesTheThirdLabel) {
    StartScene();
    Frame();
    GameObject* go = GameObject::Create("Gauge");
    auto* fill = go->AddComponent<UIFilledSprite>();
    BuildScope scope;
    auto* gauge = go->AddComponent<BonusProgressUI>();
    gauge->fill = fill;
    // The straight line from 0 to 1 leaves the remap without effect, so the fill below shows the
    // gauge's own share.
    gauge->customRemap.keys = {{0, 0}, {1, 1}};
    for (int i = 0; i < 6; ++i) gauge->lbls[i] = GameObject::Create("l")->AddComponent<UILabel>();
    // The labels run from 100 to 150, so 120 fills (120 - 100) / 50 = 0.4 and pulses index 2, the
    // label for 120.
    gauge->Draw(120, false);
    EXPECT_EQ(gauge->lbls[0]->text(), "+100%");
    EXPECT_EQ(gauge->lbls[5]->text(), "+150%");
    EXPECT_EQ(gauge->pulsing(), 2);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.4f);
    // 320 lies more than 50 above the band's first label of 250, and the last label is the one
    // that pulses.
    gauge->Draw(320, false);
    EXPECT_EQ(gauge->lbls[0]->text(), "+250%");
    EXPECT_EQ(gauge->pulsing(), 5);
}

TEST_F(ScreensTest, AClosedAdvertGrantsNothingAndAFinishedOneGrantsOnceOnlyAfterThePress) {
    int granted = 0;
    bridge->ShowRewarded("reward_revival", [&] { ++granted; });
    ASSERT_TRUE(bridge->showingAdvert());
    // Adding 100 instead of 1 would make it plain in the count if this second request ever got its
    // own card or replaced the first reward.
    bridge->ShowRewarded("reward_revival", [&] { granted += 100; });  // one card at a time
    RunReal(5);
    EXPECT_EQ(granted, 0);  // played out, but nobody pressed
    bridge->showingAdvert()->Close();
    Frame();
    EXPECT_EQ(granted, 0);
    EXPECT_FALSE(bridge->showingAdvert());
    bridge->ShowRewarded("reward_revival", [&] { ++granted; });
    // An early press must leave the card open, because the same advert is finished after the wait
    // below.
    bridge->showingAdvert()->Finish();  // too early: nothing
    EXPECT_EQ(granted, 0);
    RunReal(1.1);
    bridge->showingAdvert()->Finish();
    EXPECT_EQ(granted, 1);
}

// Opens the results on a run that ended with a chosen score. The controller and its labels are
// built on the first Open and reused by later ones, so a second case also checks that the screen
// can be shown again.
class ResultsTest : public ScreensTest {
  protected:
    EndgameUIController* results = nullptr;
    GameObject* x2 = nullptr;
    void Open(int64_t total) {
        if (!gc) StartScene();
        Frame();
        if (!results) {
            GameObject* go = GameObject::Create("Results");
            results = go->AddComponent<EndgameUIController>();
            x2 = GameObject::Create("x2", &go->transform());
            results->x2Group = x2;
            results->moreCoin =
                GameObject::Create("more", &go->transform())->AddComponent<UILabel>();
            results->totalCoin =
                GameObject::Create("total", &go->transform())->AddComponent<UILabel>();
        }
        gc->resetSimulate();
        gc->startSimulate(0);
        // Written after the start and before the end, so that endGame finds this score on the run.
        gc->score.totalScore = total;
        gc->endGame();
        results->show(total, total, 0, 0, 0, 0, 0);
    }
};

TEST_F(ResultsTest, TheFiveTimesOfferNeedsMoreThan100CoinsAndPaysFiveTimesOnTop) {
    // Without a doll bonus the coins earned are the base coins: find the totals for 100 and 101.
    struct Case {
        int32_t earned;
        bool offered;
    };
    for (Case c : {Case{100, false}, Case{101, true}}) {
        SCOPED_TRACE(c.earned);
        int64_t total = 0;
        CoinRewardInput in;
        // The bonus must be 0 both on the doll in play and in the input used for the search, or
        // the coins paid would differ from the coins searched for.
        flow->GetDollPrefab(0)->bonusCoinEarn = 0;
        in.dollBonusPercent = 0;
        while (in.totalScore = total, ComputeCoinReward(in).total < c.earned) total += 1;
        // The search stops at the first total that reaches the target, so this catches a step in
        // the coin curve that jumps past it.
        ASSERT_EQ(ComputeCoinReward(in).total, c.earned);
        // A balance other than 0 shows that the earnings are added to it and do not replace it.
        playerData->Coin(7);
        Open(total);
        ASSERT_GE(RealSecondsUntil([&] { return results->ResultsDone(); }, 10), 0);
        EXPECT_EQ(playerData->Coin(), 7 + c.earned);
        EXPECT_EQ(x2->activeSelf(), c.offered);
        EXPECT_EQ(results->totalCoin->text(), std::to_string(c.earned));
        if (!c.offered) continue;
        EXPECT_EQ(results->moreCoin->text(), "+505");
        results->X5Coin();
        bridge->showingAdvert()->Close();
        Frame();
        EXPECT_EQ(playerData->Coin(), 7 + 101);  // closed: nothing
        results->X5Coin();
        RunReal(1.1);
        bridge->showingAdvert()->Finish();
        // The 101 earned coins were already paid, and the finished advert adds 505 more: 7 + 101 +
        // 505 = 613.
        EXPECT_EQ(playerData->Coin(), 7 + 6 * 101);
        EXPECT_FALSE(x2->activeSelf());
    }
}

TEST_F(ResultsTest, TheBestScoreIsStoredAndUnlockingWithTooFewCoinsChangesNothing) {
    Open(4321);
    ASSERT_GE(RealSecondsUntil([&] { return results->ResultsDone(); }, 10), 0);
    EXPECT_EQ(results->Results().bestScoreBefore, 0);
    EXPECT_EQ(results->Results().bestScoreAfter, 4321);
    EXPECT_EQ(playerData->getBestScore(gc->currentLevel->levelID), 4321);
    // The level is changed only after the best score has been read, since that score is stored
    // under the level's id.
    gc->currentLevel->price = 5000;
    gc->currentLevel->levelID = 3;
    // One coin short of the price, then one coin over it, so the second try must leave exactly 1.
    playerData->Coin(4999);
    results->UnlockLevel();
    EXPECT_EQ(playerData->Coin(), 4999);
    EXPECT_FALSE(playerData->hasShopItem("LEVEL3", 3));
    playerData->Coin(5001);
    results->UnlockLevel();
    EXPECT_EQ(playerData->Coin(), 1);
    EXPECT_TRUE(playerData->hasShopItem("LEVEL3", 3));
}

}  // namespace
}  // namespace crashlab::testing
