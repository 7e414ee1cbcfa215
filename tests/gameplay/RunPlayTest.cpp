// Playing run files in the run scene on the test ground, each in an engine of its own as a fresh
// program would: a launch runs to the end and is recorded, the same file gives the same report,
// set-ups the game does not have are refused with the field named, pictures come on time.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/HeadlessRun.h"
#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "gameplay/RunKeys.h"
#include "gameplay/RunReport.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"

namespace crashlab {
namespace {

// Each test hands a run file's JSON text to Play, which passes it to testing::PlayRunText and
// returns the report, or nothing when the run was refused, with the reason in a RunFailure.
// Pictures are observed while the run is going, through hooks set before it starts; everything
// else is checked on the finished report. Plays within one test share the stored data unless the
// test moves it, so a second play starts from what the first one left. kFrame is the slack the
// time checks allow, because things happen on whole frames.
constexpr double kFrame = 1.0 / 60;

class RunPlayTest : public testing::RunFileTestBase<> {
  protected:
    // Plays the run file text in a new engine. `pictures` collects the numbers of the pictures
    // asked for, with the game seconds since the launch at which each was asked for.
    std::optional<RunReport> Play(const std::string& text, RunFailure* failure = nullptr,
                                  std::vector<std::pair<int, double>>* pictures = nullptr,
                                  double every = 0.5) {
        // Negative means no picture yet: the first picture sets the zero point, so its own time is
        // exactly 0 and later ones count from it. It lives out here because the screenshot hook
        // captures it by reference and outlasts the set-up lambda.
        double launch = -1;
        RunFailure ignored;
        auto report =
            testing::PlayRunText(text, failure ? failure : &ignored, [&](RunPlayHooks& hooks) {
                // Without a list to fill, the hooks stay as they were handed over and no pictures
                // are requested here.
                if (!pictures) return;
                hooks.screenshotEvery = every;
                hooks.screenshot = [&launch, pictures](int index) {
                    if (launch < 0) launch = Time::timeAsDouble();
                    pictures->emplace_back(index, Time::timeAsDouble() - launch);
                    return true;
                };
            });
        // Only a caller that passes no failure gets this check; one that passes its own has to
        // test the report itself, as the refusal tests do.
        if (!failure) EXPECT_TRUE(report) << ignored.message;
        return report;
    }

    // Drops the times, so a test can compare the whole sequence of states in order and notice an
    // extra or missing one.
    static std::vector<GAMESTATE> States(const RunReport& report) {
        std::vector<GAMESTATE> states;
        for (const RunStateChange& change : report.states) states.push_back(change.state);
        return states;
    }
};

// The seed and local time are fixed, so nothing in the set-up varies between plays; the local time
// comes back as the record's Time.
const std::string kFullPower = R"({"level": "testground", "doll": 0, "power": 1, "seed": 7,
                                   "localTime": "2026-12-23 09:30:00"})";

TEST_F(RunPlayTest, FullPowerLaunchRunsToTheEndAndIsRecorded) {
    const auto report = Play(kFullPower);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, RunOutcome::Postgame);
    using enum GAMESTATE;
    EXPECT_EQ(States(*report), (std::vector{PREGAME_READY, SIMULATING, POSTGAME}));
    // The ready state must be entered strictly before the launch, while entering SIMULATING is the
    // launch itself, hence the tiny tolerance on the next check.
    EXPECT_LT(report->states[0].gameTime, report->launchTime);
    EXPECT_NEAR(report->states[1].gameTime, report->launchTime, 1e-6);
    // The doll came to rest long before the 90 s limit: the countdown ran, the offer was
    // declined, and that ended the run.
    EXPECT_TRUE(report->revivalDeclined);
    EXPECT_LT(report->runTime, 60);
    EXPECT_GT(report->runTime, 3.5) << "at least the countdown";

    ASSERT_TRUE(report->doll);
    EXPECT_GT(report->doll->TotalDistance, 5) << "a full-power push moves the doll";
    EXPECT_GT(report->doll->maxVelocity, 7);
    // The total has to be exactly the sum of these six parts, so a new kind of score must be added
    // here as well.
    EXPECT_EQ(report->totalScore, report->damageScore + report->airScore + report->flipScore +
                                      report->boneBreakScore + report->vehicleScore +
                                      report->dismemberScore);
    EXPECT_GT(report->totalScore, 0);

    ASSERT_TRUE(report->dismount);
    const DismountData& record = *report->dismount;
    EXPECT_EQ(record.Time, (CivilTime{2026, 12, 23, 9, 30, 0}));
    EXPECT_EQ(record.LevelName, "TestGround");
    // The run file gives no pose and no vehicle, which must come out as the first "NoVehicle" pose
    // and an empty vehicle name.
    EXPECT_EQ(record.PosePrefix, "NoVehicle");
    EXPECT_EQ(record.PoseIndex, 0);
    EXPECT_EQ(record.VehicleName, "");
    EXPECT_TRUE(record.PropNames.empty()) << "the test ground has no prop slots";
    // The record keeps the score as a float, so the total is cast the same way and both sides
    // round alike.
    EXPECT_EQ(record.Score, static_cast<float>(report->totalScore));
}

