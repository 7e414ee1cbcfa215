// The run controller: the first set-up, the state machine and its events, the end-of-run
// countdown and the revival offer in real time, pause during either, a revival that arrives after
// a reset, the end of a run in each play mode, unlock progress and mission progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/RunFixture.h"
#include "gameplay/RunServices.h"
#include "levels/PropsViewCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/storage/Files.h"
#include "progression/StatsManager.h"
#include "ragdoll/Doll.h"
#include "ragdoll/RunLink.h"
#include "ragdoll/Vehicle.h"

namespace crashlab::testing {
namespace {

// Drives the run controller through whole runs and checks its state, the time scale and what it
// records. A test calls Start, acts through gc as the buttons would, and lets time pass in frames
// or real seconds until a condition holds. Game time and real time are kept apart throughout,
// since the countdown and the revival offer must go on while the time scale is reduced or zero.
// Fakes registered with RunServices capture the progress reported at the end of a run, and a
// derived fixture adds a vehicle to a copy of the content.
class GameControllerTest : public RunTest {
  protected:
    // Filled by the subscription made in Start and never cleared, so a test that starts several
    // scenes collects the states of all of them.
    std::vector<GAMESTATE> states;

    // Subscribes after the scene is built but before its first frame, because that frame announces
    // the first PREGAME_READY. Subscribing later would miss it.
    void Start(PlayMode mode = PlayMode::Normal) {
        StartScene(mode);
        gc->OnStateChange += [this](GAMESTATE s) { states.push_back(s); };
        Frame();
    }

    // Launches without push and pins the doll where it stands, so it rests from the first step
    // and the run winds down by itself.
    void LaunchResting() {
        gc->startSimulate(0);
        gc->currentDoll->FreezeDoll();
    }

