// In-level coins: only the doll or its vehicle takes one; a taken coin flies to the on-screen
// counter, speeding up 15 % a step from 20 up to 250, and pays levelOrder x 10 + 100 once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "props/CoinIngame.h"
#include "ragdoll/Kit.h"
#include "ragdoll/Vehicle.h"

namespace crashlab::testing {
namespace {

// Tests in-level coins against a small scene with a camera, an on-screen counter and player data.
// A coin is taken by a trigger contact or by CollectCoin, flies to the counter's place in the
// world, and on arrival pays into the player data, announces its index and joins the static Picked
// list. The tests call OnTriggerEnter and FixedUpdate directly, so each flight step happens
// exactly when a test asks for it. The settings store is redirected for the length of each test,
// so balances do not carry over.
class CoinIngameTest : public EngineTest {
  protected:
    ScratchDir dir;
    PlayerPersistentData* data = nullptr;
    UISprite* counter = nullptr;

    void SetUp() override {
        // Has to come before the player data is created, so that the balance is read from and
        // written to the scratch file.
        SettingsStore::UseSharedFile(dir / "settings.db");
        data = GameObject::Create("PlayerData")->AddComponent<PlayerPersistentData>();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<Camera>()->orthographicSize = 16;
        GameObject* root = GameObject::Create("Screen");
        root->AddComponent<UIRoot>();
        counter = GameObject::Create("CoinBalance", &root->transform())->AddComponent<UISprite>();
        // The tag comes from the coin's own constant, which ties this sprite to the counter that
        // coins fly to.
        counter->gameObject()->tag = CoinIngame::kCounterTag;
        counter->SetSize(200, 64);
        counter->Place(UIAnchor::TopRight, {-16, -16});
        // The list is static and outlives a test, so coins from an earlier test would upset the
        // size check.
        CoinIngame::ClearPicked();
    }
    // Runs before dir is destroyed, so the shared store no longer points into the scratch
    // directory by then.
    void TearDown() override { SettingsStore::UseSharedFile(std::nullopt); }

