// Game time: slow motion that restarts instead of stacking, the playback speed reported to
// sounds, stopping time, the keypad shortcuts, the scene registration and content overrides.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/EngineFixture.h"
#include "gameplay/GameController.h"
#include "gameplay/GameTimeManager.h"
#include "gameplay/GameplayComponents.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace crashlab::testing {
namespace {

// Checks how slowing, stopping and restoring time act on the time scale, the physics step and the
// speed reported to listeners. The manager changes time in any state but announces it only while
// the controller is simulating, so most tests put the controller in that state first. Slow motion
// ends by itself after a span of game time; the helpers therefore measure game seconds while
// limiting the real ones. The step set by the manager's first run, one sixtieth of a second, is
// the reference for all later checks.
constexpr float kStep = 1.0f / 60.0f;

class GameTimeTest : public EngineTest {
  protected:
    GameController* controller = nullptr;
    GameTimeManager* manager = nullptr;
    // The values passed to OnGameTimeChange, in order. An empty list proves that a change was made
    // silently.
    std::vector<float> pitches;

    void SetUp() override {
        controller = GameObject::Create("GameController")->AddComponent<GameController>();
        manager = GameObject::Create("GameTimeManager")->AddComponent<GameTimeManager>();
        manager->OnGameTimeChange += [this](float pitch) { pitches.push_back(pitch); };
        Frame();  // the manager's first run
    }

    // Sets only the controller's state, without a level or a doll, which is all the manager looks
    // at here.
    void Simulate() { controller->SetStateForTests(GAMESTATE::SIMULATING); }

    // Runs short frames until `done` holds; returns the game seconds that took (-1: never
    // within `realLimit` seconds of real time).
    double GameSecondsUntil(const std::function<bool()>& done, double realLimit = 5) {
        const double start = Time::timeAsDouble();
        // The limit counts real time, because with time stopped the game clock stands still and a
        // limit in game seconds would never end the loop.
        for (double real = 0; real < realLimit; real += 1.0 / 240) {
            if (done()) return Time::timeAsDouble() - start;
            // Frames of 1/240 second keep the overshoot of a measurement near 0.004, below the
            // tolerance of 0.01 used by the tests.
            Frame(1.0 / 240);
        }
        return -1;
    }
    double GameSecondsUntilNormal() {
        return GameSecondsUntil([] { return Time::timeScale() == 1.0f; });
    }
    // The end time is fixed once, when the condition is made. The result is dropped, so the run
    // simply stops after 5 real seconds, which at half speed is at most 2.5 game seconds.
    void RunGameSeconds(double seconds) {
        GameSecondsUntil(
            [&, end = Time::timeAsDouble() + seconds] { return Time::timeAsDouble() >= end; });
    }

    // Scale and step are checked together because they shrink together: at scale 0.5 a step of
    // 1/120 still gives 60 physics steps per real second.
    static void ExpectTime(float scale, float step, const char* what) {
        EXPECT_FLOAT_EQ(Time::timeScale(), scale) << what;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step) << what;
    }
};

TEST_F(GameTimeTest, SlowMotionHalvesScaleAndStepForItsGameSecondsAndReportsThreeQuarterPitch) {
    Simulate();
    manager->slowTime(0.5f);
    ExpectTime(0.5f, kStep / 2, "during slow motion");
    EXPECT_EQ(pitches, std::vector<float>{0.75f}) << "sounds drop less than time slows";
    // 0.5 s of game time at half speed: a whole second of real time.
    const double realStart = Time::realtimeSinceStartup();
    EXPECT_NEAR(GameSecondsUntilNormal(), 0.5, 0.01);
    EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 1.0, 0.02);
    ExpectTime(1, kStep, "after slow motion");
    EXPECT_EQ(pitches, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_FALSE(manager->IsRunning(manager->cSlow));
}

