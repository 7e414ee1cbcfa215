#include "serialization/NrbfIdIndex.h"

#include <algorithm>

namespace crashlab::nrbf {

const size_t* IdIndex::Find(int32_t id) const {
    const std::vector<size_t>& table = Table(id);
    const uint64_t slot = Magnitude(id);
    if (slot < table.size() && table[slot] != kEmpty) return &table[slot];
    if (far_.empty()) return nullptr;
    auto found = far_.find(id);
    return found == far_.end() ? nullptr : &found->second;
}

bool IdIndex::Insert(int32_t id, size_t position) {
    if (Find(id)) return false;
    InsertNew(id, position);
    return true;
}

void IdIndex::InsertNew(int32_t id, size_t position) {
    std::vector<size_t>& table = Table(id);
    const uint64_t slot = Magnitude(id);
    // A table grows to at most four times the ids held plus a thousand (8 bytes a slot, against
    // the 200 of an object); ids beyond that go to the map, and stay there when the table later
    // covers them, which Find allows for.
    const uint64_t reach = 4 * (uint64_t{count_} + 1) + 1024;
    if (slot >= table.size() && slot < reach)
        table.resize(std::min<uint64_t>(std::max<uint64_t>(slot + 1, 2 * table.size()), reach),
                     kEmpty);
    if (slot < table.size())
        table[slot] = position;
    else
        far_.emplace(id, position);
    ++count_;
}

void IdIndex::Reserve(size_t count) {
    positive_.reserve(count + 1);
    negative_.reserve(count + 1);
}

void IdIndex::clear() {
    positive_.clear();
    negative_.clear();
    far_.clear();
    count_ = 0;
}

}  // namespace crashlab::nrbf