TEST_F(RunPlayTest, TheSameRunFileGivesTheSameReport) {
    const auto first = Play(kFullPower);
    // The report's books start from the stored data, so the same file is played again on a
    // fresh data folder.
    testing::ScratchDir other;
    // Settings and data folder are moved together and before the second play; leaving either
    // behind could let the first play's results into the second report.
    SettingsStore::UseSharedFile(other / "settings.db");
    Files::SetDataFolder(other.path());
    const auto second = Play(kFullPower);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(RunReportJson(*first), RunReportJson(*second));
}

TEST_F(RunPlayTest, TheReportsBooksCarryOnFromTheStoredData) {
    const auto first = Play(kFullPower);
    const auto second = Play(kFullPower);
    ASSERT_TRUE(first && second);
    // An empty list would let the loop below pass without checking anything and make the
    // achievements[0] lookups invalid.
    ASSERT_FALSE(first->economy.achievements.empty());
    ASSERT_EQ(first->economy.achievements.size(), second->economy.achievements.size());
    for (size_t i = 0; i < first->economy.achievements.size(); ++i) {
        const RunAchievementChange& a = first->economy.achievements[i];
        const RunAchievementChange& b = second->economy.achievements[i];
        EXPECT_EQ(a.id, b.id);
        // The second play must begin where the first ended and add the same amount:
        // completedismount ends the first play at 1, so the second has to start it at 1.
        EXPECT_EQ(b.before, a.after) << a.key;
        EXPECT_EQ(b.after - b.before, a.after - a.before) << a.key;
    }
    EXPECT_EQ(first->economy.achievements[0].key, "completedismount");
    EXPECT_EQ(first->economy.achievements[0].after, 1);
}

TEST_F(RunPlayTest, TimeLimitStopsARunStillInPlay) {
    const auto report = Play(R"({"level": "testground", "doll": 0, "power": 1, "timeLimit": 2})");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, RunOutcome::TimeLimit);
    EXPECT_GE(report->runTime, 2);
    // The limit can only be noticed on a frame, so the run may overshoot a little: with a limit of
    // 2 s it must end before about 2.033 s.
    EXPECT_LT(report->runTime, 2 + 2 * kFrame);
    EXPECT_EQ(report->states.back().state, GAMESTATE::SIMULATING);
    EXPECT_FALSE(report->dismount) << "only a finished run is recorded";
}

TEST_F(RunPlayTest, EditorRunsKeepTheDollWholeAndStillEnd) {
    const auto report =
        Play(R"({"level": "testground", "doll": 0, "power": 1, "mode": "Editor", "seed": 3})");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->outcome, RunOutcome::Postgame);
    ASSERT_TRUE(report->doll);
    // Even a full-power launch must count no breaks in this mode, and the run still has to reach
    // POSTGAME and leave a record.
    EXPECT_EQ(report->doll->totalBoneBreaks, 0);
    EXPECT_EQ(report->doll->totalDismemberments, 0);
    ASSERT_TRUE(report->dismount);
    EXPECT_EQ(report->dismount->LevelName, "TestGround");
}

