// Reading and writing a large level file (500 props with a thumbnail).
#include <benchmark/benchmark.h>

#include "editor/LevelFile.h"

namespace crashlab {
namespace {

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
        p.speed = i % 5 ? i : EditorObjectParameter::kNoSpeed;
        map.param.push_back(p);
    }
    map.image.assign(60000, 0x5A);  // about the size of a 400 x 400 PNG thumbnail
    return map;
}

void BM_LevelWrite(benchmark::State& state) {
    const EditorMap map = BigLevel();
    size_t bytes = 0;
    for (auto _ : state) {
        auto out = LevelFile::Write(map);
        bytes = out.value().size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LevelWrite);

void BM_LevelRead(benchmark::State& state) {
    const auto bytes = LevelFile::Write(BigLevel()).value();
    for (auto _ : state) {
        auto map = LevelFile::Read(bytes);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LevelRead);

}  // namespace
}  // namespace crashlab
