#pragma once
// Level files: an EditorMap as one MS-NRBF stream. Reading is strict: the stream must decode
// safely and hold exactly the known classes with the known members and member types; anything
// else is an error with the byte offset of the record at fault. Writing produces the fixed class,
// library and member names and types every client expects.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/EditorMap.h"
#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfGraph.h"
#include "serialization/NrbfResult.h"

namespace crashlab::LevelFile {

// The game's code library, as level files name it.
inline constexpr std::string_view kLibraryName =
    "Crashlab, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Capacity of the prop list as a list grows when props are added one at a time: 0, 4, 8, 16 ...
size_t ListCapacity(size_t count);

nrbf::Result<EditorMap> FromGraph(const nrbf::Graph& graph);
// The record graph of a document, as the formatter lays it out.
nrbf::Graph ToGraph(const EditorMap& map);

nrbf::Result<EditorMap> Read(std::span<const uint8_t> bytes);
// The bytes of Encode(ToGraph(map)), written without building the graph. Fails only for text
// that is not valid UTF-8 and for a time past the year 9999.
nrbf::Result<std::vector<uint8_t>> Write(const EditorMap& map);

}  // namespace crashlab::LevelFile
