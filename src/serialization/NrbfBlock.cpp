#include "serialization/NrbfBlock.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace crashlab::nrbf {

namespace {

constexpr std::align_val_t kChunkAlignment{alignof(std::max_align_t)};

std::byte* AlignUp(std::byte* p, size_t alignment) {
    const auto address = reinterpret_cast<uintptr_t>(p);
    return p + ((alignment - address % alignment) % alignment);
}

}  // namespace

GraphBlock::GraphBlock(size_t firstChunk) : nextChunk_(std::max(firstChunk, size_t{4096})) {}

GraphBlock::~GraphBlock() {
    for (const Chunk& chunk : chunks_) ::operator delete(chunk.begin, kChunkAlignment);
}

void* GraphBlock::do_allocate(size_t bytes, size_t alignment) {
    std::byte* start = cursor_ ? AlignUp(cursor_, alignment) : nullptr;
    if (start && bytes <= static_cast<size_t>(end_ - start)) {
        cursor_ = start + bytes;
        return start;
    }
    // The first request opens the first chunk, whatever its size (the object list's room).
    if (bytes >= kOwnBlock && !chunks_.empty())
        return ::operator new (bytes, std::align_val_t{alignment});
    const size_t size = std::max(nextChunk_, bytes + alignment);
    auto* begin = static_cast<std::byte*>(::operator new(size, kChunkAlignment));
    chunks_.push_back({begin, size});
    nextChunk_ = std::clamp(size + size / 2, kMinChunk, kMaxChunk);
    end_ = begin + size;
    start = AlignUp(begin, alignment);
    cursor_ = start + bytes;
    return start;
}

void GraphBlock::do_deallocate(void* p, size_t bytes, size_t alignment) {
    // Small lists stay where they are until the graph goes; blocks of their own go at once.
    if (bytes >= kOwnBlock && !InChunk(p)) ::operator delete (p, std::align_val_t{alignment});
}

bool GraphBlock::InChunk(const void* p) const {
    const auto* byte = static_cast<const std::byte*>(p);
    for (const Chunk& chunk : chunks_)
        if (byte >= chunk.begin && byte < chunk.begin + chunk.size) return true;
    return false;
}

}  // namespace crashlab::nrbf
