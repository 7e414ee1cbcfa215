// libFuzzer target for the level mapper: any bytes through the strict level reader. A level that
// reads must write back and read again to the same document, and the writer must give the bytes
// the general encoder gives for the level's graph.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "editor/LevelFile.h"
#include "serialization/NrbfEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto map = crashlab::LevelFile::Read(std::span(data, size));
    if (!map) return 0;
    auto bytes = crashlab::LevelFile::Write(map.value());
    if (!bytes) std::abort();  // whatever the reader accepts, the writer can write
    auto encoded = crashlab::nrbf::Encode(crashlab::LevelFile::ToGraph(map.value()));
    if (!encoded || encoded.value() != bytes.value()) std::abort();
    auto again = crashlab::LevelFile::Read(bytes.value());
    // NaN floats never compare equal, so compare the bytes of a second write instead.
    if (!again) std::abort();
    auto bytes2 = crashlab::LevelFile::Write(again.value());
    if (!bytes2 || bytes2.value() != bytes.value()) std::abort();
    return 0;
}
