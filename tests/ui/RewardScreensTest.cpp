// The menu's reward screens as built for the menu: the daily reward's claim, the wheel's spin
// onto the drawn slice and its payout, the online bonus's wait and gift, the seasonal panel's
// missions, bar and prizes, and the older panel base's animated hide.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/HalloweenMissionController.h"
#include "progression/OnlineBonusController.h"
#include "progression/ProgressionFixture.h"
#include "services/BridgeController.h"
#include "ui/ActiveTween.h"
#include "ui/DailyRewardBuilder.h"
#include "ui/GameUIOld.h"
#include "ui/HalloweenMissionPrizeUI.h"
#include "ui/HalloweenMissionUI.h"
#include "ui/LoginItem.h"
#include "ui/OnlineBonusBuilder.h"
#include "ui/PanelHalloweenUI.h"
#include "ui/PopupUI.h"
#include "ui/RewardWheelBuilder.h"
#include "ui/SeasonPanelBuilder.h"
#include "ui/UIDailyReward.h"
#include "ui/UIOnlineBonus.h"
#include "ui/UISpin.h"

namespace crashlab::testing {
namespace {

// Drives the menu's reward screens against stored player data, with the calendar day, the bonus
// clock and the random streams supplied by the tests. The base fixture prepares the player and
// flow data, a UI root and a menu object; the derived fixtures each build one screen and hand it
// what it needs. Tests call the screen's own click handlers, run frames and read back coins,
// stored strings, labels and visibility. The supplied clocks read fixture members through `this`,
// so a test moves time simply by assigning `today` or `now`.
class RewardScreensTest : public ProgressionTest {
  protected:
    PlayerPersistentData* data = nullptr;
    GameObject* menu = nullptr;
    Transform* root = nullptr;
    CivilTime today{2026, 12, 25};
    void SetUp() override {
        ProgressionTest::SetUp();
        UseShopContent();
        data = MakePlayerData();
        MakeFlowData();
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<UIRoot>();
        root = &ui->transform();
        menu = GameObject::Create("MenuPanel", root);
    }
    // Each call builds another screen on the same stored data, which is how a test plays the menu
    // being loaded again. The scope closes on return, after the day source and the open flag are
    // set, and the day check has run by then: some tests read checkOrder or claimToday with no
    // frame in between.
    UIDailyReward* Daily() {
        BuildScope scope;  // the clock is in place before the screen checks the day
        UIDailyReward* screen = BuildDailyReward(root, menu);
        screen->localToday = [this] { return today; };
        screen->openWhenClaimable = true;
        return screen;
    }
    static std::string Text(const Ref<UILabel>& label) { return label ? label->text() : ""; }
};

TEST_F(RewardScreensTest, ANewDayOpensTheDailyRewardAddsASpinAndPaysOnce) {
    // The last claim was on 24 December at order 2, so the 25th offers order 3. Orders count from
    // 0, which makes it the fourth tile, worth 500 coins here: 50 + 500 gives the 550 expected
    // below, and the stored text becomes 2026:12:25:3.
    data->DailyReward("2026:12:24:2");
    data->Spin(4);
    data->Coin(50);
    UIDailyReward* screen = Daily();
    Frame();
    ASSERT_TRUE(screen->claimToday);
    EXPECT_TRUE(screen->IsShow());
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(screen->checkOrder, 3);
    EXPECT_EQ(screen->checkCoin, 500);
    // The new day itself adds the free spin, before anything is claimed. The second screen built
    // further down must not add another.
    EXPECT_EQ(data->Spin(), 5);
    EXPECT_EQ(Text(screen->listLoginItem[3]->lblDay), "Today");
    EXPECT_EQ(Text(screen->listLoginItem[0]->lblDay), "Day 1");
    EXPECT_EQ(Text(screen->listLoginItem[6]->lblCoin), "+2000");
    screen->listLoginItem[5]->Click();  // any tile claims the day on offer
    EXPECT_EQ(data->Coin(), 550);
    EXPECT_EQ(data->DailyReward(), "2026:12:25:3");
    EXPECT_TRUE(menu->activeSelf());
    screen->CollectReward();
    EXPECT_EQ(data->Coin(), 550) << "one claim per day";

    UIDailyReward* again = Daily();  // the menu loads again the same day
    Frame();
    EXPECT_FALSE(again->claimToday);
    EXPECT_FALSE(again->IsShow());
    EXPECT_EQ(data->Spin(), 5);
    // Opening the screen by hand on a day already claimed is allowed, but collecting must still
    // pay nothing and the claim button stays disabled.
    again->Open();
    again->CollectReward();
    EXPECT_EQ(data->Coin(), 550);
    EXPECT_FALSE(again->btnClaim->isEnabled());
}

TEST_F(RewardScreensTest, TheAdvertDoublesTheClaimOnceAndAClockSetBackOffersNothing) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<BridgeController>();
    bridge->testGame = true;  // adverts pay out at once
    // Order 6 is the last tile of the week, so the next day wraps round to order 0 instead of
    // going on to 7.
    data->DailyReward("2026:12:24:6");
    UIDailyReward* screen = Daily();
    EXPECT_EQ(screen->checkOrder, 0) << "a new week";
    screen->CollectX2Reward();
    EXPECT_EQ(data->Coin(), 200);
    screen->CollectX2Reward();
    EXPECT_EQ(data->Coin(), 200);
    // The claim above stored 25 December. The 20th lies before it and the 25th equals it, so
    // neither offers a claim; the 26th is the first later day. Each step builds a fresh screen,
    // because the day is checked as the screen is built.
    struct Step {
        CivilTime day;
        bool offered;
    } steps[] = {{{2026, 12, 20}, false}, {{2026, 12, 25}, false}, {{2026, 12, 26}, true}};
    for (const Step& s : steps) {
        today = s.day;
        EXPECT_EQ(Daily()->claimToday, s.offered) << s.day.day;
    }
}

// Opens the wheel with a seeded stream, so the same slices are drawn on each run of a test. The
// wheel holds only a pointer to the stream, which is why the stream is a fixture member, and it
// has to be set before the first spin.
class WheelTest : public RewardScreensTest {
  protected:
    RandomStream stream{7};
    UISpin* spin = nullptr;
    void SetUp() override {
        RewardScreensTest::SetUp();
        spin = BuildRewardWheel(root, menu);
        spin->random = &stream;
        spin->Open();
    }
    // Real seconds until the wheel stops.
    float RunToStop() {
        float seconds = 0;
        // The 30 s cap ends the loop if the wheel never stops, and the caller then finds
        // `spinning` still true. Time is counted as frames of 1/60 s, so the time scale has no
        // part in it.
        while (spin->spinning && seconds < 30) {
            Frame();
            seconds += 1.0f / 60.0f;
        }
        return seconds;
    }
    // Degrees between the won slice's middle and the pointer.
    float OffPointer() const {
        // With x given first, atan2 measures from straight up, where the pointer stands: an offset
        // of (0, 1) gives 0 degrees and (1, 0) gives 90. The sign is dropped, as a miss to either
        // side counts the same. lastSlice must already hold a drawn slice, since it is used as an
        // index.
        const Vector3 v =
            spin->prizePosition[static_cast<size_t>(spin->lastSlice)]->transform().position() -
            spin->Wheel->transform().position();
        return std::fabs(std::atan2(v.x, v.y)) * 180.0f / std::numbers::pi_v<float>;
    }
};

TEST_F(WheelTest, NoFreeSpinMeansNoSpinAndARunningSpinTakesNoSecond) {
    spin->SpinNormal();
    EXPECT_FALSE(spin->spinning);
    // Two free spins, of which the first press takes one. The two further calls come while the
    // wheel turns and must neither start it again nor take a spin, so 2 - 1 = 1 is left.
    data->Spin(2);
    spin->SpinNormal();
    EXPECT_TRUE(spin->spinning);
    spin->SpinNormal();
    spin->StartSpin();
    EXPECT_EQ(data->Spin(), 1);
    EXPECT_EQ(Text(spin->lblSpinsLeft), "Spins left: 1");
}

TEST_F(WheelTest, EachSpinStopsWithTheDrawnSliceUnderThePointerAndPaysIt) {
    for (int round = 0; round < 6; ++round) {
        // The balance and the owned list carry over from round to round, so the payout is checked
        // as a difference from these values.
        const int32_t coinsBefore = data->Coin();
        const size_t ownedBefore = data->listShopItemOwned().size();
        spin->StartSpin();
        const float seconds = RunToStop();
        ASSERT_FALSE(spin->spinning);
        EXPECT_GT(seconds, 3.0f);
        EXPECT_LT(OffPointer(), 7.0f) << "slice " << spin->lastSlice;
        const int32_t amount = spin->prizeAmount[static_cast<size_t>(spin->lastSlice)];
        const WheelPayout& paid = spin->lastPayout;
        // A positive amount must reach the balance exactly; a slice with amount 0 must leave the
        // coins as they were, which is checked after the item.
        if (amount > 0) EXPECT_EQ(data->Coin() - coinsBefore, amount);
        if (paid.kind == WheelPayout::Kind::Item) {
            EXPECT_TRUE(data->hasShopItem(paid.itemString, paid.itemId));
            // hasShopItem alone would also pass for an item owned before the spin. The list
            // growing by exactly one shows that this spin added it.
            EXPECT_EQ(data->listShopItemOwned().size(), ownedBefore + 1);
            EXPECT_EQ(Text(spin->lblItemName), paid.itemName);
        }
        if (amount == 0) EXPECT_EQ(data->Coin(), coinsBefore);
        // Of all the slice lights, only the one at the won index may be on, so a light left over
        // from the round before fails here.
        for (size_t i = 0; i < spin->anhSang.size(); ++i)
            EXPECT_EQ(spin->anhSang[i]->activeSelf(), static_cast<int32_t>(i) == spin->lastSlice);
        EXPECT_TRUE(spin->prizePanel->activeSelf());
        EXPECT_EQ(spin->coinGroup->activeSelf(), paid.kind == WheelPayout::Kind::Coins);
        if (paid.kind == WheelPayout::Kind::Coins) {
            // The prize counts up from nothing to what was paid.
            EXPECT_NE(Text(spin->lblCoin), "+" + std::to_string(paid.coins));
            // 45 frames are 0.75 s, by which time the count must have reached its end.
            Frames(45);
            EXPECT_EQ(Text(spin->lblCoin), "+" + std::to_string(paid.coins));
        }
        // The OK button, or a touch beside the pop-up, closes it.
        if (round % 2 == 0)
            spin->ClosePrize();
        else
            spin->prizePopup->ClickMask();
        EXPECT_FALSE(spin->prizePanel->activeSelf());
        Frames(8);  // past the pop-up's click guard
    }
}

TEST_F(WheelTest, SlowMotionDoesNotSlowTheWheel) {
    // The wheel's turn in degrees, counter-clockwise, over `frames` frames from a spin's start.
    auto turn = [&](int frames) {
        // The angle of the first slice's middle from the positive x axis, between -180 and 180
        // degrees. It is read from positions, so it shows what is really drawn.
        auto angle = [&] {
            const Vector3 v = spin->prizePosition[0]->transform().position() -
                              spin->Wheel->transform().position();
            return std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>;
        };
        // Both calls must start the same spin, hence the same seed each time. The wheel is still
        // turning when the second call begins, and StartSpin does nothing while `spinning` is set,
        // so the flag is cleared by hand.
        stream.InitState(7);
        spin->spinning = false;
        spin->StartSpin();
        const float before = angle();
        Frames(frames);
        // The angle jumps from 180 to -180, so a plain difference can come out negative. Adding
        // 720 before the remainder brings it into 0 to 360: from 170 to -170 is -340, then 380,
        // then 20 degrees.
        return std::fmod(angle() - before + 720.0f, 360.0f);
    };
    const float normal = turn(12);
    EXPECT_NEAR(normal, spin->baseSpeed * 0.2f, 1.0f);  // a fifth of a second at full speed
    // A wheel driven by scaled time would turn only about a quarter as far in the same 12 frames.
    Time::SetTimeScale(0.25f);
    const float slowed = turn(12);
    // The time scale is global, so it goes back to normal as soon as the slowed turn has been
    // measured.
    Time::SetTimeScale(1);
    EXPECT_NEAR(slowed, normal, 1.0f);
}

// The controller gets its clock and stream while the build scope is still open, so that they are
// in place before it starts up. The screen is built after that scope has closed, on a controller
// that is ready. `now` counts seconds, and a test moves it by assignment.
class OnlineBonusScreenTest : public RewardScreensTest {
  protected:
    float now = 0;
    RandomStream stream{9};
    OnlineBonusController* bonus = nullptr;
    UIOnlineBonus* screen = nullptr;
    void SetUp() override {
        RewardScreensTest::SetUp();
        {
            BuildScope scope;
            bonus = GameObject::Create("Bonus")->AddComponent<OnlineBonusController>();
            bonus->now = [this] { return now; };
            bonus->random = &stream;
        }
        screen = BuildOnlineBonus(root, menu);
    }
};

TEST_F(OnlineBonusScreenTest, TheScreenOpensOnlyOnceTheGiftIsReadyAndPaysItOnce) {
    // The label shows whole seconds left of 300, rounded down: at 0.9 s there are 299.1 left,
    // shown as 04:59. At 299.5 s the half second left rounds to nothing, so the ready text appears
    // already.
    const std::pair<float, const char*> times[] = {
        {0, "05:00"}, {0.9f, "04:59"}, {240, "01:00"}, {299.5f, "Reward is READY!"}};
    for (const auto& [at, text] : times) {
        now = at;
        screen->RefreshTime();
        EXPECT_EQ(Text(screen->lblTime), text) << at;
    }
    // Opening goes by the exact time and not by the rounded label: at 299.9 s the label reads
    // ready, yet the screen stays shut until the full 300.
    now = 299.9f;
    screen->Open();
    EXPECT_FALSE(screen->IsShow());
    now = 300;
    screen->Open();
    ASSERT_TRUE(screen->IsShow());
    EXPECT_FALSE(menu->activeSelf());
    // The amount is read before the gift is taken, because nextReward then moves on to the gift
    // after it. The second TakeReward must add nothing.
    const int32_t gift = bonus->nextReward;
    EXPECT_EQ(Text(screen->lblAmount), "You got " + std::to_string(gift));
    screen->TakeReward();
    screen->TakeReward();
    EXPECT_EQ(data->Coin(), gift);
    EXPECT_TRUE(menu->activeSelf());
    Frames(40);  // past the buttons' click guard
    now = 599.9f;
    screen->Open();
    EXPECT_FALSE(screen->IsShow()) << "the next gift needs another 300 s";
    now = 600;
    screen->Open();
    EXPECT_TRUE(screen->IsShow());
}

TEST_F(OnlineBonusScreenTest, TheAdvertDoublesTheGift) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<BridgeController>();
    bridge->testGame = true;
    now = 300;
    const int32_t gift = bonus->nextReward;
    screen->Open();
    screen->TakeRewardx2();
    screen->TakeRewardx2();
    // Two presses, one payout: the total is twice the gift and not four times.
    EXPECT_EQ(data->Coin(), 2 * gift);
    // The next gift is already drawn once this one is taken, but it cannot be had until its own
    // wait is over.
    EXPECT_NE(bonus->nextReward, 0);
    EXPECT_FALSE(bonus->canGetReward());
}