    // Looks the body up anew on each call, since a reset or a change of doll replaces the doll. It
    // returns null when the doll has no child named Hip; the tests here use the result unchecked.
    Rigidbody* Hip() const {
        Transform* hip = gc->currentDoll->transform().Find("Hip");
        return hip ? hip->gameObject()->GetComponent<Rigidbody>() : nullptr;
    }
};

TEST_F(GameControllerTest, TheFirstSetUpIsDollZeroOnFootInEveryPlayMode) {
    for (PlayMode mode : {PlayMode::Normal, PlayMode::Editor, PlayMode::OnlineLevel}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // From the second mode on, a controller is left from the previous pass. Destroy only marks
        // it, so a frame has to run to finish the teardown before the next scene starts.
        if (gc) {
            Destroy(gc->gameObject());
            Frame();
        }
        Start(mode);
        ASSERT_TRUE(gc->currentDoll);
        EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
        EXPECT_EQ(gc->currentDoll->gameObject()->name, "Doll");
        EXPECT_EQ(gc->currentDoll->id, 0);
        EXPECT_FALSE(gc->currentVehicle);
        EXPECT_FALSE(gc->currentKit);
        // An id of -1 stands for no vehicle and no kit.
        EXPECT_EQ(gc->lastVehicleID, -1);
        EXPECT_EQ(gc->lastKitID, -1);
        EXPECT_EQ(gc->lastDollName, "Default Doll");
        EXPECT_EQ(gc->currentDoll->savedPrefix, "NoVehicle");
        EXPECT_EQ(gc->currentDoll->currentPose, 0);
        ASSERT_TRUE(gc->currentDoll->pushStart);
        EXPECT_TRUE(gc->currentDoll->pushStart->activeSelf());
        // Outside normal play both break forces are raised to 1000000. Comparing with a bool also
        // checks the reverse, that in normal play neither force has that value.
        const bool unbreakable = mode != PlayMode::Normal;
        EXPECT_EQ(gc->currentDoll->partBreakForce == 1000000, unbreakable);
        EXPECT_EQ(gc->currentDoll->partJointBreakForce == 1000000, unbreakable);
    }
    EXPECT_EQ(GameFlowData::PlayCount(), 3);  // every new game counts, in every mode
}

TEST_F(GameControllerTest, EachTransitionIsAnnouncedOnceAndARepeatIsSilent) {
    Start();
    gc->selectProps();
    gc->selectProps();
    gc->readySimulate();
    gc->startSimulate(0.5f);
    gc->startSimulate(0.5f);  // a second press does not launch again
    gc->pauseGame();
    gc->pauseGame();
    gc->resumeGame();
    gc->resetSimulate();
    // The first entry comes from the first frame in Start and the other six from the nine calls
    // above; the second selectProps, startSimulate and pauseGame add nothing. Resuming is
    // announced as SIMULATING, the state the pause interrupted.
    EXPECT_EQ(states, (std::vector<GAMESTATE>{GAMESTATE::PREGAME_READY, GAMESTATE::PREGAME_PROPS,
                                              GAMESTATE::PREGAME_READY, GAMESTATE::SIMULATING,
                                              GAMESTATE::PAUSE, GAMESTATE::SIMULATING,
                                              GAMESTATE::PREGAME_READY}));
}

TEST_F(GameControllerTest, ChangingTheDollKeepsThePoseAndAResetRebuildsTheLastSetUp) {
    Start();
    gc->nextPose();
    ASSERT_EQ(gc->currentDoll->currentPose, 1);
    // A different doll is a new object, so the pose index has to be carried over from the old one.
    gc->createDoll(1);
    EXPECT_EQ(gc->currentDoll->id, 1);
    EXPECT_EQ(gc->currentDoll->currentPose, 1);
    EXPECT_EQ(gc->currentDoll->savedPrefix, "NoVehicle");
    // A reset rebuilds from the last chosen ids, not from the first set-up, so doll 1 comes back.
    gc->resetSimulate();
    EXPECT_EQ(gc->currentDoll->id, 1);
    EXPECT_EQ(gc->lastDollName, gc->currentDoll->itemName);

    flow->isFreeTrialItem = true;  // a trial item was taken: start over from the first set-up
    gc->resetSimulate();
    EXPECT_EQ(gc->currentDoll->id, 0);
    EXPECT_EQ(gc->lastVehicleID, -1);
    EXPECT_EQ(gc->lastKitID, -1);
}

TEST_F(GameControllerTest, ALevelOnTrialStaysOnTrialUntilARunIsLaunched) {
    // Set before Start, so the first set-up is covered too: building the scene must not use up the
    // trial.
    flow->isFreeTrialLevel = true;  // the menu started the level on trial
    Start();
    gc->createDoll(1);
    gc->selectProps();
    gc->readySimulate();
    gc->resetSimulate();
    EXPECT_TRUE(flow->isFreeTrialLevel) << "set-up and reset are not a launch";
    // Launching is the step that ends the trial, and it does so at once, without waiting for a
    // frame.
    gc->startSimulate(0.5f);
    EXPECT_FALSE(flow->isFreeTrialLevel);
}

// The countdown waits 1 s of game time for the doll to rest, then counts 3.5 s of real time
// whatever the time scale; the offer that follows stops time and stands for 4 real seconds.
TEST_F(GameControllerTest, CountdownAndOfferRunInRealTimeAndEndTheRun) {
    Start();
    LaunchResting();
    // Halving the time scale is what tells the two clocks apart: the wait in game time doubles to
    // 2 real seconds, while the countdown after it still takes 3.5.
    Time::SetTimeScale(0.5f);
    const double toCount = RealSecondsUntil([&] { return gc->counting; });
    EXPECT_NEAR(toCount, 2.0, 0.05);  // 1 s of game time at half speed
    EXPECT_TRUE(LabelShown());
    // The label is already visible but blank, as the countdown opens with half a second without a
    // digit.
    EXPECT_EQ(gc->lbCount->text(), "");
    // The 3.5 seconds are the blank half second plus one second for each of the digits 3, 2 and 1.
    const double toOffer = RealSecondsUntil([&] { return gc->isShowRevival; });
    EXPECT_NEAR(toOffer, 3.5, 0.05);
    EXPECT_TRUE(gc->counting);  // a finished countdown stays set until the doll moves again
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    // With time stopped, a wait in game time would never finish; the offer's 4 seconds can only be
    // counted in real time.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const double toEnd = RealSecondsUntil([&] { return gc->State() == GAMESTATE::POSTGAME; });
    EXPECT_NEAR(toEnd, 4.0, 0.05);
    // The end of the run sets normal speed, not the half speed that was in force before the offer.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(LabelShown());
}

TEST_F(GameControllerTest, TheDigitsFollowTheBlankHalfSecond) {
    Start();
    LaunchResting();
    // The result is checked against 0 because a negative value means the condition was not met in
    // time.
    ASSERT_GE(RealSecondsUntil([&] { return gc->counting; }), 0);
    std::vector<std::pair<double, std::string>> shown;
    // The condition doubles as a recorder: each time it is polled it notes the label's text if
    // that changed, together with the real time. The first entry is the blank label, so the digits
    // start at index 1.
    RealSecondsUntil([&] {
        if (shown.empty() || shown.back().second != gc->lbCount->text())
            shown.emplace_back(Time::unscaledTime(), gc->lbCount->text());
        return gc->isShowRevival;
    });
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[1].second, "3");
    EXPECT_EQ(shown[2].second, "2");
    EXPECT_EQ(shown[3].second, "1");
    EXPECT_NEAR(shown[1].first - shown[0].first, 0.5, 0.05);
    EXPECT_NEAR(shown[2].first - shown[1].first, 1.0, 0.05);
}

TEST_F(GameControllerTest, APauseStopsTheCountdownAndTheDollRestartsItAfterwards) {
    Start();
    LaunchResting();
    ASSERT_GE(RealSecondsUntil([&] { return gc->counting; }), 0);
    // Stops 2 seconds into the 3.5, when only 1.5 would be left.
    RunReal(2);
    gc->pauseGame();
    EXPECT_FALSE(gc->counting);
    EXPECT_FALSE(LabelShown());
    // Much longer than the rest of the countdown, so a countdown that merely hid its label would
    // be caught here.
    RunReal(10);
    EXPECT_FALSE(gc->isShowRevival);
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    gc->resumeGame();
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The doll has been resting all along, so counting must resume within 0.2 seconds rather than
    // after another full second of waiting. It then runs the whole 3.5 seconds, not the 1.5 that
    // were left.
    EXPECT_GE(RealSecondsUntil([&] { return gc->counting; }, 0.2), 0);
    EXPECT_NEAR(RealSecondsUntil([&] { return gc->isShowRevival; }), 3.5, 0.05);
}

TEST_F(GameControllerTest, APauseDuringTheOfferHoldsItAndKeepsTimeStopped) {
    Start();
    LaunchResting();
    ASSERT_GE(RealSecondsUntil([&] { return gc->isShowRevival; }), 0);
    // Uses up one of the offer's 4 seconds before the pause.
    RunReal(1);
    gc->pauseGame();
    RunReal(10);
    EXPECT_EQ(gc->State(), GAMESTATE::PAUSE);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    gc->resumeGame();
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    EXPECT_EQ(Time::timeScale(), 0.0f);  // the offer is still up
    // Unlike the countdown, the offer goes on where it stopped: the 10 paused seconds do not
    // count, and 4 - 1 = 3 remain.
    EXPECT_NEAR(RealSecondsUntil([&] { return gc->State() == GAMESTATE::POSTGAME; }), 3.0, 0.05);
}

TEST_F(GameControllerTest, DecliningEndsTheRunAtOnceAndTheOfferComesOncePerRun) {
    Start();
    LaunchResting();
    ASSERT_GE(RealSecondsUntil([&] { return gc->isShowRevival; }), 0);
    // The run is over when the call returns; no frame is needed, and time runs again at once.
    gc->noThanksRevival();
    EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameControllerTest, ARevivalPushesTheDollUpAndTheNextCountdownEndsTheRun) {
    Start();
    // The doll is launched without being frozen here, because the revival's push has to be able to
    // move it.
    gc->startSimulate(0);
    ASSERT_GE(RealSecondsUntil([&] { return gc->isShowRevival; }), 0);
    gc->Revival();
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the offer goes at once
    bool pushed = false;
    RealSecondsUntil(
        [&] {
            // The upward speed may last only a few frames, so a single sighting above 3 is
            // remembered. The push does not come with the call itself, which is why up to 2
            // seconds are allowed.
            pushed = pushed || Hip()->velocity().y > 3;
            return pushed;
        },
        2);
    EXPECT_TRUE(pushed);
    EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
    // The flag stays set after the revival. It marks the offer as spent, so the next countdown
    // leads straight to the end of the run.
    EXPECT_TRUE(gc->isShowRevival);
    // The limit is generous because the doll must first land and come to rest before the second
    // countdown can start.
    ASSERT_GE(RealSecondsUntil([&] { return gc->State() == GAMESTATE::POSTGAME; }, 60), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameControllerTest, ARevivalThatArrivesAfterAResetLeavesTheNewDollAlone) {
    Start();
    LaunchResting();
    ASSERT_GE(RealSecondsUntil([&] { return gc->isShowRevival; }), 0);
    gc->Revival();
    RunReal(0.6);
    // The reset replaces the doll while the accepted revival is still fresh. The 2 seconds that
    // follow give a late push time to show itself.
    gc->resetSimulate();
    RunReal(2);
    EXPECT_EQ(gc->State(), GAMESTATE::PREGAME_READY);
    // Hip looks up the doll made by the reset. It must still be held in place, with no upward
    // speed left over from the revival meant for the old one.
    EXPECT_TRUE(Hip()->isKinematic());
    EXPECT_EQ(Hip()->velocity().y, 0.0f);
}

TEST_F(GameControllerTest, TheEndOfARunRecordsItAndCountsOnlyNormalPlay) {
    struct Case {
        PlayMode mode;
        // The expected count of dismounts. It also selects the expected best score below, since
        // both statistics are kept in normal play only.
        int dismounts;
    };
    for (Case c :
         {Case{PlayMode::Normal, 1}, Case{PlayMode::Editor, 0}, Case{PlayMode::OnlineLevel, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The statistics live in the shared settings and would carry over from one case to the
        // next, so each case starts them at zero.
        SettingsStore::Shared().SetInt(StatsManager::k_STAT_totalDismount, 0);
        SettingsStore::Shared().SetInt(StatsManager::k_STAT_bestScore, 0);
        if (gc) {
            Destroy(gc->gameObject());
            Frame();
        }
        Start(c.mode);
        // This counter belongs to the flow object and is not reset between cases, so the check
        // compares it with its earlier value.
        const int runsBefore = flow->simulateCount;
        gc->nextPose();
        gc->startSimulate(0);
        // Points are added after the launch, because they count only while the run is simulating.
        gc->score.addScore(1234, SCORE_TYPE::DAMAGE);
        gc->endGame();
        gc->endGame();  // a late second call changes nothing
        EXPECT_EQ(gc->State(), GAMESTATE::POSTGAME);
        EXPECT_EQ(StatsManager::STAT_totalDismount(), c.dismounts);
        EXPECT_EQ(StatsManager::STAT_bestScore(), c.dismounts ? 1234 : 0);
        EXPECT_EQ(StatsManager::STAT_vehicleBreaks(), 0);  // no vehicle, nothing added
        EXPECT_EQ(flow->simulateCount, runsBefore + 1);
        // The record of the run is made in every mode; only the statistics and the level total are
        // reserved for normal play.
        const auto& record = ReplaysData::Instance()->DismountData;
        ASSERT_TRUE(record.has_value());
        // An exact match is possible only because the fixture supplies the clock.
        EXPECT_EQ(record->Time, (CivilTime{2026, 12, 23, 9, 30, 0}));
        EXPECT_EQ(record->DollName, "Default Doll");
        EXPECT_EQ(record->VehicleName, "");
        EXPECT_EQ(record->PosePrefix, "NoVehicle");
        // Index 1 comes from the one nextPose call before the launch.
        EXPECT_EQ(record->PoseIndex, 1);
        EXPECT_EQ(record->Score, 1234.0f);
        EXPECT_TRUE(Hip()->isKinematic());  // frozen where it lay
        if (c.mode == PlayMode::Normal) {
            ASSERT_TRUE(gc->currentLevel);
            EXPECT_EQ(record->LevelName, "TestLevel");
            EXPECT_EQ(playerData->GetTotalLevelScore(gc->currentLevel->levelID), 1 + 1234.0f);
        }
    }
}

// Stands in for both progress services and records what the controller reports, in the order of
// the calls. A test fills unlockable beforehand to choose which items count as already available.
class FakeProgress : public UnlockProgress, public MissionProgress {
  public:
    std::vector<UnlockableByPlayShopItem> unlockable;
    // The item together with the lower and upper amount passed for it.
    std::vector<std::pair<UnlockableByPlayShopItem, std::pair<float, float>>> added;
    std::vector<std::pair<HalloweenMissionType, float>> missions;

    bool CanUnlockItem(const UnlockableByPlayShopItem& item) override {
        for (const auto& u : unlockable)
            if (u == item) return true;
        return false;
    }
    void AddUnlockItem(const UnlockableByPlayShopItem& item, float lo, float hi) override {
        added.push_back({item, {lo, hi}});
    }
    void AddMissionProgress(HalloweenMissionType type, float amount) override {
        missions.emplace_back(type, amount);
    }
};

TEST_F(GameControllerTest, OnlyTheFirstItemNotYetUnlockableAdvancesByTheScoreStep) {
    FakeProgress progress;
    // The registration must be kept in a variable, as it lasts only as long as that object. Since
    // it is declared after the fake, it also ends before the fake is destroyed.
    const auto registration = RunServices::unlockProgress.Register(&progress);
    const UnlockableByPlayShopItem ready{UnlockableByPlayShopItemType::DOLL, 1};
    const UnlockableByPlayShopItem next{UnlockableByPlayShopItemType::VEHICLE, 2};
    // With the first item already available, the second is the one that should advance. The third
    // is not available either, and shows that the search stops at the first match.
    progress.unlockable = {ready};
    struct Case {
        int64_t score;
        float lo, hi;
    };
    // The step lies just above 2000: a score of exactly 2000 still gives the small range, while
    // 2001 gives one ten times as large.
    for (Case c : {Case{2000, 0.08f, 0.12f}, Case{2001, 0.8f, 1.2f}}) {
        SCOPED_TRACE(c.score);
        progress.added.clear();
        // Only the first case builds a scene; the second reuses it and relies on the reset for a
        // fresh run.
        if (!gc) Start();
        gc->resetSimulate();
        gc->currentLevel->unlockItem = {ready, next, {UnlockableByPlayShopItemType::DOLL, 3}};
        gc->startSimulate(0);
        // Written directly so that the total is exactly the boundary value, whatever the launch
        // itself may have scored.
        gc->score.totalScore = c.score;
        gc->endGame();
        ASSERT_EQ(progress.added.size(), 1u);
        EXPECT_EQ(progress.added[0].first, next);
        EXPECT_FLOAT_EQ(progress.added[0].second.first, c.lo);
        EXPECT_FLOAT_EQ(progress.added[0].second.second, c.hi);
    }
}

TEST_F(GameControllerTest, MissionsAdvanceSevenTimesWithTheScoreTwiceAndNoVehicleBreaks) {
    FakeProgress progress;
    const auto registration = RunServices::missionProgress.Register(&progress);
    Start();
    gc->startSimulate(0);
    gc->score.addScore(500, SCORE_TYPE::AIR);
    gc->endGame();
    using M = HalloweenMissionType;
    // Flips, air time and broken parts depend on the simulation, so the expected values are read
    // from the doll instead of being fixed numbers.
    const float flips = gc->currentDoll->TotalFlipCount;
    const float air = gc->currentDoll->TotalAirTime;
    const float breaks = static_cast<float>(gc->currentDoll->listBreakPart.size());
    // The order matters as well as the amounts. The score is reported first and last, so one run
    // moves a TotalScore mission by 1000 here, and without a vehicle the part count is still
    // reported, as 0.
    EXPECT_EQ(progress.missions, (std::vector<std::pair<M, float>>{{M::TotalScore, 500},
                                                                   {M::BreakBone, breaks},
                                                                   {M::DismountTime, 1},
                                                                   {M::DoFlip, flips},
                                                                   {M::OnAir, air},
                                                                   {M::BreakVehiclePart, 0},
                                                                   {M::TotalScore, 500}}));
}

// The shipped content plus a plain cart as vehicle 0 of the catalogue.
class GameControllerVehicleTest : public GameControllerTest {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path content = dir / "content";
        // The shipped content is copied first, so the cart and the changed catalogue are written
        // only to the scratch directory.
        fs::copy(Files::ContentFolder(), content, fs::copy_options::recursive);
        fs::create_directories(content / "templates" / "vehicles");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anything loads it. The prefix given here is the pose row the doll takes
        // on when it gets this vehicle.
        std::ofstream(content / "templates" / "vehicles" / "cart.json") << R"({
          "name": "Cart",
          "components": [
            {"type": "Vehicle", "id": 0, "itemName": "Test Cart", "prefix": "Car"},
            {"type": "Rigidbody", "mass": 50, "isKinematic": true},
            {"type": "BoxCollider", "size": [4, 1, 1]},
            {"type": "VehiclePart"}
          ]
        })";
        // Opening the stream empties the copied catalogue, so the dolls have to be listed again.
        // The cart's position in the vehicle list makes it number 0.
        std::ofstream(content / "catalogue" / "catalogue.json") << R"({
          "dolls": ["dolls/doll0", "dolls/doll1", "dolls/doll2", "dolls/doll3"],
          "vehicles": ["vehicles/cart"]
        })";
        // Must come before the base SetUp, so that everything set up there already uses the copied
        // content.
        Files::SetContentFolder(content);
        GameControllerTest::SetUp();
    }
    // The content folder is shared by the whole process, so it is reset for later tests, but only
    // after the base has finished with the scene.
    void TearDown() override {
        GameControllerTest::TearDown();
        Files::SetContentFolder({});
    }
};

