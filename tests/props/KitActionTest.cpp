// The action kits' blasts: the bomb kit throws a body in reach away by its distance times one and
// a half of its force and is gone; the missile kit thrusts up for its launch time, then lets go,
// blows up and is gone, its one use spent.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "props/Bomb.h"
#include "props/Missile.h"

namespace crashlab::testing {
namespace {

using KitActionTest = EngineTest;

Rigidbody* FloatingBox(Vector3 at, float mass) {
    auto* go = GameObject::Create("Box");
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    go->AddComponent<BoxCollider>();
    return body;
}

TEST_F(KitActionTest, BombKitThrowsBodiesInReachByDistance) {
    auto* go = GameObject::Create("BombKit");
    go->AddComponent<SphereCollider>();
    auto* bomb = go->AddComponent<Bomb>();
    const Ref<GameObject> kit(go);
    bomb->blowForce = 40;
    bomb->blowRadius = 6;
    EXPECT_EQ(bomb->useCount, 1);
    Rigidbody* near = FloatingBox({3, 0, 0}, 2);
    Rigidbody* far = FloatingBox({-20, 0, 0}, 2);  // out of reach
    Frame();
    EXPECT_EQ(bomb->useKit(), 0);
    Frame();
    EXPECT_NEAR(near->velocity().x, 3 * 40 * 1.5f / 2, 0.1);  // impulse / mass
    EXPECT_NEAR(far->velocity().magnitude(), 0, 1e-4);
    EXPECT_FALSE(kit);  // destroyed by its blast
}

TEST_F(KitActionTest, MissileThrustsForItsLaunchTimeThenBlowsUp) {
    auto* go = GameObject::Create("MissileKit");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(4);
    body->SetUseGravity(false);
    go->AddComponent<BoxCollider>();
    auto* missile = go->AddComponent<Missile>();
    const Ref<GameObject> kit(go);
    missile->launchDuration = 0.5f;
    missile->launchForce = 80;
    missile->blowForce = 30;
    missile->blowRadius = 8;
    Rigidbody* near = FloatingBox({4, 0, 0}, 2);
    Frame();
    EXPECT_EQ(missile->useKit(), 0);
    Frames(15);  // a quarter of a second: still thrusting
    ASSERT_TRUE(kit);
    // 80 N on 4 kg for about a quarter of a second.
    EXPECT_NEAR(body->velocity().y, 80.0f / 4 * 0.25f, 0.5f);
    EXPECT_NEAR(near->velocity().magnitude(), 0, 1e-4);
    Frames(30);
    EXPECT_FALSE(kit);  // let go and blew up
    EXPECT_GT(near->velocity().x, 5);
}

}  // namespace
}  // namespace crashlab::testing
