#pragma once
// Helpers for tests that feed hand-written streams: decode-or-fail, the round trip through the
// writer, and a view of a graph that ignores how the stream laid it out.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "serialization/NrbfDecoder.h"
#include "serialization/NrbfEncoder.h"
#include "serialization/NrbfJson.h"

namespace crashlab::testing {

// The decoded graph; a failed decode fails the test and yields an empty graph.
inline nrbf::Graph MustDecode(const std::vector<uint8_t>& bytes) {
    nrbf::Result<nrbf::Graph> graph = nrbf::Decode(bytes);
    EXPECT_TRUE(graph.ok()) << graph.error().Describe();
    return graph.ok() ? std::move(graph).value() : nrbf::Graph{};
}

// The error of a decode that must fail.
inline nrbf::Error MustFail(const std::vector<uint8_t>& bytes,
                            const nrbf::Limits& limits = nrbf::Limits{}) {
    nrbf::Result<nrbf::Graph> graph = nrbf::Decode(bytes, limits);
    EXPECT_FALSE(graph.ok()) << "decoded although it should not";
    return graph.ok() ? nrbf::Error{} : graph.error();
}

// Writes the graph and reads it back: the result must be equal.
inline void ExpectRoundTrip(const nrbf::Graph& graph) {
    nrbf::Result<std::vector<uint8_t>> bytes = nrbf::Encode(graph);
    ASSERT_TRUE(bytes.ok()) << bytes.error().Describe();
    nrbf::Result<nrbf::Graph> again = nrbf::Decode(bytes.value());
    ASSERT_TRUE(again.ok()) << again.error().Describe();
    EXPECT_TRUE(again.value() == graph) << nrbf::ToJson(again.value()).dump() << "\n"
                                        << nrbf::ToJson(graph).dump();
}

// The value tree below `id` with references followed: class name and member values, strings,
// array items. Ids, record order, sharing and nesting do not show, so two layouts of one graph
// compare equal. A reference back to an object already on the path shows as {"cycle": true}.
inline nlohmann::json Resolved(const nrbf::Graph& graph, int32_t id,
                               std::vector<int32_t> path = {}) {
    using nlohmann::json;
    const nrbf::Object* object = graph.Find(id);
    if (!object) return "<missing>";
    for (int32_t seen : path)
        if (seen == id) return {{"cycle", true}};
    path.push_back(id);
    const auto value = [&](const nrbf::Value& slot) -> json {
        if (nrbf::IsNull(slot)) return nullptr;
        if (const nrbf::Ref* ref = nrbf::AsRef(slot)) return Resolved(graph, ref->id, path);
        return nrbf::PrimitiveToJson(*nrbf::AsPrimitive(slot));
    };
    if (const nrbf::StringValue* text = object->AsString()) return text->text;
    if (const nrbf::ClassValue* members = object->AsClass()) {
        const nrbf::ClassMetadata& metadata = *graph.ClassOf(*object);
        json out = {{"class", metadata.name}};
        for (size_t i = 0; i < members->members.size(); ++i)
            out[metadata.memberNames[i]] = value(members->members[i]);
        return out;
    }
    const nrbf::ArrayValue& array = *object->AsArray();
    json items = json::array();
    if (array.HasPrimitiveItems())
        for (size_t i = 0; i < nrbf::Size(array.primitives); ++i)
            items.push_back(nrbf::PrimitiveToJson(nrbf::ElementAt(array.primitives, i)));
    else
        for (const nrbf::Value& item : array.items) items.push_back(value(item));
    return {{"lengths", array.lengths}, {"items", items}};
}

inline nlohmann::json ResolvedRoot(const nrbf::Graph& graph) {
    return Resolved(graph, graph.header.rootId);
}

}  // namespace crashlab::testing
