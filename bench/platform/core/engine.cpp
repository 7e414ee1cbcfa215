// Cost of the engine core's hot paths: resuming routines and creating / destroying objects.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace crashlab {
namespace {

class Host : public Behaviour {};
class Busy : public Behaviour {
  public:
    int n = 0;
    void Update() override { ++n; }
};

Routine EveryFrame(int& counter) {
    for (;;) {
        co_await NextFrame();
        ++counter;
    }
}
Routine GameSecondsLoop(int& counter) {
    for (;;) {
        co_await WaitForSeconds(0.05);
        ++counter;
    }
}

// One frame with `range(0)` routines waiting for the next frame.
void BM_RoutineResumeEveryFrame(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(EveryFrame(counter));
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResumeEveryFrame)->Arg(100)->Arg(1000);

// Timed waits, most of which are not due in a given frame.
void BM_RoutineTimedWaits(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(GameSecondsLoop(counter));
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineTimedWaits)->Arg(1000);

// Start and stop: the cost of a short-lived routine.
void BM_RoutineStartStop(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int counter = 0;
    for (auto _ : state) {
        RoutineHandle h = host->StartCoroutine(EveryFrame(counter));
        host->StopCoroutine(h);
    }
}
BENCHMARK(BM_RoutineStartStop);

// A small prop: a root with two behaviours and two children, created, started and destroyed.
void BM_ObjectCreateDestroy(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    const int perFrame = static_cast<int>(state.range(0));
    std::vector<GameObject*> made;
    for (auto _ : state) {
        made.clear();
        for (int i = 0; i < perFrame; ++i) {
            BuildScope scope;
            GameObject* root = GameObject::Create("Prop");
            root->AddComponent<Busy>();
            root->AddComponent<Host>();
            GameObject::Create("A", &root->transform())->AddComponent<Busy>();
            GameObject::Create("B", &root->transform());
            made.push_back(root);
        }
        clock.Advance(1.0 / 60.0);
        engine.Tick();  // Start and one Update for each
        for (GameObject* go : made) Destroy(go);
        engine.Tick();  // teardown
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_ObjectCreateDestroy)->Arg(100);

// Update dispatch over many live behaviours.
void BM_UpdateDispatch(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("O")->AddComponent<Busy>();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000);

}  // namespace
}  // namespace crashlab
