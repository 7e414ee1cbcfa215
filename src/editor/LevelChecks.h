#pragma once
// What a level file must hold beyond its record layout. Every level file is checked the same
// way, whether it was saved on this device or came from another player: caps of its own on what
// decoding may cost, the shape of its record graph, and its values. LevelFile::Read applies
// them all; LevelFile::Check lists every fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/EditorMap.h"
#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfGraph.h"
#include "serialization/NrbfResult.h"

namespace crashlab::LevelFile {

// The decoder's caps for level files, far below the general ones. A level of 500 props and a
// 60 KB picture is a 109 KB stream of about 3,000 records and 8,600 value slots; these caps let
// a level be ten times that, and keep what any stream costs to read or refuse far below 64 MB
// (docs/levels.md has the sums):
//   stream 4 MiB, records 2^15, value slots 2^17, class members 2^14, one string 64 KiB,
//   one array 2^20 elements (a picture of 1 MiB).
nrbf::Limits DecoderLimits();

// The scale a template allows on each axis.
struct ScaleRange {
    CustomVector3 min, max;
};

// The value checks. Scales are checked against the range of the prop's template, looked up by
// the prop's catalogue id in `scaleById`; ids the table does not cover (and every id while the
// table is empty) get `defaultScale`. An id outside the catalogue is not a fault of the file:
// building the level skips such a prop.
struct ValueLimits {
    // |x| and |y| of every position and bound, and the largest camera size.
    float maxCoordinate = 10000;
    ScaleRange defaultScale{{0.1f, 0.1f, 0.1f}, {100, 100, 100}};
    std::vector<ScaleRange> scaleById;
    // |speed| of a prop with an adjustable speed; the editor's sliders give -5 to 5 and 1 to 10.
    int32_t maxSpeed = 10;
    // The picture: empty, or a PNG of at most this many bytes and pixels on a side.
    size_t maxImageBytes = size_t{1} << 20;
    uint32_t maxImageSide = 1024;

    const ScaleRange& ScaleFor(int32_t id) const;
};

// Where the mapper found the records that hold the document's values.
struct Offsets {
    size_t map = 0;
    size_t image = 0;
    std::vector<size_t> props;
};

// The graph: no method call or return record, no class but the level's five, exactly one
// library record, every record reachable from the root. The first fault found, if any.
std::optional<nrbf::Error> CheckGraph(const nrbf::Graph& graph);

// Every fault of the document's values, in member order, each at the offset of its record.
std::vector<nrbf::Error> CheckValues(const EditorMap& map, const Offsets& where,
                                     const ValueLimits& limits);

// Why `bytes` is not a PNG within the size limits (judged by its signature and header, without
// decoding it), or nullopt when it is one.
std::optional<std::string> CheckPicture(std::span<const uint8_t> bytes, size_t maxBytes,
                                        uint32_t maxSide);

}  // namespace crashlab::LevelFile