TEST_F(GameTimeTest, ASecondSlowMotionRestartsTheEffectInsteadOfStacking) {
    Simulate();
    manager->slowTime(0.5f);
    // Leaves 0.3 seconds of the first slow motion, so the 0.5 measured below can only come from a
    // restart.
    RunGameSeconds(0.2);
    manager->slowTime(0.5f);
    ExpectTime(0.5f, kStep / 2, "still slow, not slower");
    EXPECT_NEAR(GameSecondsUntilNormal(), 0.5, 0.01) << "0.5 s from the second call";
    // The first routine was stopped, so normal time was announced once.
    EXPECT_EQ(pitches, (std::vector<float>{0.75f, 0.75f, 1.0f}));
    // Runs on well past both ends; a leftover routine would add a fourth entry here.
    RunGameSeconds(1);
    EXPECT_EQ(pitches.size(), 3u);
}

TEST_F(GameTimeTest, OutsideARunningSimulationTimeChangesButNothingIsAnnounced) {
    const GAMESTATE states[] = {GAMESTATE::JUST_LOADED, GAMESTATE::PREGAME_READY,
                                GAMESTATE::PREGAME_PROPS, GAMESTATE::POSTGAME, GAMESTATE::PAUSE};
    for (GAMESTATE state : states) {
        controller->SetStateForTests(state);
        manager->slowTime(0.5f);
        ExpectTime(0.5f, kStep / 2, "slowed");
        // The timer also works outside a running simulation: the slow motion still lasts its half
        // second and then ends by itself.
        EXPECT_GT(GameSecondsUntilNormal(), 0.49);
        manager->normalTime();
        ExpectTime(1, kStep, "normal");
        EXPECT_TRUE(pitches.empty()) << static_cast<int>(state);
    }
    // Without a controller at all.
    Destroy(controller->gameObject());
    manager->slowTime(0.5f);
    manager->normalTime();
    EXPECT_TRUE(pitches.empty());
}

