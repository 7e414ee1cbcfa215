// The grounded test: detectors linked down a doll-like chain, detectors grounded through the one
// they touch, cyclic links, destroyed links, and the contact bookkeeping in real physics scenes.
#include <gtest/gtest.h>

#include <vector>

#include "levels/Ground.h"
#include "levels/GroundDetector.h"
#include "platform/physics/PhysicsScene.h"

namespace crashlab::testing {
namespace {

class GroundDetectorTest : public PhysicsTest {
  protected:
    // A static slab with Ground, top face at y = 0.
    GameObject* Floor() {
        GameObject* floor = Ground(0);
        floor->AddComponent<crashlab::Ground>();
        return floor;
    }
    // A 1 x 1 box with a detector; hovering ones have no gravity.
    GroundDetector* Part(const std::string& name, Vector3 position, bool gravity = true) {
        GameObject* go = Box(name, position);
        Body(go)->SetUseGravity(gravity);
        return go->AddComponent<GroundDetector>();
    }
    static bool Grounded(GroundDetector* gd, std::vector<GroundDetector*>* visited = nullptr) {
        std::vector<GroundDetector*> list;
        const bool grounded = gd->CheckForGrounded(list);
        if (visited) *visited = list;
        return grounded;
    }
};

TEST_F(GroundDetectorTest, AChainIsGroundedThroughItsLinksWhenOnlyTheFootTouches) {
    Floor();
    // Hip, thigh and shin hover apart from everything; only the foot rests on the ground.
    GroundDetector* hip = Part("Hip", {0, 9, 0}, false);
    GroundDetector* thigh = Part("Thigh", {0, 7, 0}, false);
    GroundDetector* shin = Part("Shin", {0, 5, 0}, false);
    GroundDetector* foot = Part("Foot", {0, 0.5f, 0});
    GroundDetector* loose = Part("Loose", {5, 9, 0}, false);
    hip->AddLink(thigh);
    thigh->AddLink(shin);
    shin->AddLink(foot);
    Steps(30);

    ASSERT_TRUE(foot->touchGround);
    EXPECT_FALSE(hip->touchGround);
    std::vector<GroundDetector*> visited;
    EXPECT_TRUE(Grounded(hip, &visited));
    EXPECT_EQ(visited, (std::vector<GroundDetector*>{hip, thigh, shin, foot}));
    EXPECT_TRUE(Grounded(shin));
    EXPECT_FALSE(Grounded(loose));

    // Lift the foot: the contact ends and the whole chain is off the ground.
    Body(foot->gameObject())->SetUseGravity(false);
    Body(foot->gameObject())->SetPosition({0, 3, 0});
    Body(foot->gameObject())->SetVelocity({0, 0, 0});
    Steps(2);
    EXPECT_FALSE(foot->touchGround);
    EXPECT_FALSE(Grounded(hip));
}

TEST_F(GroundDetectorTest, ADetectorIsGroundedThroughTheDetectorItTouches) {
    Floor();
    GroundDetector* below = Part("Below", {0, 0.5f, 0});
    GroundDetector* above = Part("Above", {0, 1.6f, 0});
    Steps(60);
    ASSERT_TRUE(below->touchGround);
    EXPECT_FALSE(above->touchGround);
    EXPECT_EQ(above->colliding.get(), below);
    EXPECT_TRUE(Grounded(above));

    // A body without a detector of its own leads on through its parent object's detector.
    GameObject* holder = GameObject::Create("Holder");
    auto* holderGd = holder->AddComponent<GroundDetector>();
    GameObject* child = Box("Child", {4, 0.6f, 0});
    child->transform().SetParent(&holder->transform());
    GroundDetector* resting = Part("Resting", {4, 1.7f, 0});
    Frame();
    holderGd->touchGround = true;  // stands in for a holder resting on the ground
    Steps(60);
    EXPECT_EQ(resting->colliding.get(), holderGd);
    EXPECT_TRUE(Grounded(resting));
}

TEST_F(GroundDetectorTest, CyclicLinksEndAndDestroyedLinksCountAsAbsent) {
    GroundDetector* a = Part("A", {0, 5, 0}, false);
    GroundDetector* b = Part("B", {3, 5, 0}, false);
    GroundDetector* c = Part("C", {6, 5, 0}, false);
    Frame();  // their first frame resets the bookkeeping
    a->AddLink(b);
    b->AddLink(a);
    a->AddLink(b);  // already there
    a->AddLink(nullptr);
    EXPECT_EQ(a->listNext.size(), 1u);
    std::vector<GroundDetector*> visited;
    EXPECT_FALSE(Grounded(a, &visited));
    EXPECT_EQ(visited, (std::vector<GroundDetector*>{a, b}));

    // The same through what they touch.
    a->colliding = c;
    c->colliding = a;
    EXPECT_FALSE(Grounded(c, &visited));
    EXPECT_EQ(visited, (std::vector<GroundDetector*>{c, a, b}));

    // Grounded through b, until b is destroyed.
    b->touchGround = true;
    EXPECT_TRUE(Grounded(a));
    Destroy(b->gameObject());
    EXPECT_FALSE(Grounded(a));
    EXPECT_FALSE(Grounded(c));
}

}  // namespace
}  // namespace crashlab::testing
