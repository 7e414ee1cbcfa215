#pragma once
// Level files: an EditorMap as one MS-NRBF stream. Reading is strict: the stream must decode
// safely within the caps for levels, hold exactly the known classes with the known members and
// member types in a graph of the known shape, and carry sane values (LevelChecks.h); anything
// else is an error with the byte offset of the record at fault. Writing produces the fixed class,
// library and member names and types every client expects.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/EditorMap.h"
#include "editor/LevelChecks.h"
#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfGraph.h"
#include "serialization/NrbfResult.h"

namespace crashlab::LevelFile {

// The game's code library, as level files name it.
inline constexpr std::string_view kLibraryName =
    "Crashlab, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Capacity of the prop list as a list grows when props are added one at a time: 0, 4, 8, 16 ...
size_t ListCapacity(size_t count);

// The document of a graph, checking its classes and their layout only (no caps, no graph shape,
// no values: Read applies those).
nrbf::Result<EditorMap> FromGraph(const nrbf::Graph& graph);
// The record graph of a document, as the formatter lays it out.
nrbf::Graph ToGraph(const EditorMap& map);

// The document of a level file, or the first fault of any check.
nrbf::Result<EditorMap> Read(std::span<const uint8_t> bytes, const ValueLimits& limits = {});
// Every fault of a level file: the first fault of its structure, or every fault of its values.
// Empty for a level Read accepts.
std::vector<nrbf::Error> Check(std::span<const uint8_t> bytes, const ValueLimits& limits = {});
// The bytes of Encode(ToGraph(map)), written without building the graph. Fails only for text
// that is not valid UTF-8 and for a time past the year 9999.
nrbf::Result<std::vector<uint8_t>> Write(const EditorMap& map);

}  // namespace crashlab::LevelFile