// The two scopes run one after the other so that the missions are set up, with their day and a
// season of three, before the panel is built. The frames on either side of Open let the panel
// start first and then settle, so the tests begin with an open panel.
class SeasonPanelTest : public RewardScreensTest {
  protected:
    HalloweenMissionController* missions = nullptr;
    PanelHalloweenUI* panel = nullptr;
    void SetUp() override {
        RewardScreensTest::SetUp();
        {
            BuildScope scope;
            missions = GameObject::Create("Missions")->AddComponent<HalloweenMissionController>();
            missions->localToday = [this] { return today; };
            missions->season = {{0, HalloweenMissionType::Login},
                                {0, HalloweenMissionType::DismountTime},
                                {0, HalloweenMissionType::BreakBone}};
        }
        {
            BuildScope scope;
            panel = BuildSeasonPanel(root, menu);
            // Whole days of 86400 s plus 22 hours, which leaves two hours to midnight UTC.
            panel->utcNow = [] { return int64_t{20756} * 86400 + 22 * 3600; };  // 22:00:00
        }
        Frame();
        panel->Open();
        Frame();
    }
    HalloweenMissionUI* Row(size_t i) { return panel->_missionUis[i].get(); }
};

TEST_F(SeasonPanelTest, ACompletedMissionShowsItsCollectButtonUntilCollected) {
    EXPECT_FALSE(menu->activeSelf());
    // The countdown runs to the day's last second, 23:59:59, and so shows one second less than two
    // hours.
    EXPECT_EQ(Text(panel->lblCountdown), "01:59:59");
    EXPECT_FALSE(Row(3)->gameObject()->activeSelf()) << "three missions today";
    HalloweenMissionUI* dismounts = Row(1);
    EXPECT_EQ(Text(dismounts->lblDescription), "(110 EXP) Complete (0/5) dismounts");
    EXPECT_FALSE(dismounts->btnCollect->activeSelf());
    // Five of five completes the mission. The button is checked with no frame in between, so the
    // progress call itself has to refresh the row.
    missions->AddMissionProgress(HalloweenMissionType::DismountTime, 5);
    EXPECT_TRUE(dismounts->btnCollect->activeSelf());
    EXPECT_FALSE(dismounts->tick->activeSelf());
    dismounts->ClickCollect();
    // The second click must not pay again: the total below stays at 110, the EXP of a single
    // collect.
    dismounts->ClickCollect();
    EXPECT_FALSE(dismounts->btnCollect->activeSelf());
    EXPECT_TRUE(dismounts->tick->activeSelf());
    EXPECT_EQ(dismounts->lblDescription->color, dismounts->collectedColor);
    EXPECT_EQ(missions->TotalExp(), 110);
    EXPECT_EQ(panel->targetEXP, 110);
}

