#pragma once
// The daily login reward's calendar: "DailyReward" holds year:month:day of the last claim and the
// index (0..6) of the day claimed. A new calendar day offers the next index, whatever the gap
// since the last claim, and after index 6 the week starts again at 0. A day that is not later
// than the stored one (the same day, or a clock set back) offers nothing, so one calendar day pays
// out once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTimeText.h"

namespace crashlab {

struct DailyRewardRecord {
    CivilTime day;       // only the date fields are used
    int32_t index = -1;  // the day of the cycle claimed; -1 before the first claim
};

inline constexpr int32_t kDailyRewardDays = 7;

// nullopt unless the text is four decimal fields joined by ":" forming a real date.
std::optional<DailyRewardRecord> ParseDailyReward(std::string_view text);
// "2026:12:5:3": no leading zeros.
std::string FormatDailyReward(const CivilTime& day, int32_t index);
// The index on offer on `today`, or nullopt when today's reward is already taken. A stored text
// that does not read (logged as a warning) counts as no claim yet.
std::optional<int32_t> DailyRewardOffer(std::string_view stored, const CivilTime& today);
// True when `a` falls on a later calendar date than `b` (times of day are ignored).
bool IsLaterDate(const CivilTime& a, const CivilTime& b);

}  // namespace crashlab
