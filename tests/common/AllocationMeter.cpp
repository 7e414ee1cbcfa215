// Replaces the global operator new/delete of the test or benchmark binary with counting versions on
// top of malloc/free (which the sanitizers still watch), so tests can say how much a call
// allocated.
#include "common/AllocationMeter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<size_t> g_bytes{0};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_count{0};
std::atomic<int64_t> g_live{0};  // usable bytes held, counted from the meter's start
std::atomic<int64_t> g_peak{0};

void Hold(void* p) noexcept {
    if (!p || !g_counting.load(std::memory_order_relaxed)) return;
    const int64_t live = g_live.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
                         static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

void Release(void* p) noexcept {
    if (p && g_counting.load(std::memory_order_relaxed))
        g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
    std::free(p);
}

void Count(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_bytes.fetch_add(size, std::memory_order_relaxed);
        g_count.fetch_add(1, std::memory_order_relaxed);
        size_t largest = g_largest.load(std::memory_order_relaxed);
        while (size > largest && !g_largest.compare_exchange_weak(largest, size)) {
        }
    }
}

void* Allocate(std::size_t size) noexcept {
    Count(size);
    void* p = std::malloc(size ? size : 1);
    Hold(p);
    return p;
}

// Polymorphic memory resources ask for their buffers with an alignment.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    Count(size);
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    void* p =
        std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
    Hold(p);
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}

namespace crashlab::testing {

AllocationMeter::AllocationMeter() {
    g_bytes = 0;
    g_largest = 0;
    g_count = 0;
    g_live = 0;
    g_peak = 0;
    g_counting = true;
}

AllocationMeter::~AllocationMeter() {
    g_counting = false;
}

size_t AllocationMeter::Bytes() const {
    return g_bytes;
}

size_t AllocationMeter::Largest() const {
    return g_largest;
}

size_t AllocationMeter::Count() const {
    return g_count;
}

size_t AllocationMeter::Peak() const {
    return static_cast<size_t>(std::max<int64_t>(g_peak, 0));
}

}  // namespace crashlab::testing