    // Builds a coin with its trigger and a separate child as its picture, because collecting hides
    // renderCoin and not the coin object. The index and order are set before the first frame runs.
    static CoinIngame* Coin(int32_t index, int32_t levelOrder) {
        GameObject* go = GameObject::Create("Coin");
        go->AddComponent<SphereCollider>()->SetIsTrigger(true);
        auto* coin = go->AddComponent<CoinIngame>();
        coin->renderCoin = GameObject::Create("Picture", &go->transform());
        coin->coinIndex = index;
        coin->levelOrder = levelOrder;
        return coin;
    }
    // The parent decides what the piece stands for: under a vehicle it is part of the ride, and
    // without a parent it is a loose prop.
    static Collider* Piece(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<BoxCollider>();
    }
};

TEST_F(CoinIngameTest, OnlyTheRiderTakesACoinAndItPaysByTheLevelsOrderOnce) {
    GameObject* ride = GameObject::Create("Vehicle");
    ride->AddComponent<Vehicle>();
    Collider* seat = Piece("Seat", &ride->transform());
    Collider* kit = Piece("Kit", &ride->transform());
    // The kit hangs under the same vehicle as the seat, so only this component tells them apart.
    // Having a Vehicle above is not enough to take a coin.
    kit->gameObject()->AddComponent<Kit>();
    Collider* prop = Piece("Plank");

    struct Case {
        int32_t levelOrder;
        int32_t pays;
    };
    int32_t balance = 0;
    // The payments of 100, 150 and 190 bring the balance to 100, 250 and 440. The index is one
    // more than the order, so mixing up the two would show.
    for (const Case c : {Case{0, 100}, Case{5, 150}, Case{9, 190}}) {
        SCOPED_TRACE(c.levelOrder);
        CoinIngame* coin = Coin(c.levelOrder + 1, c.levelOrder);
        std::vector<int32_t> collected;
        coin->onCollectCoin.Subscribe([&](int32_t index) { collected.push_back(index); });
        Frame();
        coin->OnTriggerEnter(*prop);
        coin->OnTriggerEnter(*kit);
        EXPECT_FALSE(coin->flying) << "a prop or a worn kit leaves the coin";
        coin->OnTriggerEnter(*seat);
        EXPECT_TRUE(coin->flying);
        // The limit of sixty steps turns a coin that never arrives into a failed check and not an
        // endless loop.
        for (int step = 0; step < 60 && coin->flying; ++step) coin->FixedUpdate();
        EXPECT_FALSE(coin->flying) << "it reached the counter";
        balance += c.pays;
        EXPECT_EQ(data->Coin(), balance);
        EXPECT_EQ(collected, std::vector<int32_t>{c.levelOrder + 1});
        EXPECT_FALSE(coin->renderCoin->activeSelf());
        // Neither a second contact nor a direct call to Done may pay again after arrival.
        coin->OnTriggerEnter(*seat);
        coin->Done();
        EXPECT_EQ(data->Coin(), balance) << "a coin pays once";
        ASSERT_FALSE(CoinIngame::Picked().empty());
        EXPECT_EQ(CoinIngame::Picked().back().paid, c.pays);
    }
    EXPECT_EQ(CoinIngame::Picked().size(), 3u);
}

TEST_F(CoinIngameTest, AFlyingCoinSpeedsUpToItsCapOnTheWayToTheCounter) {
    CoinIngame* coin = Coin(0, 0);
    coin->transform().SetPosition({-400, -300, 2});  // far from the counter, off the picture plane
    Frame();
    coin->CollectCoin();
    const float step = Time::fixedDeltaTime();
    // Follows the coin's speed: 20, 23, 26.45 and so on. It passes 250 on the nineteenth increase,
    // so the forty steps cover both the rise and the cap.
    float expected = 20;
    float lastDistance = 1e9f;
    const Vector3 target = Camera::main()->ScreenToWorldPoint(counter->ScreenPointOfCentre());
    // The counter stands in the top-right corner, so the coin heads up and to the right.
    EXPECT_GT(target.x, 0);
    EXPECT_GT(target.y, 10);
    for (int i = 0; i < 40; ++i) {
        const Vector3 before = coin->transform().position();
        ASSERT_FLOAT_EQ(coin->velocity, expected) << "step " << i;
        coin->FixedUpdate();
        const Vector3 after = coin->transform().position();
        // The step moves at the speed checked just before it and speeds up afterwards. The
        // tolerance grows with the speed because the rounding error grows with the distance moved.
        EXPECT_NEAR((after - before).magnitude(), expected * step, 1e-3f * expected);
        // Depth is left out because the target matters here only as a point on the picture; the z
        // movement is checked at the end.
        const float distance = Vector3{target.x - after.x, target.y - after.y, 0}.magnitude();
        EXPECT_LT(distance, lastDistance) << "closer every step";
        lastDistance = distance;
        expected = std::min(expected * 1.15f, 250.0f);
    }
    EXPECT_FLOAT_EQ(coin->velocity, 250);
    EXPECT_LT(coin->transform().position().z, 2) << "towards the picture plane";
}

// From far down on the left, even a target in the middle lies up and to the right. From the centre
// of the view, both coordinates rise above zero only if the target really is in the top-right
// part.
TEST_F(CoinIngameTest, ACoinTakenInTheMiddleOfThePictureHeadsUpToTheCounter) {
    CoinIngame* coin = Coin(0, 0);
    coin->transform().SetPosition({0, 0, 0});
    Frame();
    coin->CollectCoin();
    for (int i = 0; i < 5; ++i) coin->FixedUpdate();
    const Vector3 at = coin->transform().position();
    EXPECT_GT(at.x, 0) << "to the right";
    EXPECT_GT(at.y, 0) << "and up, where the counter stands";
}

}  // namespace
}  // namespace crashlab::testing
