// The daily reward's calendar: which day of the cycle a date offers after a stored claim, across
// missed days, the end of a week, the end of a year and a clock set back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "progression/DailyReward.h"

namespace crashlab::testing {
namespace {

TEST(DailyRewardTest, ADayLaterThanTheClaimOffersTheNextIndexAndNoOtherDayOffersAnything) {
    struct Case {
        const char* stored;
        CivilTime today;
        std::optional<int32_t> offer;
    } cases[] = {
        {"2017:12:20:-1", {2026, 12, 25}, 0},  // never claimed: day 0
        {"2026:12:24:2", {2026, 12, 25}, 3},   // yesterday
        {"2026:12:14:4", {2026, 12, 25}, 5},   // days missed: still one step
        {"2026:12:24:6", {2026, 12, 25}, 0},   // after the seventh day the week starts again
        {"2026:12:31:1", {2027, 1, 1}, 2},     // across the year's end
        {"2026:11:30:3", {2026, 12, 1}, 4},    // across a month's end
        {"2026:12:25:2", {2026, 12, 25}, std::nullopt},  // claimed today
        {"2026:12:26:2", {2026, 12, 25}, std::nullopt},  // clock set back before the claim
        {"2027:1:3:5", {2026, 12, 31}, std::nullopt},
        {"garbage", {2026, 12, 25}, 0},      // a damaged value counts as no claim
        {"2026:2:30:1", {2026, 12, 25}, 0},  // not a real date
    };
    for (const Case& c : cases) EXPECT_EQ(DailyRewardOffer(c.stored, c.today), c.offer) << c.stored;
}

TEST(DailyRewardTest, AClaimIsStoredWithoutLeadingZerosAndReadsBack) {
    EXPECT_EQ(FormatDailyReward({2026, 3, 7}, 4), "2026:3:7:4");
    const auto record = ParseDailyReward("2026:3:7:4");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->day, (CivilTime{2026, 3, 7}));
    EXPECT_EQ(record->index, 4);
    EXPECT_FALSE(ParseDailyReward("2026:3:7"));
    EXPECT_FALSE(ParseDailyReward("2026:3:7:4:1"));
}

TEST(DailyRewardTest, ClaimingOnTheFirstSecondAndTenthMovesOneStepEachTime) {
    std::string stored = "2017:12:20:-1";
    int32_t expected = 0;
    for (int day : {1, 2, 10}) {
        const CivilTime today{2026, 12, day};
        const std::optional<int32_t> offer = DailyRewardOffer(stored, today);
        ASSERT_EQ(offer, expected) << day;
        stored = FormatDailyReward(today, *offer);
        EXPECT_FALSE(DailyRewardOffer(stored, today)) << "a second claim on the " << day;
        ++expected;
    }
}

}  // namespace
}  // namespace crashlab::testing
