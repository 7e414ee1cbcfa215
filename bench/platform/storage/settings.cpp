// Cost of the stored settings: a write is a durable transaction, a read is a memory lookup.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/storage/Settings.h"

namespace crashlab {
namespace {

// A store in a fresh temp folder, removed afterwards.
class TempStore {
  public:
    TempStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "crashlab-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        store_.Open(folder_ / "settings.db");
    }
    ~TempStore() {
        store_.Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    SettingsStore& store() { return store_; }

  private:
    std::filesystem::path folder_;
    SettingsStore store_;
};

void BM_SettingsSetInt(benchmark::State& state) {
    TempStore temp;
    int32_t value = 0;
    // A new value each time: writing an unchanged value is skipped and would measure nothing.
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().SetInt("Coin", ++value));
}
BENCHMARK(BM_SettingsSetInt);

void BM_SettingsGetInt(benchmark::State& state) {
    TempStore temp;
    // A realistic number of keys, so the lookup is not into a one-entry table.
    for (int i = 0; i < 100; ++i) temp.store().SetInt("STAT_key" + std::to_string(i), i);
    temp.store().SetInt("Coin", 42);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store().GetInt("Coin"));
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace
}  // namespace crashlab
