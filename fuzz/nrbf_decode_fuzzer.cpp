// Feeds arbitrary bytes to the MS-NRBF decoder and checks what it promises beyond not crashing:
// an error names an offset inside the input; a decoded graph is accepted by the writer, and the
// written stream reads back to a graph that writes the very same bytes; the JSON view dumps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfEncoder.h"
#include "serialization/NrbfJson.h"

namespace {

[[noreturn]] void Broken(const char* promise, const crashlab::nrbf::Error* error = nullptr) {
    std::fprintf(stderr, "broken promise: %s%s%s\n", promise, error ? ": " : "",
                 error ? error->Describe().c_str() : "");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace crashlab::nrbf;
    Result<Graph> graph = Decode(std::span<const uint8_t>(data, size));
    if (!graph.ok()) {
        if (graph.error().offset > size) Broken("error offset inside the input", &graph.error());
        if (graph.error().message.empty()) Broken("error says what is wrong");
        return 0;
    }
    if (graph->decodedLength > size) Broken("decoded length inside the input");
    Result<std::vector<uint8_t>> written = Encode(graph.value());
    if (!written.ok()) Broken("a decoded graph can be written", &written.error());
    Result<Graph> reread = Decode(written.value());
    if (!reread.ok()) Broken("a written graph can be read", &reread.error());
    // Compared as bytes: a NaN read from the input never equals itself as a float.
    Result<std::vector<uint8_t>> rewritten = Encode(reread.value());
    if (!rewritten.ok() || rewritten.value() != written.value())
        Broken("writing what was read back gives the same bytes");
    const std::string text =
        ToJson(graph.value()).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    if (text.empty()) Broken("the JSON view dumps");
    return 0;
}
