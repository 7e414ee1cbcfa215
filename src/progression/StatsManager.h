#pragma once
// Lifetime statistics, each a 32-bit integer in the stored settings under its key (default 0).
// The "best" and "max" statistics also have a raise-only check. Sums saturate instead of wrapping
// round to a negative count.
#include <cstdint>
#include <string_view>

namespace crashlab {

class StatsManager {
  public:
#define CRASHLAB_STAT(name)                             \
    static constexpr std::string_view k_##name = #name; \
    static int32_t name() {                             \
        return Get(k_##name);                           \
    }                                                   \
    static void name(int32_t value) {                   \
        Set(k_##name, value);                           \
    }                                                   \
    static void Add_##name(int32_t amount) {            \
        Add(k_##name, amount);                          \
    }

    CRASHLAB_STAT(STAT_totalDismount)
    CRASHLAB_STAT(STAT_bestScore)
    CRASHLAB_STAT(STAT_maxBoneBreak)
    CRASHLAB_STAT(STAT_totalBoneBreaks)
    CRASHLAB_STAT(STAT_totalheadBreaks)
    CRASHLAB_STAT(STAT_totalspineBreaks)
    CRASHLAB_STAT(STAT_totalarmsBreaks)
    CRASHLAB_STAT(STAT_totallegsBreaks)
    CRASHLAB_STAT(STAT_maxDistance)
    CRASHLAB_STAT(STAT_totalDistance)
    CRASHLAB_STAT(STAT_maxFlips)
    CRASHLAB_STAT(STAT_totalFlip)
    CRASHLAB_STAT(STAT_maxAirTime)
    CRASHLAB_STAT(STAT_totalAirTime)
    CRASHLAB_STAT(STAT_vehicleBreaks)
    CRASHLAB_STAT(STAT_maxSpeed)
    CRASHLAB_STAT(STAT_totalDismemberments)
#undef CRASHLAB_STAT

    // Only in normal play: editor and downloaded levels keep no best score.
    static void CheckBestScore(int32_t score);
    static void CheckMaxBoneBreak(int32_t value) {
        Raise(k_STAT_maxBoneBreak, value);
    }
    static void CheckMaxDistance(int32_t value) {
        Raise(k_STAT_maxDistance, value);
    }
    static void CheckMaxFlip(int32_t value) {
        Raise(k_STAT_maxFlips, value);
    }
    static void CheckMaxAirTime(int32_t value) {
        Raise(k_STAT_maxAirTime, value);
    }
    static void CheckMaxSpeed(int32_t value) {
        Raise(k_STAT_maxSpeed, value);
    }

  private:
    static int32_t Get(std::string_view key);
    static void Set(std::string_view key, int32_t value);
    static void Add(std::string_view key, int32_t amount);
    static void Raise(std::string_view key, int32_t value);
};

}  // namespace crashlab