TEST_F(SeasonPanelTest, TheSecondMilestoneFillsHalfTheBarAndReleasesThreePrizes) {
    missions->TotalExp(1000);
    // Only the target jumps when the total is set; the drawn bar follows over the coming frames
    // and is measured after 300 of them, or 5 s.
    EXPECT_FLOAT_EQ(panel->targetFill, 0.5f);
    for (int i = 0; i < PanelHalloweenUI::kPrizes; ++i) {
        HalloweenMissionPrizeUI* prize =
            panel->_halloweenMissionPrize[static_cast<size_t>(i)].get();
        EXPECT_EQ(prize->canReward(), i <= 2) << i;
        EXPECT_EQ(prize->collectable->activeSelf(), i <= 2) << i;
        EXPECT_EQ(panel->seeds[static_cast<size_t>(i)]->activeSelf(), i <= 2) << i;
    }
    Frames(300);
    const float half = 0.5f * static_cast<float>(panel->maxWidthProgressBar);
    EXPECT_NEAR(panel->shownWidth(), half, 1.0f);
    EXPECT_EQ(Text(panel->lblExp), "1000 EXP");
}

TEST_F(SeasonPanelTest, APrizeIsTakenOnceAndOnlyWhenReleased) {
    HalloweenMissionPrizeUI* first = panel->_halloweenMissionPrize[0].get();
    HalloweenMissionPrizeUI* fourth = panel->_halloweenMissionPrize[3].get();
    fourth->ClickCollect();
    EXPECT_FALSE(data->hasShopItem(fourth->PrizeKey, 9));
    // This test adds no EXP, yet the first prize can be taken. Prize 0 is free from the start,
    // which is why two milestones release three prizes in the test above.
    first->ClickCollect();
    // The stored text is kept for comparison because hasShopItem would stay true even if a second
    // click wrote the same item again.
    const std::string owned = store().GetString("ShopItemOwned");
    first->ClickCollect();
    EXPECT_TRUE(data->hasShopItem(first->PrizeKey, 5));
    EXPECT_EQ(store().GetString("ShopItemOwned"), owned) << "no second unlock";
    EXPECT_TRUE(first->tick->activeSelf());
    EXPECT_FALSE(first->collectable->activeSelf());
    EXPECT_TRUE(HalloweenMissionController::PrizeTaken(first->PrizeKey));
}

