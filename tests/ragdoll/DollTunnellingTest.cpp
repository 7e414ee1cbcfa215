// The anti-tunnelling step of doll parts: a body moving further in one step than its smallest half
// extent is put back in front of a thin wall it skipped, tells a trigger it crossed, ignores what
// its layer mask leaves out, and leaves kinematic moves alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/DontGoThroughThings.h"

namespace crashlab::testing {
namespace {

// Hears trigger entries, from the physics layer or from the anti-tunnelling step.
class TriggerLog : public Behaviour {
  public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.name()); }
};

class DollTunnellingTest : public EngineTest {
  protected:
    static constexpr int kWallLayer = 9;

    // A 0.5 unit box flying right at 60 units per second (a unit per step), without gravity.
    Rigidbody* Bullet(bool guarded, int layerMask = -1) {
        GameObject* go = GameObject::Create("Bullet");
        go->transform().SetPosition({0.5f, 5, 0});  // never overlapping the wall at a step
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({60, 0, 0});
        if (guarded) go->AddComponent<DontGoThroughThings>()->layerMask = layerMask;
        return body;
    }
    // A wall a tenth of a unit thick at x = 5.
    static GameObject* Wall(bool trigger = false) {
        GameObject* wall = GameObject::Create("Wall");
        wall->layer = kWallLayer;
        wall->transform().SetPosition({5, 5, 0});
        auto* box = wall->AddComponent<BoxCollider>();
        box->SetSize({0.1f, 10, 1});
        box->SetIsTrigger(trigger);
        return wall;
    }
    void Run(Rigidbody* body) {
        Frame();  // Start: the guard takes its extents and the first position
        body->SetVelocity({60, 0, 0});
        Frames(12);
    }
};

TEST_F(DollTunnellingTest, AFastBodyStopsAtAThinWallInsteadOfPassingThrough) {
    Wall();
    Rigidbody* loose = Bullet(false);
    Run(loose);
    EXPECT_GT(loose->position().x, 6);  // without the guard it flies through

    Destroy(loose->gameObject());
    Rigidbody* guarded = Bullet(true);
    auto* guard = guarded->GetComponent<DontGoThroughThings>();
    Run(guarded);
    EXPECT_FLOAT_EQ(guard->minimumExtent, 0.25f);
    EXPECT_FLOAT_EQ(guard->partialExtent, 0.225f);
    EXPECT_FLOAT_EQ(guard->sqrMinimumExtent, 0.0625f);
    EXPECT_LT(guarded->position().x, 5);
    EXPECT_GT(guarded->position().x, 4);
}

TEST_F(DollTunnellingTest, AWallOutsideTheLayerMaskIsNotLookedFor) {
    Wall();
    Rigidbody* body = Bullet(true, ~(1 << kWallLayer));
    Run(body);
    EXPECT_GT(body->position().x, 6);
}

TEST_F(DollTunnellingTest, ASkippedTriggerHearsThePartEnter) {
    auto* log = Wall(true)->AddComponent<TriggerLog>();
    Rigidbody* body = Bullet(true);
    Run(body);
    EXPECT_EQ(log->entered, std::vector<std::string>{"Bullet"});
    EXPECT_GT(body->position().x, 6);  // a trigger does not stop it

    // Disabled behaviours of the trigger are not told.
    log->entered.clear();
    log->SetEnabled(false);
    Rigidbody* second = Bullet(true);
    Run(second);
    EXPECT_TRUE(log->entered.empty());
}

TEST_F(DollTunnellingTest, AKinematicBodyMovedByCodeIsLeftWhereItIsPut) {
    Wall();
    Rigidbody* body = Bullet(true);
    body->SetIsKinematic(true);
    Frame();
    body->transform().SetPosition({9, 5, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(body->position().x, 9);
}

}  // namespace
}  // namespace crashlab::testing