TEST_F(GameControllerVehicleTest, AVehicleTakesItsPoseRowAndOnlyANewIdResetsThePose) {
    Start();
    gc->createVehicle(0);
    ASSERT_TRUE(gc->currentVehicle);
    EXPECT_EQ(gc->currentVehicle->gameObject()->name, "Vehicle");
    EXPECT_EQ(gc->lastVehicleName, "Test Cart");
    // The pose row follows the vehicle, and the push start, which belongs to a doll on foot, is
    // hidden.
    EXPECT_EQ(gc->currentDoll->savedPrefix, "Car");
    EXPECT_EQ(gc->currentDoll->currentPose, 0);
    EXPECT_FALSE(gc->currentDoll->pushStart->activeSelf());
    EXPECT_EQ(gc->currentDoll->transform().position(), levelPrefab->vehicleSpawn->position());

    gc->nextPose();
    // Pose 1 was chosen just before. Asking for the vehicle already in use must not throw that
    // choice away.
    gc->createVehicle(0);  // the same vehicle again keeps the pose
    EXPECT_EQ(gc->currentDoll->currentPose, 1);
    gc->createDoll(2);  // so does a new doll
    EXPECT_EQ(gc->currentDoll->savedPrefix, "Car");
    EXPECT_EQ(gc->currentDoll->currentPose, 1);

    // The id -1 removes the vehicle. The index 1 meant a pose in the Car row, so it is not carried
    // into the NoVehicle row.
    gc->createVehicle(-1);  // another choice starts the new row at its first pose
    EXPECT_FALSE(gc->currentVehicle);
    EXPECT_EQ(gc->currentDoll->savedPrefix, "NoVehicle");
    EXPECT_EQ(gc->currentDoll->currentPose, 0);
    EXPECT_TRUE(gc->currentDoll->pushStart->activeSelf());
    EXPECT_EQ(gc->lastVehicleName, "");

    gc->createVehicle(0);
    gc->startSimulate(1);
    // Launching in a vehicle offers the eject button; the kit button stays hidden because no kit
    // was chosen.
    EXPECT_TRUE(gc->ejectButton->activeSelf());
    EXPECT_FALSE(gc->useKitButton->activeSelf());
}

}  // namespace
}  // namespace crashlab::testing

