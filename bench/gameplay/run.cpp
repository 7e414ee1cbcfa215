// Cost of whole runs in the run scene on the test ground, headless and undrawn, each in an engine
// of its own as the program plays a run file:
//   BM_FullPowerRunToRest  doll 0 pushed at full power until the run ends by itself (the doll
//                          rests, the countdown runs, the revival is declined);
//   BM_Full90sRun          doll 0 pushed at full power and kept moving (pushed up again every
//                          2 s of game time) until the 90 s limit of a normal run ends it: the
//                          longest a normal run can last, with the doll active throughout.
//   BM_Full90sRun_noFlightSprings  the same with the doll's in-air springs off (Bullet's capped
//                          spring in every attitude, the old 0.6 s flail): their cost side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "gameplay/RunFile.h"
#include "gameplay/RunFilePlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "ragdoll/Doll.h"

namespace crashlab {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kPushEvery = 2;  // game seconds

// Components registered and the stored data in a scratch folder, once for the whole program.
void PrepareOnce() {
    static const bool prepared = [] {
        RegisterGameComponents();
        const auto folder = std::filesystem::temp_directory_path() /
                            ("crashlab-bench-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        Files::SetDataFolder(folder);
        SettingsStore::UseSharedFile(folder / "settings.db");
        Log::SetMinimumLevel(LogLevel::Error);
        return true;
    }();
    (void)prepared;
}

RunFile FullPower() {
    std::string error;
    auto run = ParseRunFile(R"({"level": "testground", "doll": 0, "power": 1, "seed": 1,
                                "mode": "Normal", "timeLimit": 100})",
                            "bench", &error);
    if (!run) Log::Error(error);
    return *run;
}

// One run; keepMoving pushes the doll up every 2 s of game time after the launch; noFlightSprings
// takes the doll's stiff, implicitly stepped in-air springs away.
bool PlayOnce(benchmark::State& state, bool keepMoving, bool noFlightSprings, double* runTime) {
    TestClock clock;
    Engine engine(&clock);
    double launch = -1, lastPush = 0;
    RunPlayHooks hooks;
    hooks.frame = [&] {
        clock.Advance(kFrame);
        engine.Tick();
        const GameController* gc = GameController::Instance();
        if (noFlightSprings && gc && gc->currentDoll && gc->currentDoll->flightSpringForce > 0) {
            gc->currentDoll->flightSpringForce = 0;
            gc->currentDoll->flyDownPhaseTime = 0.6f;
        }
        if (!keepMoving || !gc || gc->State() != GAMESTATE::SIMULATING || !gc->currentDoll)
            return true;
        const double now = Time::timeAsDouble();
        if (launch < 0) launch = lastPush = now;
        if (now - lastPush >= kPushEvery) {
            gc->currentDoll->RandomPushUp();
            lastPush = now;
        }
        return true;
    };
    RunFailure failure;
    const auto report = PlayRunFile(FullPower(), "bench", hooks, &failure);
    if (!report) {
        state.SkipWithError(failure.message.c_str());
        return false;
    }
    *runTime = report->runTime;
    return true;
}

void RunBenchmark(benchmark::State& state, bool keepMoving, bool noFlightSprings = false) {
    PrepareOnce();
    double runTime = 0;
    for (auto _ : state)
        if (!PlayOnce(state, keepMoving, noFlightSprings, &runTime)) return;
    Physics::IgnoreLayerCollision(kDollLayer, kDollLayer, false);
    state.counters["gameSeconds"] = runTime;
}

void BM_FullPowerRunToRest(benchmark::State& state) {
    RunBenchmark(state, false);
}
BENCHMARK(BM_FullPowerRunToRest)->Unit(benchmark::kMillisecond);

void BM_Full90sRun(benchmark::State& state) {
    RunBenchmark(state, true);
}
BENCHMARK(BM_Full90sRun)->Unit(benchmark::kMillisecond);

void BM_Full90sRun_noFlightSprings(benchmark::State& state) {
    RunBenchmark(state, true, true);
}
BENCHMARK(BM_Full90sRun_noFlightSprings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crashlab
