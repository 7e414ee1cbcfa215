// Seasonal missions: targets, rewards and texts by kind and day; the season day moving on with
// the calendar; progress reaching only today's missions; collecting once; the bar's milestones
// and the countdown to the end of the universal-time day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/storage/Settings.h"
#include "progression/HalloweenMissionController.h"
#include "progression/ProgressionFixture.h"
#include "progression/SeasonMilestones.h"

namespace crashlab::testing {
namespace {

using T = HalloweenMissionType;

// Tests the season from a single mission up to the controller, then the milestone bar and the
// countdown. Progress, collected marks and the last login day live in the settings store, with
// mission keys starting with the mission's stem, so a freshly built HalloweenMission of the same
// day and kind reads what the controller wrote. The controller picks today's missions by the
// season day and counts the login as soon as it starts, so its date source and season have to be
// set by then. After that, runs go in through AddMissionProgress and experience comes out through
// Collect.
TEST(HalloweenMissionTableTest, EachKindsTargetAndRewardGrowWithTheDay) {
    struct Case {
        T type;
        int32_t day, amount, exp;
        const char* stem;
    } cases[] = {
        {T::Login, 4, 1, 100, "Halloween_4_Login"},
        {T::DismountTime, 3, 11, 140, "Halloween_3_DismountTime"},
        {T::TotalScore, 0, 30000, 110, "Halloween_0_TotalScore"},
        {T::TotalScore, 3, 180000, 155, "Halloween_3_TotalScore"},
        {T::BreakBone, 2, 13, 190, "Halloween_2_BreakBone"},
        {T::OnAir, 1, 18, 130, "Halloween_1_OnAir"},
        {T::DoFlip, 2, 13, 170, "Halloween_2_DoFlip"},
        {T::BreakVehiclePart, 5, 70, 170, "Halloween_5_BreakVehiclePart"},
    };
    // The two TotalScore rows show the growth: over three days the target rises from 30000 to
    // 180000 and the reward from 110 to 155, an average of 50000 and 15 a day.
    for (const Case& c : cases) {
        const HalloweenMission mission(c.day, c.type);
        EXPECT_EQ(mission.Amount(), c.amount) << c.stem;
        EXPECT_EQ(mission.Exp(), c.exp) << c.stem;
        EXPECT_EQ(mission.KeyStem(), c.stem);
    }
}

// Supplies the controller's calendar day from a field, so no test depends on the real clock. The
// controller's date callback captures the fixture and must not be called after the fixture is
// gone.
class SeasonTest : public ProgressionTest {
  protected:
    CivilTime today{2026, 10, 30};
    HalloweenMissionController* Make(std::vector<SeasonMission> season = {}) {
        // The date source and the season are assigned while the scope is open, so that they are in
        // place when the controller starts and checks the login.
        BuildScope scope;
        auto* c = GameObject::Create("Missions")->AddComponent<HalloweenMissionController>();
        c->localToday = [this] { return today; };
        // An empty argument keeps the season the controller already has.
        if (!season.empty()) c->season = std::move(season);
        return c;
    }
    // Joins day and kind into names such as "0Login", so one comparison checks which missions are
    // active and in what order.
    static std::vector<std::string> Kinds(const HalloweenMissionController& c) {
        std::vector<std::string> kinds;
        for (const auto& m : c.todayMission)
            kinds.push_back(std::to_string(m->day) +
                            std::string(HalloweenMissionTypeName(m->type)));
        return kinds;
    }
};

TEST_F(SeasonTest, TheTextShowsTheExperienceAndTheProgressHeldWithinTheTarget) {
    HalloweenMission mission(0, T::DismountTime);
    EXPECT_EQ(mission.ToString(), "(110 EXP) Complete (0/5) dismounts");
    // The text drops the fraction, so 3.9 reads as 3.
    mission.Progress(3.9f);
    EXPECT_EQ(mission.ToString(), "(110 EXP) Complete (3/5) dismounts");
    mission.Progress(12);
    EXPECT_EQ(mission.ToString(), "(110 EXP) Complete (5/5) dismounts");
    // The limit applies to the text only: the store keeps the full 12 while the text shows 5 of 5.
    EXPECT_EQ(store().GetFloat("Halloween_0_DismountTime_Progress"), 12);
    mission.Progress(-4);
    EXPECT_EQ(mission.ToString(), "(110 EXP) Complete (0/5) dismounts");
    EXPECT_EQ(HalloweenMission(1, T::DoFlip).ToString(), "(150 EXP) Do (0/9) flips");
}

TEST_F(SeasonTest, TheSeasonDayMovesOnOncePerLaterCalendarDayAndStopsAtTheLastDay) {
    const std::vector<SeasonMission> season = {
        {0, T::Login}, {0, T::DoFlip}, {1, T::Login}, {1, T::OnAir}, {2, T::BreakBone}};
    HalloweenMissionController* c = Make(season);
    EXPECT_EQ(HalloweenMissionController::LoginDay(), 0);
    EXPECT_EQ(Kinds(*c), (std::vector<std::string>{"0Login", "0DoFlip"}));
    EXPECT_TRUE(c->todayMission[0]->IsCompleted()) << "the login counts at once";
    EXPECT_EQ(store().GetString("Halloween_LastLoginDay"), "2026:10:30");
    // The steps share one controller and store, so their order matters: each row starts from the
    // season day the row before it left. The move from 30 October to 4 November also shows that
    // whole dates are compared, since 4 is less than 30.
    struct Step {
        CivilTime day;
        int32_t seasonDay;
    } steps[] = {
        {{2026, 10, 30}, 0},                      // the same day again
        {{2026, 10, 29}, 0},                      // a clock set back
        {{2026, 11, 4}, 1},                       // days missed: one step
        {{2026, 11, 5}, 2},  {{2026, 11, 6}, 2},  // the season's last day stays
    };
    for (const Step& s : steps) {
        c->CheckLogin(s.day);
        EXPECT_EQ(HalloweenMissionController::LoginDay(), s.seasonDay) << s.day.day;
    }
    EXPECT_EQ(Kinds(*c), (std::vector<std::string>{"2BreakBone"}));
    // Day 1 is no longer current, but its login was counted and stored when the season moved to
    // that day on 4 November.
    EXPECT_EQ(HalloweenMission(1, T::Login).Progress(), 1);
}

TEST_F(SeasonTest, RunsAdvanceOnlyTodaysMissionsOfTheirKind) {
    // The return value can be dropped because the controller is reachable through Instance() once
    // it has been made.
    Make({{0, T::TotalScore}, {0, T::BreakBone}, {1, T::TotalScore}});
    HalloweenMissionController* c = HalloweenMissionController::Instance();
    c->AddMissionProgress(T::TotalScore, 1400);
    c->AddMissionProgress(T::TotalScore, 1400);
    c->AddMissionProgress(T::BreakBone, 3);
    c->AddMissionProgress(T::DoFlip, 7);
    // Progress adds up over runs, 1400 + 1400 = 2800, while the same kind on day 1 stays at 0
    // because that day is not current.
    EXPECT_EQ(HalloweenMission(0, T::TotalScore).Progress(), 2800);
    EXPECT_EQ(HalloweenMission(0, T::BreakBone).Progress(), 3);
    EXPECT_EQ(HalloweenMission(1, T::TotalScore).Progress(), 0);
    // No mission of this kind is active today, so the call must not even create a key.
    EXPECT_FALSE(store().HasKey("Halloween_0_DoFlip_Progress"));
}

TEST_F(SeasonTest, ACompletedMissionIsCollectedOnceForItsExperience) {
    HalloweenMissionController* c = Make({{0, T::Login}, {0, T::BreakBone}});
    std::vector<float> announced;
    // Subscribers receive the new total and not the amount just gained: 150 for the bones, then
    // 150 + 100 = 250 after the login mission.
    c->OnExpChange.Subscribe([&](float exp) { announced.push_back(exp); });
    HalloweenMission& bones = *c->todayMission[1];
    EXPECT_FALSE(c->Collect(bones)) << "not completed";
    c->AddMissionProgress(T::BreakBone, 5);
    EXPECT_TRUE(c->Collect(bones));
    EXPECT_FALSE(c->Collect(bones));
    EXPECT_TRUE(c->Collect(*c->todayMission[0]));
    EXPECT_EQ(c->TotalExp(), 250);
    EXPECT_EQ(announced, (std::vector<float>{150, 250}));
    EXPECT_EQ(store().GetInt("Halloween_0_BreakBone_Collected"), 1);
}

TEST(SeasonMilestonesTest, EachSegmentFillsAQuarterOfTheBar) {
    // The segments differ in width, yet each fills a quarter of the bar. 700 lies halfway between
    // 400 and 1000, which gives 0.25 + 0.5 * 0.25 = 0.375, and anything past 2800 stays at 1.
    const SeasonMilestoneList m = {0, 400, 1000, 1800, 2800};
    const std::pair<float, float> cases[] = {
        {0, 0},         {200, 0.125f}, {400, 0.25f},   {700, 0.375f}, {1000, 0.5f},
        {1400, 0.625f}, {1800, 0.75f}, {2300, 0.875f}, {2800, 1},     {9000, 1}};
    for (const auto& [exp, fill] : cases) EXPECT_FLOAT_EQ(MilestoneFill(exp, m), fill) << exp;
    // At exactly the second milestone prizes 0, 1 and 2 are released.
    const bool released[] = {true, true, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MilestoneReached(1000, m, i), released[i]) << i;
    // The first threshold is 0, so its prize is released before any experience is earned.
    EXPECT_TRUE(MilestoneReached(0, m, 0));
}

TEST(SeasonMilestonesTest, TheCountdownRunsToTheLastSecondOfTheUniversalDay) {
    const int64_t day = 20756 * int64_t{86400};  // 2026-10-30 00:00:00 UTC
    const std::pair<int64_t, const char*> cases[] = {
        {day + 22 * 3600, "01:59:59"},
        {day, "23:59:59"},
        {day + 86399, "00:00:00"},
        {day + 3 * 3600 + 25 * 60 + 7, "20:34:52"},
    };
    // The count runs to 23:59:59 and not to midnight, so each result is 86399 minus the seconds
    // already passed. At 03:25:07 that is 86399 - 12307 = 74092 seconds, or 20:34:52.
    for (const auto& [at, text] : cases) EXPECT_EQ(UtcDayCountdown(at), text);
}

}  // namespace
}  // namespace crashlab::testing
