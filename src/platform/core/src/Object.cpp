/*
 * Tracks objects in a table of reusable slots so that a slot and generation pair can tell whether
 * its object still lives. Construction acquires a slot, MarkDestroyed ends its validity early, and
 * the destructor frees it for reuse.
 */
#include "platform/core/Object.h"

#include <cassert>

namespace crashlab {
namespace {

struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};

struct SlotTable {
    std::vector<SlotEntry> entries;
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

bool ObjectSlots::Matches(uint32_t slot, uint32_t generation) {
    auto& t = Table();
    return slot < t.entries.size() && t.entries[slot].alive &&
           t.entries[slot].generation == generation;
}

uint32_t ObjectSlots::Acquire(Object* obj, uint32_t& generation) {
    auto& t = Table();
    uint32_t slot;
    if (!t.freeList.empty()) {
        slot = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.entries.size());
        t.entries.emplace_back();
    }
    // Taken after emplace_back, which may move the entries.
    auto& e = t.entries[slot];
    e.object = obj;
    e.alive = true;
    generation = e.generation;
    ++t.live;
    return slot;
}

void ObjectSlots::Invalidate(uint32_t slot) {
    auto& e = Table().entries[slot];
    if (!e.alive) return;
    e.alive = false;
    ++e.generation;  // every outstanding handle now fails its check
}

// Invalidate does nothing if MarkDestroyed already ran, so the generation rises once per life. An
// object at slot 0, generation 1 leaves 2 for the next user, and the old pair no longer matches.
void ObjectSlots::Release(uint32_t slot) {
    auto& t = Table();
    Invalidate(slot);
    t.entries[slot].object = nullptr;
    t.freeList.push_back(slot);
    --t.live;
}

size_t ObjectSlots::LiveCount() {
    return Table().live;
}

Object::Object() {
    slot_ = ObjectSlots::Acquire(this, generation_);
}

Object::~Object() {
    ObjectSlots::Release(slot_);
}

bool Object::IsAlive() const {
    return ObjectSlots::Matches(slot_, generation_);
}

void Object::MarkDestroyed() {
    ObjectSlots::Invalidate(slot_);
}

}  // namespace crashlab
