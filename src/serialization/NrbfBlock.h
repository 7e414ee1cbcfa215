#pragma once
// The memory of one graph: the many small slot lists (and the room first reserved for the
// objects) are carved one after the other out of a few large chunks and never given back one by
// one; a later request of 64 KiB or more that does not fit the current chunk gets a block of its
// own, which is freed as soon as it is given back. So a list that grows large (the objects of a big
// stream, an array of many slots) leaves no dead copies of itself behind, and the first chunk,
// sized from the stream, stays the largest single allocation of a typical read.
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace crashlab::nrbf {

class GraphBlock final : public std::pmr::memory_resource {
  public:
    explicit GraphBlock(size_t firstChunk);
    ~GraphBlock() override;
    GraphBlock(const GraphBlock&) = delete;
    GraphBlock& operator=(const GraphBlock&) = delete;

  private:
    static constexpr size_t kOwnBlock = size_t{64} << 10;
    static constexpr size_t kMinChunk = size_t{256} << 10;
    static constexpr size_t kMaxChunk = size_t{4} << 20;

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* p, size_t bytes, size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
    bool InChunk(const void* p) const;

    struct Chunk {
        std::byte* begin;
        size_t size;
    };
    std::vector<Chunk> chunks_;
    std::byte* cursor_ = nullptr;
    std::byte* end_ = nullptr;
    size_t nextChunk_;
};

}  // namespace crashlab::nrbf
