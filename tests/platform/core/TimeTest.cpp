// The fixed-step accumulator and the frame clock.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace crashlab::testing {
namespace {

class StepCounter : public Behaviour {
  public:
    int steps = 0;
    std::vector<float> deltas;
    void FixedUpdate() override {
        ++steps;
        deltas.push_back(Time::deltaTime());
    }
};

class TimeTest : public EngineTest {
  protected:
    // Built with the fixture, after the EngineTest base and before SetUp, so that SetUp's
    // zero-length frame can start it without moving the clock.
    StepCounter* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    void SetUp() override { Frame(0); }  // let the counter start
};

TEST_F(TimeTest, StepsPerRealSecondFollowScaleTimesStep) {
    struct Case {
        float scale, step;
        int stepsPerRealSecond;
    };
    // Slow motion lowers the scale and the step together, so the simulation keeps its rate of
    // steps per real second while each step covers less game time.
    for (Case c : {Case{1, 1 / 60.f, 60}, Case{0.5f, 1 / 120.f, 60}, Case{0.1f, 1 / 600.f, 60},
                   Case{0.5f, 1 / 60.f, 30}, Case{2, 1 / 60.f, 120}, Case{0, 1 / 60.f, 0}}) {
        Time::SetTimeScale(c.scale);
        Time::SetFixedDeltaTime(c.step);
        // Only the count is cleared between cases; the engine and its clock run on. With scale 0.5
        // and step 1/120, one real second gives 0.5 s of game time, and 0.5 * 120 = 60 steps.
        counter->steps = 0;
        Frames(60);
        EXPECT_EQ(counter->steps, c.stepsPerRealSecond)
            << "scale " << c.scale << " step " << c.step;
    }
}

TEST_F(TimeTest, StepsPerGameSecondAreOneOverTheStep) {
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(1 / 120.f);
    const double start = Time::timeAsDouble();
    // Each frame adds 1/60 * 0.5 = 1/120 s of game time, one step's worth. The 1e-9 below keeps
    // rounding in the sum from adding a 121st frame.
    counter->steps = 0;
    while (Time::timeAsDouble() - start < 1.0 - 1e-9) Frame(1 / 60.0);
    EXPECT_EQ(counter->steps, 120);
}

TEST_F(TimeTest, FrameClockValues) {
    Time::SetTimeScale(0.25f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.025f);
    Frame(0.1);
    EXPECT_NEAR(Time::time(), 0.05f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.2f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2f, 1e-6);
}

TEST_F(TimeTest, AHitchAdvancesGameTimeByAtMostTheMaximum) {
    const float t0 = Time::time();
    counter->steps = 0;
    Frame(5.0);
    EXPECT_NEAR(Time::time() - t0, 1.0f / 3.0f, 1e-5);
    // The capped third of a second holds 20 steps of 1/60 s; the real-time clock still counts all
    // five seconds.
    EXPECT_EQ(counter->steps, 20);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-5);
}

class StepChanger : public Behaviour {
  public:
    void FixedUpdate() override { Time::SetFixedDeltaTime(1 / 120.f); }
};

TEST_F(TimeTest, AStepChangeInsideFixedUpdateAppliesToTheNextStep) {
    GameObject::Create("Changer")->AddComponent<StepChanger>();
    Frame(0);
    counter->deltas.clear();
    // The frame lasts 0.025 s. The first step takes 1/60 s and leaves 1/120 s, which holds a
    // second step only because the length changed in between.
    Frame(1 / 60.0 + 1 / 120.0);
    ASSERT_EQ(counter->deltas.size(), 2u);
    EXPECT_FLOAT_EQ(counter->deltas[0], 1 / 60.f);
    EXPECT_FLOAT_EQ(counter->deltas[1], 1 / 120.f);
}

TEST_F(TimeTest, StepLengthCannotReachZero) {
    // A zero step would never use up the accumulated time.
    Time::SetFixedDeltaTime(0);
    EXPECT_GT(Time::fixedDeltaTime(), 0);
    Time::SetTimeScale(-3);
    EXPECT_EQ(Time::timeScale(), 0);
}

}  // namespace
}  // namespace crashlab::testing
