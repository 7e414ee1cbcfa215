// Cost of making the music: a track of notes read and synthesised into its clip. The menu and the
// run scene make their track when it first plays, on the main thread, so this is a hitch the
// player may see once per track and launch. A sound effect is the baseline.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicRecipe.h"
#include "platform/audio/SoundRecipe.h"

namespace crashlab {
namespace {

const std::filesystem::path kContent = CRASHLAB_SOURCE_CONTENT;

void MakeTrack(benchmark::State& state, const std::string& name) {
    const auto recipe = LoadMusicRecipe(kContent / "music" / (name + ".json"), name);
    if (!recipe) {
        state.SkipWithError("the track does not read");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SynthesizeSound(*recipe));
    state.counters["layers"] = static_cast<double>(recipe->layers.size());
    state.counters["seconds"] = recipe->duration;
}

void BM_MusicBackyard(benchmark::State& state) {
    MakeTrack(state, "Backyard");
}
void BM_MusicCrashCourse(benchmark::State& state) {
    MakeTrack(state, "CrashCourse");
}
void BM_SoundExplosion(benchmark::State& state) {
    const auto recipe = LoadSoundRecipe(kContent / "sounds" / "Explosion.json", "Explosion");
    if (!recipe) {
        state.SkipWithError("the sound does not read");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SynthesizeSound(*recipe));
}

BENCHMARK(BM_MusicBackyard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicCrashCourse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundExplosion)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crashlab
