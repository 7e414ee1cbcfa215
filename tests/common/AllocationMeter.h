#pragma once
// Counts what operator new hands out while a meter lives (one meter at a time, any thread).
#include <cstddef>

namespace crashlab::testing {

class AllocationMeter {
  public:
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    // Bytes requested since the meter started (frees are not subtracted).
    size_t Bytes() const;
    // The largest single request.
    size_t Largest() const;
    // Requests since the meter started.
    size_t Count() const;
    // The most bytes held at once since the meter started (malloc's usable sizes; frees of
    // memory taken before the meter started lower it).
    size_t Peak() const;
};

}  // namespace crashlab::testing
