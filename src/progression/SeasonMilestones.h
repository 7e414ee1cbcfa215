#pragma once
// The season bar: experience fills four equal segments, one between each pair of milestones
// (0, m1, m2, m3, m4), and a milestone reached releases its prize. The event's day ends at
// 23:59:59 universal time, which the panel counts down to.
#include <array>
#include <cstdint>
#include <string>

namespace crashlab {

// Entry 0 is not read; entries 1..4 ascend.
using SeasonMilestoneList = std::array<float, 5>;

// 0..1: a quarter for each segment passed, the part of the current segment in between.
float MilestoneFill(float exp, const SeasonMilestoneList& milestones);
// Prize 0 is always released; prize i (1..4) once exp reaches milestone i.
bool MilestoneReached(float exp, const SeasonMilestoneList& milestones, int index);

// "01:59:59" at 22:00:00 UTC: the time from `unixSeconds` to 23:59:59 of its UTC date, as hours,
// minutes and seconds of two digits.
std::string UtcDayCountdown(int64_t unixSeconds);

}  // namespace crashlab
