#pragma once
// The game's seeded random numbers. A seed gives the same sequence on every run of one build: the
// generator (PCG32) and every distribution below are written here, so no library's distribution
// internals decide the results.
//
// Ranges follow the engine's conventions: float ranges include both ends (and accept lo > hi),
// int ranges include lo and exclude hi.
//
// Not for identifiers or secrets: see Uuid.h for values from the OS random source.
#include <array>
#include <cstdint>

namespace crashlab {

class RandomStream {
  public:
    // Seeded from the OS random source, as the engine starts with an unpredictable sequence.
    RandomStream();
    explicit RandomStream(std::uint32_t seed) { InitState(seed); }

    void InitState(std::uint32_t seed);

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform between lo and hi, both included; with lo > hi the result lies in [hi, lo].
    float Range(float lo, float hi);
    // Uniform in [lo, hi); lo when hi <= lo.
    int Range(int lo, int hi);
    // A uniform point in the disc of radius 1 (its edge included).
    std::array<float, 2> insideUnitCircle();

    // The raw 32-bit output of the generator.
    std::uint32_t NextUInt32();

  private:
    // Uniform in [0, bound); bound must be at least 1.
    std::uint32_t Below(std::uint32_t bound);

    std::uint64_t state_ = 0;
};

// The engine's global stream. Main thread only, like the rest of the game state.
class Random {
  public:
    static void InitState(std::uint32_t seed);
    static float value();
    static float Range(float lo, float hi);
    static int Range(int lo, int hi);
    static std::array<float, 2> insideUnitCircle();
    static RandomStream& Global();
};

}  // namespace crashlab