TEST_F(GameTimeTest, StopTimeRaisesNothingAndFreezesTheSlowMotionUntilTimeRunsAgain) {
    Simulate();
    manager->slowTime(0.5f);
    RunGameSeconds(0.2);
    // Only the scale goes to zero. The step keeps the value from the slow motion until normal time
    // is restored.
    manager->StopTime();
    ExpectTime(0, kStep / 2, "stopped: the step is left as it was");
    EXPECT_EQ(pitches, std::vector<float>{0.75f}) << "sounds keep their pitch while stopped";

    Frames(600);  // ten seconds of real time: the game-time wait stands still
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(manager->IsRunning(manager->cSlow));

    // Resuming restores time; the slow motion's remaining 0.3 s then run out at normal speed
    // and announce normal time once more.
    manager->normalTime();
    // The first 1.0 comes from the call itself, while the slow motion's routine is still waiting.
    EXPECT_EQ(pitches, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_NEAR(GameSecondsUntil([&] { return !manager->IsRunning(manager->cSlow); }), 0.3, 0.01);
    EXPECT_EQ(pitches, (std::vector<float>{0.75f, 1.0f, 1.0f}));
    ExpectTime(1, kStep, "normal");
}

TEST_F(GameTimeTest, KeypadMinusSlowsWithoutTimerOrEventAndPlusRestores) {
    Simulate();
    Input::Feed(InputEvent::KeyDown(KeyCode::KeypadMinus));
    Frame();
    // The release is fed as well, so the key does not stay down during the frames that follow.
    Input::Feed(InputEvent::KeyUp(KeyCode::KeypadMinus));
    ExpectTime(0.5f, kStep / 2, "after keypad minus");
    // Five seconds of real time, much longer than the slow motions used in the other tests.
    Frames(300);
    ExpectTime(0.5f, kStep / 2, "no timer brings it back");
    EXPECT_TRUE(pitches.empty());

    Input::Feed(InputEvent::KeyDown(KeyCode::KeypadPlus));
    Frame();
    ExpectTime(1, kStep, "after keypad plus");
    EXPECT_EQ(pitches, std::vector<float>{1.0f});
}

TEST_F(GameTimeTest, FirstRunSetsTheStepAndContentOverridesTheNumbers) {
    // A scene loader may leave another step behind; the manager's first run replaces it.
    Destroy(manager->gameObject());
    // Finishes the old manager's teardown before another step is set and a new manager is created.
    Frame();
    Time::SetFixedDeltaTime(0.02f);

    // The template is parsed against a registry of its own that holds just the gameplay
    // components.
    ComponentRegistry registry;
    RegisterGameplayComponents(registry);
    std::string error;
    auto t = Template::Parse(R"({"name": "Time", "components": [{"type": "GameTimeManager",
        "globalTime": 1.2, "slowAmount": 0.4, "fixedDeltaTime": 0.01}]})",
                             "time.json", &error, {&registry, nullptr});
    ASSERT_TRUE(t) << error;
    auto* custom = Instantiate(*t)->GetComponent<GameTimeManager>();
    ASSERT_EQ(GameTimeManager::instance(), custom);
    custom->OnGameTimeChange += [this](float pitch) { pitches.push_back(pitch); };
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << "not before its first run";
    Frame();
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);

    Simulate();
    custom->slowTime(0.25f);
    // The slow scale is the product of both numbers, 1.2 * 0.4 = 0.48, while the step is
    // multiplied by the slow amount alone: 0.01 * 0.4 = 0.004.
    ExpectTime(1.2f * 0.4f, 0.01f * 0.4f, "custom slow motion");
    // Normal time is 1.2 here, so the helper that waits for a scale of 1 would not do.
    EXPECT_NEAR(GameSecondsUntil([] { return Time::timeScale() == 1.2f; }), 0.25, 0.01);
    ASSERT_EQ(pitches.size(), 2u);
    // The slow pitch is one and a half times the slow amount, 0.6 here, and leaves the global time
    // out. The return to normal reports the global time itself, 1.2.
    EXPECT_FLOAT_EQ(pitches[0], 0.4f * 1.5f);
    EXPECT_FLOAT_EQ(pitches[1], 1.2f);
}

TEST_F(GameTimeTest, TheFirstManagerOfASceneIsTheOneRegistered) {
    GameObject* second = GameObject::Create("Another");
    // The object is destroyed while its component is being added, so from then on it may be tested
    // only through this reference and not through the raw pointer.
    Ref<GameObject> secondRef = second;
    second->AddComponent<GameTimeManager>();
    EXPECT_FALSE(secondRef) << "a later manager destroys its own object";
    EXPECT_EQ(GameTimeManager::instance(), manager);
    EXPECT_EQ(GameTimeService::instance(), manager);
    Destroy(manager->gameObject());
    EXPECT_EQ(GameTimeManager::instance(), nullptr) << "a destroyed manager counts as absent";
}

TEST_F(GameTimeTest, ControllerAnnouncesOnlyRealChangesAfterTheStateIsSet) {
    std::vector<std::pair<GAMESTATE, GAMESTATE>> seen;  // (argument, State() during the call)
    // Stores the state read during the call beside the argument; equal pairs show that the state
    // was already set when listeners were told.
    controller->OnStateChange += [&](GAMESTATE s) { seen.emplace_back(s, controller->State()); };
    controller->SetStateForTests(GAMESTATE::PREGAME_READY);
    controller->SetStateForTests(GAMESTATE::PREGAME_READY);
    controller->SetStateForTests(GAMESTATE::SIMULATING);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(GAMESTATE::PREGAME_READY, GAMESTATE::PREGAME_READY));
    EXPECT_EQ(seen[1], std::make_pair(GAMESTATE::SIMULATING, GAMESTATE::SIMULATING));
}

}  // namespace
}  // namespace crashlab::testing
