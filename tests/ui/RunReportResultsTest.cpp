// A run file's report carries the results kept as the results screen keeps them: the base coins
// after the tiers, each bonus by its own percentage, the coins credited to the stored coins and
// the level's best score before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "common/ScratchDir.h"
#include "gameplay/GameComponents.h"
#include "gameplay/GameController.h"
#include "gameplay/HeadlessRun.h"
#include "gameplay/RunReport.h"
#include "levels/Level.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "progression/PlayerPersistentData.h"
#include "ui/CoinReward.h"
#include "ui/RunResultsLedger.h"

namespace crashlab {
namespace {

class RunReportResultsTest : public testing::RunFileTestBase<> {
  protected:
    struct Seen {
        int32_t coinsBefore = 0, coinsAfter = 0;
        float levelPercent = 0;
    };
    // Plays the run with the books kept by the results' own functions, noting the stored coins
    // around them and the level's bonus as the level itself tells it.
    std::optional<RunReport> Play(const std::string& text, Seen& seen, int32_t startCoins = -1) {
        RunFailure failure;
        auto report = testing::PlayRunText(text, &failure, [&](RunPlayHooks& hooks) {
            hooks.results = [&seen, startCoins](int64_t total) {
                PlayerPersistentData* data = PlayerPersistentData::gInstance();
                if (startCoins >= 0) data->Coin(startCoins);
                seen.coinsBefore = data->Coin();
                const GameController* gc = GameController::Instance();
                // Three and a half mean scores played on the level so far: a 30 % level bonus.
                const Level& level = *gc->currentLevel;
                data->AddTotalLevelScore(
                    level.levelID,
                    3.5f * level.meanScore - data->GetTotalLevelScore(level.levelID));
                seen.levelPercent = gc->currentLevel->GetBonusPercentMultiplyRound();
                RunResultsEntry entry = ReckonRunResults(total, kDefaultCoinExchangeRate);
                CreditRunResults(entry.results);
                seen.coinsAfter = data->Coin();
                return entry.results;
            };
        });
        EXPECT_TRUE(report) << failure.message;
        return report;
    }
};

// Doll 1 earns 5 % more, the big truck 20 %, the level (below) 30 %.
const char* kCarRun = R"({"level": "long_drop", "doll": 1, "vehicle": 11, "power": %P,
                          "seed": 11, "localTime": "2026-12-23 09:30:00"})";

std::string RunText(const char* power) {
    std::string text = kCarRun;
    text.replace(text.find("%P"), 2, power);
    return text;
}

TEST_F(RunReportResultsTest, TheReportCarriesEachCoinSourceTheCreditAndTheBestScores) {
    Seen first, second;
    const auto a = Play(RunText("1"), first, 37);
    ASSERT_TRUE(a && a->results);
    const auto b = Play(RunText("0.8"), second);
    ASSERT_TRUE(b && b->results);

    // The first run sets the best score; the second starts from it.
    EXPECT_EQ(a->results->bestScoreBefore, 0);
    EXPECT_EQ(a->results->bestScoreAfter, a->totalScore);
    EXPECT_EQ(b->results->bestScoreBefore, a->totalScore);
    EXPECT_EQ(b->results->bestScoreAfter, std::max(a->totalScore, b->totalScore));

    for (const RunReport* report : {&*a, &*b}) {
        const RunResults& r = *report->results;
        const Seen& seen = report == &*a ? first : second;
        SCOPED_TRACE(report->totalScore);
        const int32_t base = TieredCoins(ExchangedCoins(report->totalScore));
        ASSERT_GT(base, 100);  // so that every bonus below is worth at least one coin
        EXPECT_EQ(r.baseCoin, base);
        EXPECT_EQ(r.dollCoin, static_cast<int32_t>(5.0f / 100 * static_cast<float>(base)));
        EXPECT_EQ(r.vehicleCoin, static_cast<int32_t>(20.0f / 100 * static_cast<float>(base)));
        EXPECT_EQ(r.levelCoin,
                  static_cast<int32_t>(seen.levelPercent / 100 * static_cast<float>(base)));
        EXPECT_EQ(r.coinEarnedAmount, r.baseCoin + r.levelCoin + r.vehicleCoin + r.dollCoin);
        EXPECT_EQ(r.coinsCredited, r.coinEarnedAmount);
        EXPECT_EQ(seen.coinsAfter, seen.coinsBefore + r.coinEarnedAmount);
    }
    EXPECT_EQ(first.coinsBefore, 37);
    EXPECT_EQ(first.levelPercent, 30);
    EXPECT_EQ(second.coinsBefore, first.coinsAfter);  // the coins were stored between runs
}

TEST_F(RunReportResultsTest, TheJsonNamesEveryFigure) {
    RunReport report;
    report.results = RunResults{11, 3, 5, 7, 26, 156, 900, 1200};
    const std::string json = RunReportJson(report);
    for (const char* entry : {"\"baseCoin\": 11", "\"levelCoin\": 3", "\"vehicleCoin\": 5",
                              "\"dollCoin\": 7", "\"coinEarned\": 26", "\"coinsCredited\": 156",
                              "\"bestScoreBefore\": 900", "\"bestScoreAfter\": 1200"})
        EXPECT_NE(json.find(entry), std::string::npos) << entry;
    report.results.reset();
    EXPECT_NE(RunReportJson(report).find("\"results\": null"), std::string::npos);
}

}  // namespace
}  // namespace crashlab
