// Cost of reading and writing MS-NRBF: the largest .NET sample stream (sample-04, a generic list
// and a 10 x 10 array of structs, 2,194 bytes, 108 objects) decoded, encoded and shown as JSON.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include <benchmark/benchmark.h>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfEncoder.h"
#include "serialization/NrbfJson.h"

namespace crashlab::nrbf {
namespace {

const std::vector<uint8_t>& LargestSample() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(CRASHLAB_NRBF_FIXTURES "/sample-04.bin", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

void BM_NrbfDecodeLargestSample(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = LargestSample();
    if (!Decode(bytes).ok()) return state.SkipWithError("sample does not decode");
    for (auto _ : state) {
        Result<Graph> graph = Decode(bytes);
        benchmark::DoNotOptimize(graph);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfDecodeLargestSample);

void BM_NrbfEncodeLargestSample(benchmark::State& state) {
    Result<Graph> graph = Decode(LargestSample());
    if (!graph.ok()) return state.SkipWithError("sample does not decode");
    for (auto _ : state) {
        Result<std::vector<uint8_t>> bytes = Encode(graph.value());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LargestSample().size()));
}
BENCHMARK(BM_NrbfEncodeLargestSample);

void BM_NrbfJsonOfLargestSample(benchmark::State& state) {
    Result<Graph> graph = Decode(LargestSample());
    if (!graph.ok()) return state.SkipWithError("sample does not decode");
    for (auto _ : state) {
        nlohmann::json json = ToJson(graph.value());
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_NrbfJsonOfLargestSample);

}  // namespace
}  // namespace crashlab::nrbf
