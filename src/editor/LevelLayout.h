#pragma once
// The classes of a level file as the writer declares them: names, member names and member types
// in the order every client expects. The reader checks streams against the same names.
#include <cstdint>
#include <string>

#include "serialization/NrbfGraph.h"

namespace crashlab::LevelLayout {

// The id of the game library's BinaryLibrary record in the files we write.
inline constexpr int32_t kLibraryId = 2;

// "System.Collections.Generic.List`1[[EditorObjectParameter, <game library>]]"
const std::string& ListClassName();

// The five classes, in the order their first objects appear in a written file.
struct Classes {
    nrbf::ClassMetadata map, list, prop, vector2, vector3;
};
const Classes& Declared();

}  // namespace crashlab::LevelLayout