TEST_F(RunPlayTest, SetUpsTheGameDoesNotHaveAreRefusedNamingTheField) {
    struct Case {
        std::string members;  // after "level" and "power"
        std::string expected;
    };
    // Each expected text is only the start of the message, so the doll case can stop before the
    // list of ids. The two props cases also fix the order of checks: with 0 slots, 99 is refused
    // for its id, while -1 gets past the id check and is refused for the count.
    const Case cases[] = {
        {R"("doll": 99)", R"(run.json: "doll" 99 is not in the catalogue (doll ids: )"},
        {R"("doll": 0, "vehicle": 99)", R"(run.json: "vehicle" 99 is not in the catalogue)"},
        {R"("doll": 0, "kit": 99)", R"(run.json: "kit" 99 is not in the catalogue)"},
        {R"("doll": 0, "props": [99])", R"(run.json: "props"[0] 99 is not in the catalogue)"},
        {R"("doll": 0, "props": [-1])",
         R"(run.json: "props" lists 1 props, but the level "testground" has 0 prop slots)"},
        {R"("doll": 0, "pose": {"prefix": "Car"})",
         R"(run.json: "pose"."prefix" must be "NoVehicle")"},
        {R"("doll": 0, "pose": 99)",
         R"(run.json: "pose"."index" 99 is past the last pose of "NoVehicle")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        RunFailure failure;
        EXPECT_FALSE(Play(R"({"level": "testground", "power": 1, )" + c.members + "}", &failure));
        EXPECT_EQ(failure.kind, RunFailureKind::BadRunFile);
        // Searching backwards from position 0 can only match at the start, so a result of 0 means
        // the message begins with the expected text.
        EXPECT_EQ(failure.message.rfind(c.expected, 0), 0u) << failure.message;
    }
    // A level can be given by name or by number; the inner quotes make the first a JSON string and
    // the second stays a bare number.
    for (const char* level : {R"("Nowhere")", "42"}) {
        SCOPED_TRACE(level);
        RunFailure failure;
        EXPECT_FALSE(
            Play(std::string(R"({"level": )") + level + R"(, "doll": 0, "power": 1})", &failure));
        EXPECT_EQ(failure.kind, RunFailureKind::BadRunFile);
        EXPECT_NE(
            failure.message.find("is not a level of the catalogue (levels: 0 \"Green Ramps\""),
            std::string::npos)
            << failure.message;
    }
}

TEST_F(RunPlayTest, PicturesComeEveryIntervalFromTheLaunchAndOnceAtTheEnd) {
    std::vector<std::pair<int, double>> pictures;
    RunFailure failure;
    const auto report = Play(R"({"level": "testground", "doll": 0, "power": 1, "timeLimit": 2})",
                             &failure, &pictures, 0.25);
    ASSERT_TRUE(report) << failure.message;
    // 2 / 0.25 is 8 intervals, which makes 9 pictures counting the one at 0, plus the closing one:
    // 10.
    ASSERT_EQ(pictures.size(), 2 / 0.25 + 2) << "0, 0.25, ... 2 s, and the end";
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].first, static_cast<int>(i));
        // The closing picture is left out because it follows the end of the run, not the interval.
        // For the others, picture 3 must fall from 0.75 s up to about 0.767 s; the 1e-9 absorbs
        // rounding.
        if (i + 1 < pictures.size()) {
            EXPECT_GE(pictures[i].second, 0.25 * i - 1e-9);
            EXPECT_LT(pictures[i].second, 0.25 * i + kFrame);
        }
    }
}

TEST_F(RunPlayTest, TheFirstPictureShowsThePowerThatWasLaunched) {
    const std::pair<float, std::string> cases[] = {{0.37f, "Power 37%"}, {0.8f, "Power 80%"}};
    for (const auto& [power, shown] : cases) {
        SCOPED_TRACE(shown);
        // Stays unset if the label was missing or hidden at the first picture, so the final
        // comparison fails then too.
        std::optional<std::string> atLaunch;
        RunFailure failure;
        const auto report = testing::PlayRunText(
            R"({"level": "testground", "doll": 0, "timeLimit": 1, "power": )" +
                std::to_string(power) + "}",
            &failure, [&](RunPlayHooks& hooks) {
                hooks.screenshotEvery = 0.5;
                hooks.screenshot = [&](int index) {
                    const GameController* gc = GameController::Instance();
                    const RunKeys* keys = gc ? gc->gameObject()->GetComponent<RunKeys>() : nullptr;
                    // Only picture 0, taken at the launch, counts; the later ones must not
                    // overwrite the text. It is copied out here, while the scene is still running.
                    if (index == 0 && keys && keys->powerLabel &&
                        keys->powerLabel->gameObject()->activeInHierarchy())
                        atLaunch = keys->powerLabel->text();
                    return true;
                };
            });
        ASSERT_TRUE(report) << failure.message;
        EXPECT_EQ(atLaunch, shown);
    }
}

}  // namespace
}  // namespace crashlab
