/*
 * Works out from the stored text of the last claim which reward day is on offer. DailyRewardOffer
 * parses the text, compares the dates and only then moves the index on; FormatDailyReward writes
 * the same four fields that ParseDailyReward reads.
 */
#include "progression/DailyReward.h"

#include <tuple>

#include "platform/core/Log.h"
#include "progression/StoredText.h"

namespace crashlab {

bool IsLaterDate(const CivilTime& a, const CivilTime& b) {
    // Tuples compare year first, then month, then day, so 2027:1:1 is later than 2026:12:31.
    return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
}

std::optional<DailyRewardRecord> ParseDailyReward(std::string_view text) {
    const std::vector<std::string> pieces = SplitKeepEmpty(text, ':');
    if (pieces.size() != 4) return std::nullopt;
    int64_t numbers[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<int64_t> n = ParseDecimal(pieces[i]);
        // The bounds make the int casts below lossless and let an index of -1 through, which leads
        // to an offer of 0.
        if (!n || *n < -1 || *n > 9999) return std::nullopt;
        numbers[i] = *n;
    }
    DailyRewardRecord record;
    record.day = CivilTime{static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                           static_cast<int>(numbers[2])};
    record.index = static_cast<int32_t>(numbers[3]);
    if (!IsValid(record.day)) return std::nullopt;
    return record;
}

std::string FormatDailyReward(const CivilTime& day, int32_t index) {
    return std::to_string(day.year) + ":" + std::to_string(day.month) + ":" +
           std::to_string(day.day) + ":" + std::to_string(index);
}

std::optional<int32_t> DailyRewardOffer(std::string_view stored, const CivilTime& today) {
    std::optional<DailyRewardRecord> last = ParseDailyReward(stored);
    if (!last) {
        Log::Warning("DailyReward holds \"" + std::string(stored) +
                     "\", not year:month:day:index; counting it as no claim yet");
        return 0;
    }
    if (!IsLaterDate(today, last->day)) return std::nullopt;
    // Index 5 offers 6; 6, or any larger stored index, starts again at 0.
    return last->index >= kDailyRewardDays - 1 ? 0 : last->index + 1;
}

}  // namespace crashlab
