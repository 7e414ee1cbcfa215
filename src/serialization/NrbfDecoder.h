#pragma once
// Decodes any valid MS-NRBF stream into a Graph, safely, whatever the bytes are:
//
//   - It never picks code by a type name from the stream; class and library names are data.
//   - It does not recurse on the nesting depth of the input: nested records are walked with an
//     explicit work stack, so a deeply nested stream costs heap, not call stack.
//   - It never allocates from a size the stream declares: arrays, member lists and strings grow
//     as their bytes actually arrive (a fixed-size primitive array first checks that its bytes
//     are present), and every size is capped by Limits.
//   - A damaged stream is an Error naming the byte offset where reading failed, e.g.
//     "offset 123: unknown record type 0x2A". Nothing throws.
//
// What it checks besides the byte layout: one header first (version 1.0) and a MessageEnd last;
// object ids non-zero and unique; every MemberReference resolves (forward or backward); the root
// id names an object (or is 0 for a method call stream); libraries are defined before a record
// names them; ClassWithId names an earlier class record; member names of a class are unique;
// null runs do not overflow their array; ArraySingleString holds only strings, references and
// nulls; strings and Char values are valid UTF-8; Decimal text is [-]digits[.digits]; DateTime
// ticks lie within .NET's range; arrays have a sane rank (Single/Jagged shapes have rank 1).
// It does not check .NET type compatibility of a value with its member's declared type; mappers
// of known classes check what they rely on.
//
// Member values of ClassWithMembers / SystemClassWithMembers records (no member types) are read
// as self-describing records (MemberPrimitiveTyped for primitives), since nothing else says how
// to read them. Bytes after MessageEnd are ignored, as .NET ignores them; Graph::decodedLength
// says where the stream ended.
#include <cstddef>
#include <cstdint>
#include <span>

#include "serialization/NrbfGraph.h"
#include "serialization/NrbfResult.h"

namespace crashlab::nrbf {

// Caps on what one stream may cost. The defaults fit any level or replay file the game writes
// many times over; callers can tighten them.
struct Limits {
    // The whole input; a larger span is refused before reading. 64 MiB.
    size_t maxStreamBytes = size_t{64} << 20;
    // Records of every kind, library and null-run records included. 2^20 (1,048,576); a level
    // needs a few thousand, a long replay a few hundred thousand.
    size_t maxRecords = size_t{1} << 20;
    // Bytes of one string: values, class, member and library names. 16 MiB.
    size_t maxStringBytes = size_t{16} << 20;
    // Elements of one array (the product of its lengths). 2^24 (16,777,216).
    size_t maxArrayLength = size_t{1} << 24;
    // Value slots of all objects together: class members, non-primitive array elements and
    // method arguments, each null of a null run included, and Decimal array elements (each a
    // string). This bounds the memory that few bytes could otherwise claim: a null run costs 5
    // bytes for any count, a Decimal element 2 bytes for a string. 2^21 (2,097,152).
    size_t maxValueSlots = size_t{1} << 21;
    // Dimensions of one BinaryArray (.NET's own maximum). 32.
    size_t maxRank = 32;
    // Member names of all class records together. A member costs about 100 bytes (its name and
    // type) for as little as 2 bytes of input. 2^20 (1,048,576).
    size_t maxMembers = size_t{1} << 20;
};

Result<Graph> Decode(std::span<const uint8_t> bytes, const Limits& limits = {});

}  // namespace crashlab::nrbf
