// Cost of playing back a replay: evaluating long recorded curves and applying a whole clip to a
// hierarchy each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Engine.h"

namespace crashlab {
namespace {

constexpr float kSampleRate = 30;

// A minute recorded at 30 samples per second, keys added with automatic tangents.
AnimationCurve RecordedCurve(int keys, float phase) {
    AnimationCurve curve;
    for (int i = 0; i < keys; ++i) curve.AddKey(i / kSampleRate, std::sin(i * 0.05f + phase));
    return curve;
}

void BM_CurveEvaluate(benchmark::State& state) {
    const AnimationCurve curve = RecordedCurve(static_cast<int>(state.range(0)), 0);
    const float length = curve.lastTime();
    float t = 0, sum = 0;
    for (auto _ : state) {
        sum += curve.Evaluate(t);
        t += 0.0173f;
        if (t > length) t -= length;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurveEvaluate)->Arg(60)->Arg(1800);

void BM_CurveBuildByValue(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordedCurve(static_cast<int>(state.range(0)), 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CurveBuildByValue)->Arg(1800);

// One frame of a replay clip on `range(0)` objects, each with the seven transform curves a 2D
// replay element records (position, rotation z and w, scale x and y), a minute long.
void BM_ReplayFrame(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    GameObject* root = GameObject::Create("Replay");
    auto clip = std::make_shared<AnimationClip>("Replay");
    clip->wrapMode = WrapMode::Loop;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string name = "Part" + std::to_string(i);
        GameObject::Create(name, &root->transform());
        int c = 0;
        for (const char* property :
             {"localPosition.x", "localPosition.y", "localPosition.z", "localRotation.z",
              "localRotation.w", "localScale.x", "localScale.y"})
            clip->SetCurve(name, "Transform", property, RecordedCurve(1800, float(i + c++)));
    }
    clip->EnsureQuaternionContinuity();
    Animation* anim = root->AddComponent<Animation>();
    anim->AddClip(clip, "Replay");
    anim->Play("Replay");
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplayFrame)->Arg(20)->Arg(100);

}  // namespace
}  // namespace crashlab