TEST_F(RewardScreensTest, TheOlderPanelBaseHidesAfterItsLongestExitAndIgnoresASecondHide) {
    auto* base = GameObject::Create("Base")->AddComponent<GameUIOld>();
    GameObject* panel = GameObject::Create("Panel", &base->transform());
    // The outer tween takes 0.4 s and the nested one 0.25 s, and the hide has to wait for the
    // longer, 24 frames. After 20 frames the panel is still shown; after 26, about 0.43 s, it is
    // gone.
    panel->AddComponent<ActiveTween>()->time = 0.4f;
    GameObject* inner = GameObject::Create("Inner", &panel->transform());
    inner->AddComponent<ActiveTween>()->time = 0.25f;
    base->panel = panel;
    base->Hide();
    EXPECT_FALSE(base->IsShow());
    base->Show();
    EXPECT_TRUE(base->IsShow());
    int done = 0;
    base->TweenAndHide([&] { ++done; });
    // The second callback adds 10 instead of 1, so a final count of 1 proves both that the first
    // ran once and that this one never ran.
    base->TweenAndHide([&] { done += 10; });
    EXPECT_TRUE(base->IsAnimating());
    Frames(20);  // 0.33 s
    EXPECT_TRUE(base->IsShow());
    Frames(6);
    EXPECT_FALSE(base->IsShow());
    EXPECT_FALSE(base->IsAnimating());
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace crashlab::testing
