#pragma once
// The record graph as JSON, for looking into a stream (the `inspect` command) and for tests.
// Lossless for every decoded graph, and flat: objects are listed once in record order and refer
// to each other by id, so the JSON's depth stays small however deeply the stream nests.
//
//   {"header": {"rootId", "headerId", "majorVersion", "minorVersion"},
//    "decodedLength": bytes up to and including MessageEnd,
//    "libraries": [{"id", "name"}],
//    "classes": [{"name", "library" (id or null for a system class), "metadataId",
//                 "members": [{"name", "type"?}]}],      "type" only when the record had types
//    "objects": [{"id", "offset", "record", ...}],
//    "message": {...}}                                    only for method call streams
//
// A class object has "class" (index into "classes"), "className" and "members":
// [{"name", "value"}]; a string object has "string"; an array has "shape", "lengths",
// "lowerBounds", "elementType" and "items". A member type is {"binaryType", "primitiveType"?,
// "className"?, "library"?}.
//
// A slot value is null, {"ref": id} (with "nested": true when its record was inline there), or a
// primitive as a one-key object naming its type: {"Int32": 5}, {"Decimal": "1.50"},
// {"DateTime": {"ticks": 630822816000000000, "kind": "Local"}}, {"TimeSpan": 100},
// {"Char": "x"}, {"Single": 1.5}; non-finite floats are the strings "NaN", "Infinity" and
// "-Infinity". Primitive array items are bare values of the same forms.
//
// Strings of a decoded graph are valid UTF-8; for a graph built in code, dump() with
// nlohmann::json::error_handler_t::replace if that is not certain.
#include <nlohmann/json.hpp>

#include "serialization/NrbfGraph.h"

namespace crashlab::nrbf {

nlohmann::json ToJson(const Graph& graph);

// One primitive, without the type key: 5, "1.50", {"ticks": ..., "kind": ...}.
nlohmann::json PrimitiveToJson(const Primitive& value);

}  // namespace crashlab::nrbf