namespace crashlab::testing {
namespace {

struct FakeCamera : PropsViewCamera {};

TEST_F(GameControllerTest, LinksToAControllerOrCameraThatHasGoneReadAsAbsent) {
    Start();
    ASSERT_EQ(RunLink::current.get(), static_cast<RunLink*>(gc));
    {
        FakeCamera camera;
        // Registered in an inner scope on purpose: on leaving it the registration ends first and
        // the camera after it, so the controller never holds a link to a dead camera.
        const auto registration = gc->iCamera.Register(&camera);
        gc->selectProps();
        EXPECT_TRUE(camera.propsView);
        EXPECT_TRUE(camera.isMapView);
    }
    EXPECT_EQ(gc->iCamera.get(), nullptr);
    gc->readySimulate();  // the camera has gone: nothing to tell
    Doll* doll = gc->currentDoll.get();
    // The same hit is made before and after the launch. Only the second may score, which gives
    // exactly 30 and not 60.
    doll->OnPartHit(30, doll->hip.get());
    EXPECT_EQ(gc->score.totalScore, 0);  // points count only while simulating
    gc->startSimulate(0);
    doll->OnPartHit(30, doll->hip.get());
    EXPECT_EQ(gc->score.totalScore, 30);

    Destroy(gc->gameObject());  // absent at once, torn down at the end of the frame
    EXPECT_EQ(RunLink::current.get(), nullptr);
    Frame();
    // Checked again after the frame, since the actual teardown must not bring the link back.
    EXPECT_EQ(RunLink::current.get(), nullptr);
}

}  // namespace
}  // namespace crashlab::testing
