#pragma once
// Object ids to positions in a graph's object list. Writers hand ids out in order, near zero
// (.NET counts up from 1 and gives value records negative ids), so ids are kept in two flat
// tables, one per sign, indexed by the id's magnitude. An id far from zero, which only a strange
// or hostile stream writes, goes to a hash map instead, so a table never grows beyond a small
// multiple of the number of ids held, whatever the ids are.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace crashlab::nrbf {

class IdIndex {
  public:
    // The position stored for `id`, or nullptr.
    const size_t* Find(int32_t id) const;
    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    // Stores `position` for `id`. False (and nothing stored) when the id is already taken.
    bool Insert(int32_t id, size_t position);
    // The same for an id known not to be taken (Contains said so).
    void InsertNew(int32_t id, size_t position);
    // Room for ids up to `count` on either side without growing.
    void Reserve(size_t count);
    size_t size() const { return count_; }
    void clear();

  private:
    // Slot of `id` in its table; the table for negative ids keeps -id.
    static uint64_t Magnitude(int32_t id) {
        return id < 0 ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(id))
                      : static_cast<uint64_t>(id);
    }
    std::vector<size_t>& Table(int32_t id) { return id < 0 ? negative_ : positive_; }
    const std::vector<size_t>& Table(int32_t id) const { return id < 0 ? negative_ : positive_; }

    static constexpr size_t kEmpty = ~size_t{0};
    std::vector<size_t> positive_, negative_;  // kEmpty where no id is stored
    std::unordered_map<int32_t, size_t> far_;
    size_t count_ = 0;
};

}  // namespace crashlab::nrbf
