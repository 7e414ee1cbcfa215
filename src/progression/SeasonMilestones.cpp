#include "progression/SeasonMilestones.h"

#include <cstdio>

namespace crashlab {

float MilestoneFill(float exp, const SeasonMilestoneList& m) {
    if (exp < m[1]) return exp * 0.25f / m[1];
    if (exp < m[2]) return (exp - m[1]) * 0.25f / (m[2] - m[1]) + 0.25f;
    if (exp < m[3]) return (exp - m[2]) * 0.25f / (m[3] - m[2]) + 0.5f;
    if (exp < m[4]) return (exp - m[3]) * 0.25f / (m[4] - m[3]) + 0.75f;
    return 1;
}

bool MilestoneReached(float exp, const SeasonMilestoneList& milestones, int index) {
    if (index <= 0) return true;
    if (index >= static_cast<int>(milestones.size())) return false;
    return exp >= milestones[static_cast<size_t>(index)];
}

std::string UtcDayCountdown(int64_t unixSeconds) {
    constexpr int64_t kDay = 86400;
    int64_t intoDay = unixSeconds % kDay;
    if (intoDay < 0) intoDay += kDay;
    const int64_t left = kDay - 1 - intoDay;  // to 23:59:59
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / 3600),
                  static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    return text;
}

}  // namespace crashlab
