#pragma once
// Writes a Graph as one MS-NRBF stream: header, every library, the object records, the method
// record (if any) at its position, MessageEnd.
//
// The record layout follows the graph: top-level objects in their order, each nested object
// (Ref::nested) inline at its slot, MemberReference for the other Refs. The first object written
// with a given ClassMetadata carries it in full (ClassWithMembersAndTypes and friends, chosen by
// whether the metadata is a system class and has member types); later ones are ClassWithId
// records naming it. Null slots become ObjectNull, and runs of nulls in arrays become
// ObjectNullMultiple256 / ObjectNullMultiple. Libraries are all written after the header, so
// every record finds its library defined earlier.
//
// So Decode(Encode(g)) == g for every graph Decode returns (floats compare as C++ compares them,
// so a NaN value never equals itself).
//
// Encode checks the graph and refuses an inconsistent one rather than write a stream no reader
// accepts: a Ref to a missing object, an object nested twice or never reachable, a member count
// that disagrees with its class, a primitive that disagrees with its declared type, an array
// whose element count disagrees with its lengths, a library id no library defines, invalid UTF-8,
// a malformed Decimal or DateTime. The error's offset is the number of bytes written when the
// problem was found.
#include <cstdint>
#include <vector>

#include "serialization/NrbfGraph.h"
#include "serialization/NrbfResult.h"

namespace crashlab::nrbf {

Result<std::vector<uint8_t>> Encode(const Graph& graph);

}  // namespace crashlab::nrbf
