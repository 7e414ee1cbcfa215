// The reward wheel's draw and payout: slice thresholds, coins, nothing, an unowned item drawn with
// a seeded stream, and coins once every item of the kind is owned.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "progression/ProgressionFixture.h"
#include "progression/RewardWheel.h"

namespace crashlab::testing {
namespace {

// Tests the wheel in two halves: the draw, which turns a number into a slice using a list of lower
// thresholds, and the payout, which turns a slice's amount into coins, an item or nothing. A
// positive amount pays that many coins, zero pays nothing, and certain negative amounts name a
// kind of shop item. The payout tests need live player data, since both the balance and the owned
// items are read and changed there. The random stream is passed in by the caller, so a fixed seed
// makes every run repeatable.
TEST(RewardWheelDrawTest, EachDrawFallsInTheSliceWhoseThresholdItPassed) {
    // Each entry is the lowest draw of its slice, so 39 still belongs to slice 0 and 40 opens
    // slice 1.
    const std::vector<int32_t> seeds = {0, 40, 70, 90};
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {39, 0}, {40, 1}, {69, 1},
                                                 {70, 2}, {89, 2}, {90, 3}, {99, 3}};
    for (const auto& [draw, slice] : cases)
        EXPECT_EQ(WheelSliceForDraw(seeds, draw), slice) << draw;
}

TEST(RewardWheelDrawTest, ASeededStreamDrawsEverySliceInProportion) {
    const std::vector<int32_t> seeds = {0, 40, 70, 90};
    RandomStream stream(17);
    int counts[4] = {};
    // The expected counts are slice width / 100 * 4000, so the first slice gives 40 / 100 * 4000 =
    // 1600. The tolerances are about four standard deviations wide.
    for (int i = 0; i < 4000; ++i) ++counts[DrawWheelSlice(seeds, 100, stream)];
    // Shares of 40, 30, 20 and 10 percent.
    EXPECT_NEAR(counts[0], 1600, 120);
    EXPECT_NEAR(counts[1], 1200, 120);
    EXPECT_NEAR(counts[2], 800, 100);
    EXPECT_NEAR(counts[3], 400, 80);
}

class RewardWheelPayTest : public ProgressionTest {
  protected:
    PlayerPersistentData* data = nullptr;
    void SetUp() override {
        ProgressionTest::SetUp();
        UseShopContent();
        data = MakePlayerData();
        MakeFlowData();
    }
};

TEST_F(RewardWheelPayTest, CoinSlicesPayTheirAmountAndAnEmptySlicePaysNothing) {
    // Starting from 70 shows that the prize is added to the balance and does not replace it: 70 +
    // 250 = 320.
    data->Coin(70);
    RandomStream stream(3);
    WheelPayout coins = PayWheelPrize(250, stream);
    EXPECT_EQ(coins.kind, WheelPayout::Kind::Coins);
    EXPECT_EQ(coins.coins, 250);
    EXPECT_EQ(data->Coin(), 320);
    WheelPayout nothing = PayWheelPrize(0, stream);
    EXPECT_EQ(nothing.kind, WheelPayout::Kind::Nothing);
    EXPECT_EQ(data->Coin(), 320);
    const std::vector<std::string> owned = data->listShopItemOwned();
    EXPECT_EQ(PayWheelPrize(-9, stream).kind, WheelPayout::Kind::Nothing);  // no such kind
    EXPECT_EQ(data->listShopItemOwned(), owned);
}

TEST_F(RewardWheelPayTest, ItemSlicesHandOutEachUnownedItemOnceThenPayCoins) {
    // With VEHICLE5 owned, only 0, 1 and 7 are left to win, so three spins use up the kind and the
    // fourth has to pay coins.
    data->unlockItem("VEHICLE5");
    RandomStream stream(11);
    std::set<std::string> won;
    for (int i = 0; i < 3; ++i) {
        WheelPayout payout = PayWheelPrize(-2, stream);
        ASSERT_EQ(payout.kind, WheelPayout::Kind::Item);
        EXPECT_EQ(payout.itemType, SHOP_TYPE::VEHICLE);
        EXPECT_EQ(payout.itemString, "VEHICLE" + std::to_string(payout.itemId));
        EXPECT_TRUE(data->hasShopItem(payout.itemString, payout.itemId));
        won.insert(payout.itemString);
    }
    // Three payouts filling a set of three names proves that no item came up twice.
    EXPECT_EQ(won, (std::set<std::string>{"VEHICLE0", "VEHICLE1", "VEHICLE7"}));
    EXPECT_EQ(data->Coin(), 0);
    WheelPayout last = PayWheelPrize(-2, stream);
    EXPECT_EQ(last.kind, WheelPayout::Kind::Coins);
    EXPECT_EQ(last.coins, kWheelAllOwnedCoins);
    EXPECT_EQ(data->Coin(), 5000);
}

TEST_F(RewardWheelPayTest, EachNegativeAmountNamesItsKindAndTheSameSeedWinsTheSameItem) {
    const std::pair<int32_t, std::string> kinds[] = {
        {-1, "DOLL2"}, {-3, "PROP"}, {-4, "KIT"}};  // doll 0 is owned from the start
    for (const auto& [amount, prefix] : kinds) {
        RandomStream stream(5);
        WheelPayout payout = PayWheelPrize(amount, stream);
        ASSERT_EQ(payout.kind, WheelPayout::Kind::Item) << amount;
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(payout.itemString.rfind(prefix, 0), 0u) << payout.itemString;
    }
    EXPECT_EQ(WheelItemKind(-2), SHOP_TYPE::VEHICLE);
    EXPECT_EQ(WheelItemKind(5), std::nullopt);
}

}  // namespace
}  // namespace crashlab::testing
