// Reading and writing a large level file: 500 props and a 60 KB picture, about 109 KB on disk.
// Both directions should reach at least 300 MB/s (bytes_per_second, against goal_MB/s). The
// heap allocations and bytes of one call are reported beside them (allocs, alloc_bytes).
#include <benchmark/benchmark.h>

#include "common/AllocationMeter.h"
#include "editor/LevelFile.h"

namespace crashlab {
namespace {

constexpr double kGoalMegabytesPerSecond = 300;

EditorMap BigLevel() {
    EditorMap map("Benchmark level");
    for (int i = 0; i < 500; ++i) {
        EditorObjectParameter p;
        p.id = i % 14;
        p.objectName = i % 2 ? "SAW" : "GROUND";
        p.pos = {i * 1.5f, (i % 17) * 2.0f};
        p.angle = static_cast<float>(i % 360);
        p.baseScale = {1, 1, 1};
        p.scale = {1 + (i % 3) * 0.5f, 1, 1};
        p.speed = i % 5 ? i % 10 - 5 : EditorObjectParameter::kNoSpeed;
        map.param.push_back(p);
    }
    // A 400 x 400 PNG thumbnail's header (all the reader looks at), padded to the size such a
    // thumbnail has.
    map.image = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,   0, 0, 13, 'I', 'H', 'D',
                 'R',  0,   0,   1,   144,  0,    0,    1,    144, 8, 6, 0,  0,   0};
    map.image.resize(60000, 0x5A);
    return map;
}

// The allocations of one call of `work`, outside the timed loop.
template <class Work>
void CountAllocations(benchmark::State& state, Work work) {
    testing::AllocationMeter meter;
    work();
    state.counters["allocs"] = static_cast<double>(meter.Count());
    state.counters["alloc_bytes"] = static_cast<double>(meter.Bytes());
}

void BM_LevelWrite(benchmark::State& state) {
    const EditorMap map = BigLevel();
    const size_t bytes = LevelFile::Write(map).value().size();
    for (auto _ : state) {
        auto out = LevelFile::Write(map);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["goal_MB/s"] = kGoalMegabytesPerSecond;
    CountAllocations(state, [&] { benchmark::DoNotOptimize(LevelFile::Write(map)); });
}
BENCHMARK(BM_LevelWrite);

void BM_LevelRead(benchmark::State& state) {
    const auto bytes = LevelFile::Write(BigLevel()).value();
    if (!LevelFile::Read(bytes).ok()) return state.SkipWithError("the level does not read");
    for (auto _ : state) {
        auto map = LevelFile::Read(bytes);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["goal_MB/s"] = kGoalMegabytesPerSecond;
    CountAllocations(state, [&] { benchmark::DoNotOptimize(LevelFile::Read(bytes)); });
}
BENCHMARK(BM_LevelRead);

}  // namespace
}  // namespace crashlab
