// The one-shot trigger volumes of the demonstration scenes: SlowTimeOnHit and EjectOnHit fire on
// the first entry only, run their configured actions, and the slow volume plays its real-time
// slow motion to the end.
#include <gtest/gtest.h>

#include <functional>

#include "common/EngineFixture.h"
#include "gameplay/EjectOnHit.h"
#include "gameplay/SlowTimeOnHit.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab::testing {
namespace {

class Counter : public Behaviour {
  public:
    int count = 0;
    void Count() { ++count; }
};

class HitVolumeTest : public EngineTest {
  protected:
    ComponentRegistry registry;
    Counter* counter = nullptr;

    void SetUp() override {
        registry.Register<Counter>("Counter").Action("Count", &Counter::Count);
        counter = GameObject::Create("Counter")->AddComponent<Counter>();
    }

    // A static trigger box of 1 x 1 centred at the origin, carrying T.
    template <class T>
    T* Volume() {
        GameObject* go = GameObject::Create("Volume");
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        return go->AddComponent<T>();
    }
    static Rigidbody* Ball(float height) {
        GameObject* go = GameObject::Create("Ball");
        go->transform().SetPosition({0, height, 0});
        go->AddComponent<SphereCollider>()->SetRadius(0.2f);
        return go->AddComponent<Rigidbody>();
    }
    // Frames of `dt` real seconds until `done`; false when `realLimit` passes first.
    bool RunUntil(const std::function<bool()>& done, double realLimit, double dt = 1.0 / 60) {
        for (double t = 0; t < realLimit; t += dt) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }
    void RunReal(double seconds, double dt = 1.0 / 60) {
        const double end = Time::realtimeSinceStartup() + seconds;
        RunUntil([&] { return Time::realtimeSinceStartup() >= end; }, seconds + 1, dt);
    }
    static void ExpectTime(float scale, float step, const char* what) {
        EXPECT_FLOAT_EQ(Time::timeScale(), scale) << what;
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), step) << what;
    }
};

TEST_F(HitVolumeTest, SlowVolumePlaysItsRealTimeSlowMotionOnceAndStopsItsOtherRoutines) {
    auto* volume = Volume<SlowTimeOnHit>();
    ASSERT_TRUE(volume->onSlow.Add(counter, "Count", registry));
    bool otherRoutineRan = false;
    volume->StartCoroutine([](bool& ran) -> Routine {
        co_await WaitForSecondsRealtime(5);
        ran = true;
    }(otherRoutineRan));

    Ball(2);
    ASSERT_TRUE(RunUntil([&] { return counter->count > 0; }, 3));
    EXPECT_TRUE(volume->slowing);
    ExpectTime(0.1f, 1.0f / 600, "first phase");
    RunReal(0.5);
    ExpectTime(0.1f, 1.0f / 600, "0.5 s in");
    RunReal(0.2);
    ExpectTime(0.004f, 1.0f / 15000, "0.7 s in: nearly frozen");
    RunReal(99.7, 0.05);
    ExpectTime(0.004f, 1.0f / 15000, "100.4 s in");
    RunReal(0.3, 0.05);
    ExpectTime(1, 1.0f / 60, "after 100.6 s");
    EXPECT_FALSE(otherRoutineRan);

    // A later entry changes nothing.
    Ball(2);
    RunReal(2);
    EXPECT_EQ(counter->count, 1);
    ExpectTime(1, 1.0f / 60, "second ball");
}

TEST_F(HitVolumeTest, EjectVolumeRunsItsActionsOnTheFirstEntryOnly) {
    auto* volume = Volume<EjectOnHit>();
    ASSERT_TRUE(volume->onEject.Add(counter, "Count", registry));
    ASSERT_TRUE(volume->onEject.Add(counter, "Count", registry));  // both entries run
    Rigidbody* ball = Ball(2);
    ASSERT_TRUE(RunUntil([&] { return counter->count > 0; }, 3));
    EXPECT_EQ(counter->count, 2);
    EXPECT_TRUE(volume->slowing);
    ExpectTime(1, 1.0f / 60, "time is left alone");

    // Out through the bottom, then in again from above.
    RunReal(1);
    ball->SetPosition({0, 2, 0});
    ball->SetVelocity({0, 0, 0});
    RunReal(1.5);
    EXPECT_LT(ball->position().y, -1.0f) << "it did pass through the volume again";
    EXPECT_EQ(counter->count, 2);
}

// Volumes standing in a built-in level are armed again for every new run; a slow motion still
// running ends with the reset rather than spilling into the next run.
TEST_F(HitVolumeTest, ALevelResetRearmsBothVolumesAndEndsASlowMotion) {
    auto* slow = Volume<SlowTimeOnHit>();
    slow->freezeSeconds = 40;
    auto* eject = Volume<EjectOnHit>();
    ASSERT_TRUE(eject->onEject.Add(counter, "Count", registry));
    Ball(2);
    ASSERT_TRUE(RunUntil([&] { return slow->slowing && eject->slowing; }, 3));
    RunReal(1);
    ExpectTime(0.004f, 1.0f / 15000, "frozen");

    for (IResetWithLevel* volume :
         {static_cast<IResetWithLevel*>(slow), static_cast<IResetWithLevel*>(eject)}) {
        EXPECT_EQ(volume->ResetStep(), LevelResetStep::RearmTriggers);
        volume->ResetWithLevel();
    }
    EXPECT_FALSE(slow->slowing);
    EXPECT_FALSE(eject->slowing);
    ExpectTime(1, 1.0f / 60, "a new run starts at normal speed");
    RunReal(45, 0.05);
    ExpectTime(1, 1.0f / 60, "the ended slow motion does not come back");

    Ball(2);
    ASSERT_TRUE(RunUntil([&] { return counter->count == 2; }, 3)) << "armed again";
    EXPECT_TRUE(slow->slowing);
}

}  // namespace
}  // namespace crashlab::testing
