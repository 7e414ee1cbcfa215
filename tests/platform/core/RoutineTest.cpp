// Timed routines: each kind of wait, time scale changes, nesting, stopping and ownership.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/Log.h"

namespace crashlab::testing {
namespace {

using Journal = std::vector<std::string>;

// An empty behaviour that serves as owner for routines and invokes.
class Host : public Behaviour {};

class RoutineTest : public EngineTest {
  protected:
    // Created by the member initialiser, which runs after the EngineTest base has been constructed
    // and before each test body.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    Journal j;
};

// The routine keeps a reference to the journal across its waits, so the journal must outlive it.
// The seconds are copied into the routine.
Routine WaitGame(Journal& j, double s) {
    j.push_back("begin");
    co_await WaitForSeconds(s);
    // Adding 0.5 before the cast rounds to the nearest millisecond, so 0.9999999 s still reads
    // "game@1000".
    j.push_back("game@" + std::to_string(static_cast<int>(Time::time() * 1000 + 0.5)));
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    host->StartCoroutine(WaitGame(j, 1));
    EXPECT_EQ(j, (Journal{"begin"}));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndFreezeAtZero) {
    host->StartCoroutine(WaitGame(j, 1.0));
    Frames(30, 0.01);  // 0.3 game s
    Time::SetTimeScale(0);
    Frames(200, 0.01);  // frozen: game time does not move
    EXPECT_EQ(j.size(), 1u);
    // At scale 2 a frame of 0.01 real seconds moves game time by 0.02, so 34 frames add 0.68 to
    // the 0.3 from before the freeze.
    Time::SetTimeScale(2);
    Frames(34, 0.01);  // 0.68 game s, total 0.98
    EXPECT_EQ(j.size(), 1u);
    Frames(2, 0.01);  // 1.00 to 1.02: float sums may land a hair below 1.00
    ASSERT_EQ(j.size(), 2u);
    EXPECT_TRUE(j[1] == "game@1000" || j[1] == "game@1020") << j[1];
}

Routine WaitReal(Journal& j, double s) {
    co_await WaitForSecondsRealtime(s);
    j.push_back("real");
}
Routine WaitMs(Journal& j, int ms) {
    co_await Delay(ms);
    j.push_back("delay");
}

TEST_F(RoutineTest, RealSecondsAndDelaysIgnoreTheTimeScale) {
    Time::SetTimeScale(0);
    host->StartCoroutine(WaitReal(j, 0.5));
    host->StartCoroutine(WaitMs(j, 200));
    // 19 frames make 0.19 real seconds, just short of the 200 ms delay, and the 20th completes it.
    // The 0.5 s wait likewise ends on frame 50, after 20 + 29 + 1.
    Frames(19, 0.01);
    EXPECT_TRUE(j.empty());
    Frame(0.01);
    EXPECT_EQ(j, (Journal{"delay"}));
    Frames(29, 0.01);
    EXPECT_EQ(j.size(), 1u);
    Frame(0.01);
    EXPECT_EQ(j, (Journal{"delay", "real"}));
}

// Marks the behaviour phases in the same journal the routine writes to, so the order of entries
// shows between which phases a wait resumed.
class PhaseProbe : public Behaviour {
  public:
    Journal* j = nullptr;
    void FixedUpdate() override { j->push_back("FixedUpdate"); }
    void Update() override { j->push_back("Update"); }
    void LateUpdate() override { j->push_back("LateUpdate"); }
};

// The counterpart for engine systems: it marks the physics step and rendering, which behaviours do
// not see.
struct PhysicsProbe : EngineSystem {
    Journal* j = nullptr;
    void PhysicsStep(float) override { j->push_back("physics"); }
    void Render() override { j->push_back("render"); }
};

Routine EachKind(Journal& j, bool& flag) {
    co_await WaitForFixedUpdate();
    j.push_back("after-physics");
    // Awaited after the physics step, this resumes after Update of the same frame, because that
    // point has not yet been passed.
    co_await NextFrame();
    j.push_back("next-frame");
    co_await WaitForEndOfFrame();
    j.push_back("end-of-frame");
    // The condition is checked after Update. In the frame where the flag is still false nothing is
    // logged and the routine goes on waiting.
    co_await WaitUntil([&] { return flag; });
    j.push_back("until");
}

TEST_F(RoutineTest, EachWaitResumesAtItsPlaceInTheFrame) {
    PhysicsProbe probe;
    probe.j = &j;
    engine.AddSystem(&probe);
    GameObject::Create("Probe")->AddComponent<PhaseProbe>()->j = &j;
    bool flag = false;
    Frame(0.001);  // the probe starts; no physics step is due
    j.clear();
    host->StartCoroutine(EachKind(j, flag));
    // Long enough for one physics step, so the first three waits finish within this one frame:
    // after physics, after Update and after rendering.
    Frame(1.0 / 60.0);
    EXPECT_EQ(j, (Journal{"FixedUpdate", "physics", "after-physics", "Update", "next-frame",
                          "LateUpdate", "render", "end-of-frame"}));
    j.clear();
    Frame(0.001);
    EXPECT_EQ(j, (Journal{"Update", "LateUpdate", "render"}));
    j.clear();
    flag = true;
    Frame(0.001);
    EXPECT_EQ(j, (Journal{"Update", "until", "LateUpdate", "render"}));
    // The engine was given the address of a local, so the probe must be taken out before it goes
    // out of scope.
    engine.RemoveSystem(&probe);
}

Routine Inner(Journal& j) {
    j.push_back("inner-begin");
    co_await NextFrame();
    j.push_back("inner-end");
}
Routine Outer(Journal& j) {
    j.push_back("outer-begin");
    // The inner routine starts at once, and its end resumes this one in the same step. That is why
    // one frame logs "inner-end", "outer-after-inner" and the next "inner-begin" together.
    co_await Inner(j);
    j.push_back("outer-after-inner");
    co_await Inner(j);
    j.push_back("outer-end");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheCallerGoesOn) {
    host->StartCoroutine(Outer(j));
    EXPECT_EQ(j, (Journal{"outer-begin", "inner-begin"}));
    Frame();
    EXPECT_EQ(j, (Journal{"outer-begin", "inner-begin", "inner-end", "outer-after-inner",
                          "inner-begin"}));
    Frame();
    EXPECT_EQ(j.back(), "outer-end");
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

// The name is taken by value so that the routine owns a copy. A reference to the caller's
// temporary would dangle after the first wait. The loop has no exit, so the routine ends only when
// it is stopped or its owner goes away.
Routine Ticker(Journal& j, std::string name) {
    for (;;) {
        co_await NextFrame();
        j.push_back(name);
    }
}

TEST_F(RoutineTest, StopByHandleStopAllAndInvokesAreSeparate) {
    RoutineHandle a = host->StartCoroutine(Ticker(j, "a"));
    host->StartCoroutine(Ticker(j, "b"));
    int invoked = 0;
    // First due after 0.1 s and then every 0.1 s. The 32 frames before the count is checked last
    // about 0.53 s, enough for five calls. The check asks for four, which leaves room for
    // rounding.
    host->InvokeRepeating([&] { ++invoked; }, 0.1f, 0.1f);
    Frame();
    host->StopCoroutine(a);
    EXPECT_FALSE(host->IsRunning(a));
    Frame();
    EXPECT_EQ(j, (Journal{"a", "b", "b"}));
    host->StopAllCoroutines();
    Frames(30);  // 0.5 s: invokes keep going
    EXPECT_EQ(j.size(), 3u);
    EXPECT_TRUE(host->IsInvoking());
    EXPECT_GE(invoked, 4);
    host->CancelInvoke();
    int before = invoked;
    Frames(30);
    EXPECT_EQ(invoked, before);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, InvokeFiresOnceAfterItsDelay) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.5f);
    // 29 frames last about 0.483 s and 31 about 0.517 s, so the call falls between the two checks.
    Frames(29);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwnersDisableDeactivateAndDestroy) {
    struct Case {
        const char* what;
        std::function<void(Host*)> act;
    };
    std::vector<Case> cases = {
        {"disable", [](Host* h) { h->SetEnabled(false); }},
        {"deactivate", [](Host* h) { h->gameObject()->SetActive(false); }},
        {"destroy object", [](Host* h) { Destroy(h->gameObject()); }},
        {"destroy component", [](Host* h) { Destroy(h); }},
    };
    for (auto& c : cases) {
        Journal local;
        Host* h = GameObject::Create(c.what)->AddComponent<Host>();
        h->StartCoroutine(Ticker(local, "t"));
        // Due after 0.05 s, around the third frame. The owner is shut down after the first, so the
        // invoke is still pending then and must be dropped along with the routine.
        h->Invoke([&] { local.push_back("invoke"); }, 0.05f);
        Frame();
        c.act(h);
        Frames(10);
        EXPECT_EQ(local, (Journal{"t"})) << c.what;
    }
    // An empty count shows that the stopped routines were removed and not merely left waiting.
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

Routine DestroysItsOwner(Journal& j, Host* owner) {
    co_await NextFrame();
    j.push_back("before");
    // Destroying the owner does not cut off the step that is running. The routine is dropped at
    // its next wait, so it can still use its own locals and the journal here.
    Destroy(owner->gameObject());
    j.push_back("after");  // the rest of this step still runs
    co_await NextFrame();
    j.push_back("never");
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnOwner) {
    host->StartCoroutine(DestroysItsOwner(j, host));
    Frames(3);
    EXPECT_EQ(j, (Journal{"before", "after"}));
}

Routine Throws() {
    // The wait moves the throw out of StartCoroutine and into frame processing, where the engine
    // has to catch it for Frames to return normally.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineAndIsLogged) {
    LogCapture log;
    host->StartCoroutine(Throws());
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    LogCapture log;
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(Ticker(j, "x"));
    // A refused start returns a handle that tests false, so callers can notice it without reading
    // the log.
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, EngineOwnedRoutinesOutliveScenes) {
    SceneManager::RegisterScene("menu", 1, [](Scene&) {});
    // Started on the engine and not on a behaviour, so replacing the scene, and the host with it,
    // does not stop it. It logs once in each of the three frames, including the one that changes
    // scene.
    engine.StartRoutine(Ticker(j, "e"));
    SceneManager::LoadScene("menu");
    Frames(3);
    EXPECT_EQ(j.size(), 3u);
}

}  // namespace
}  // namespace crashlab::testing
