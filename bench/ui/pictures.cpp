// Cost of the items' pictures with the shipped catalogue, release build, in one engine with a
// render system, as the game has it when a card first asks:
//   BM_MakeItemPictures/<kind>  every item of one pool drawn from its template, encoded as PNG
//                               and saved (the first start, nothing kept yet);
//   BM_ReadItemPictures/<kind>  the same pictures read back from the data folder (every later
//                               start: the template is hashed and the kept file decoded).
// Kinds: 0 dolls, 1 vehicles, 2 kits, 3 props. The counter "pictures" is the pool's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "gameplay/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "progression/GameFlowData.h"
#include "ui/ItemPictureCache.h"

namespace crashlab {
namespace {

std::filesystem::path PrepareOnce() {
    static const std::filesystem::path folder = [] {
        RegisterGameComponents();
        auto f = std::filesystem::temp_directory_path() /
                 ("crashlab-bench-pictures-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::create_directories(f, ec);
        Files::SetDataFolder(f);
        SettingsStore::UseSharedFile(f / "settings.db");
        Log::SetMinimumLevel(LogLevel::Error);
        return f;
    }();
    return folder;
}

struct World {
    TestClock clock;
    Engine engine{&clock};
    RenderSystem render{engine};
    GameFlowData* flow = nullptr;
    World() {
        BuildScope scope;
        flow = GameObject::Create("GameFlowData")->AddComponent<GameFlowData>();
    }
};

void Pictures(benchmark::State& state, bool keep) {
    const std::filesystem::path folder = PrepareOnce() / "pictures";
    World world;
    const auto type = static_cast<SHOP_TYPE>(state.range(0));
    const auto& pool = world.flow->PoolOf(type);
    ItemPictureCache cache;
    auto all = [&] {
        for (const Ref<InstantiateObject>& item : pool)
            benchmark::DoNotOptimize(cache.Find(ItemSpriteName(type, item->id), *item));
    };
    if (keep) all();
    std::error_code ec;
    for (auto _ : state) {
        state.PauseTiming();
        cache.Clear();
        if (!keep) std::filesystem::remove_all(folder, ec);
        state.ResumeTiming();
        all();
    }
    state.counters["pictures"] = static_cast<double>(pool.size());
}

void BM_MakeItemPictures(benchmark::State& state) {
    Pictures(state, false);
}
void BM_ReadItemPictures(benchmark::State& state) {
    Pictures(state, true);
}

BENCHMARK(BM_MakeItemPictures)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadItemPictures)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crashlab
