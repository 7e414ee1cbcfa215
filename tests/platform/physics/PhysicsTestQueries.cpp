// Queries: rays, overlaps, penetration and bounds, with layer masks and triggers.
#include "PhysicsScene.h"

namespace crashlab::testing {
namespace {

// Places small sets of box, sphere and chain colliders by hand and compares what the physics
// queries return with distances, points and normals worked out from the shapes. Most tests build
// their objects with Static, which adds a collider but no rigidbody; Box and Body from the base
// fixture supply the objects that have one. No test steps a frame between changing the scene and
// querying it, so the expectations hold only if creating, moving, disabling and destroying objects
// reach the queries at once.
class PhysicsQueries : public PhysicsTest {
  protected:
    // The box keeps its default size, which the expectations take as one unit a side: placed at x
    // = 3 it spans 2.5 to 3.5.
    GameObject* Static(const std::string& name, Vector3 at, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetIsTrigger(trigger);
        return go;
    }
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    Static("Near", {3, 0, 0}, 8);
    Static("Far", {6, 0, 0}, 9);
    // Farthest along the ray, on layer 0, and the only object here with a rigidbody.
    GameObject* body = Box("Body", {9, 0, 0});
    Body(body)->SetUseGravity(false);
    auto hit = Physics::Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Near");
    // The centre at 3 less half a side gives 2.5, the face turned towards the ray, so the normal
    // points back along it.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit->rigidbody, nullptr);

    struct Case {
        int mask;
        const char* expected;
    };
    // The mask has one bit per layer. With only bit 9 set the ray passes through "Near" on layer
    // 8; with both bits set the nearer box wins again.
    const Case cases[] = {{1 << 9, "Far"}, {1 << 0, "Body"}, {(1 << 8) | (1 << 9), "Near"}};
    for (const Case& c : cases) {
        auto h = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, c.mask);
        ASSERT_TRUE(h) << c.expected;
        EXPECT_EQ(h->collider->name(), c.expected);
    }
    // Mask 1 is the bit of layer 0, so both static boxes are passed over and the hit carries the
    // body's rigidbody.
    auto bodyHit = Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1);
    EXPECT_EQ(bodyHit->rigidbody, Body(body));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2.0f)) << "short of the first box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, 1 << 20));
}

TEST_F(PhysicsQueries, RaycastAllIsSortedAndTriggersAreOptional) {
    // Created out of order along the ray, at 9, 3 and 6, so creation order cannot pass for sorting
    // by distance.
    Static("C", {9, 0, 0});
    Static("A", {3, 0, 0});
    Static("Zone", {6, 0, 0}, 0, true);
    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMasks::AllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->name(), "A");
    EXPECT_EQ(all[1].collider->name(), "Zone");
    EXPECT_EQ(all[2].collider->name(), "C");
    auto solid = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, LayerMasks::AllLayers,
                                     QueryTriggerInteraction::Ignore);
    ASSERT_EQ(solid.size(), 2u);
    // Changes the default for queries that name no trigger interaction. The next call drops to 2
    // hits, while the one after it passes Collide and still gets all 3.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 2u);
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, -1, QueryTriggerInteraction::Collide).size(),
        3u);
    // Along the depth axis, as an editor picks objects.
    auto picked = Physics::RaycastAll({3, 0, -500}, {0, 0, 1}, 1000);
    // The ray runs at x = 3, so it meets only "A", whose near face is at z = -0.5; the boxes at 6
    // and 9 are off to the side.
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_NEAR(picked[0].point.z, -0.5f, 1e-3f);
}

TEST_F(PhysicsQueries, RaycastIsExactOnVeryLargeColliders) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -50, 0});
    // Centred at y = -50 and 100 high, the box has its top at y = 0, so rays from y = 20 travel
    // exactly 20. It reaches 2500 to either side, which keeps x = 2400 on it.
    ground->AddComponent<BoxCollider>()->SetSize({5000, 100, 5000});
    for (float x : {-1500.0f, -3.0f, 700.0f, 2400.0f}) {
        auto hit = Physics::Raycast({x, 20, 0}, {0, -1, 0});
        ASSERT_TRUE(hit) << x;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << x;
        EXPECT_NEAR(hit->distance, 20.0f, 1e-3f) << x;
    }
}

TEST_F(PhysicsQueries, QueriesSkipDisabledAndDestroyedColliders) {
    GameObject* a = Static("A", {3, 0, 0});
    Static("B", {6, 0, 0});
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->name(), "B");
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->name(), "A");
    // The collider must be gone from the very next query, with no frame run in between.
    Destroy(a);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0})->collider->name(), "B");
    // Deactivating the object hides its collider just as disabling the component does. "A" is
    // already destroyed, so nothing is left to hit.
    FindGameObject("B")->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(PhysicsQueries, OverlapSphereInCreationOrderWithMaskAndTriggers) {
    // Spans x = 0.5 to 1.5, so a unit sphere at the origin cuts into it. "Trigger" mirrors it on
    // the other side, and "Body" has its lower face at y = 0.7.
    Static("Second", {1, 0, 0}, 3);
    Static("Outside", {5, 0, 0});
    Static("Trigger", {-1, 0, 0}, 0, true);
    GameObject* body = Box("Body", {0, 1.2f, 0});
    Body(body)->SetUseGravity(false);
    // Turns the pointers into names, so one comparison checks both the members and their order.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"Second", "Trigger", "Body"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 3)),
              (std::vector<std::string>{"Second"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, -1, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Second", "Body"}));
    // The nearest faces are 0.5 away, beyond a radius of 0.3.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.3f).empty());
}

TEST_F(PhysicsQueries, OverlapCircleIgnoresDepthAndCapsTheResults) {
    // The centres run from x = 0 to 2 while z runs from 0 to 12. The circle around x = 1 with
    // radius 2 covers them all in the plane, but a sphere of that size would miss the deeper ones.
    for (int i = 0; i < 5; ++i) Static("S" + std::to_string(i), {i * 0.5f, 0, i * 3.0f}, 4);
    Static("OtherLayer", {0, 0, 0}, 5);
    auto found = Physics::OverlapCircle({1, 0}, 2, 10, 1 << 4);
    EXPECT_EQ(found.size(), 5u) << "objects at any depth in the plane";
    EXPECT_EQ(Physics::OverlapCircle({1, 0}, 2, 3, 1 << 4).size(), 3u);
    // "S2" sits on the circle's centre, yet "S0" comes first, so the capped list follows creation
    // order and not distance.
    EXPECT_EQ(Physics::OverlapCircle({1, 0}, 2, 3, 1 << 4).front()->name(), "S0");
}

TEST_F(PhysicsQueries, ComputePenetrationGivesDirectionAndDepth) {
    GameObject* a = Static("A", {0, 0, 0});
    GameObject* b = GameObject::Create("B");
    b->AddComponent<SphereCollider>()->SetRadius(0.5f);
    Vector3 dir;
    float depth = 0;
    // The poses come from the arguments, not from the transforms: "B" itself is never moved. The
    // box ends at x = 0.5 and the sphere begins at 0.8 - 0.5 = 0.3, an overlap of 0.2. The
    // direction is the way to push the first collider out of the second, here towards -x.
    ASSERT_TRUE(Physics::ComputePenetration(a->GetComponent<BoxCollider>(), {0, 0, 0}, {},
                                            b->GetComponent<SphereCollider>(), {0.8f, 0, 0}, {},
                                            &dir, &depth));
    EXPECT_NEAR(dir.x, -1.0f, 1e-3f);
    EXPECT_NEAR(depth, 0.2f, 0.01f);
    // One collider can stand on both sides, in two poses. The upper box starts at y = 0.25 and the
    // lower one ends at 0.5, so the first has to rise by 0.25.
    ASSERT_TRUE(Physics::ComputePenetration(a->GetComponent<BoxCollider>(), {0, 0.75f, 0},
                                            Quaternion::identity(), a->GetComponent<BoxCollider>(),
                                            {0, 0, 0}, {}, &dir, &depth));
    EXPECT_NEAR(dir.y, 1.0f, 1e-3f);
    EXPECT_NEAR(depth, 0.25f, 0.01f);
    // The sphere now starts at x = 0.7, which leaves a gap of 0.2 to the box.
    EXPECT_FALSE(Physics::ComputePenetration(a->GetComponent<BoxCollider>(), {0, 0, 0}, {},
                                             b->GetComponent<SphereCollider>(), {1.2f, 0, 0}, {},
                                             &dir, &depth));
}

TEST_F(PhysicsQueries, BoundsAndClosestPointFollowScaleAndPose) {
    GameObject* a = Static("A", {2, 1, 0});
    a->transform().SetLocalScale({2, 4, 1});
    // The centre is in local units and is scaled with the object: 0.5 times 2 moves the box by 1,
    // from x = 2 to 3.
    a->GetComponent<BoxCollider>()->SetCenter({0.5f, 0, 0});
    Bounds b = a->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1.0f, 0.05f);
    EXPECT_NEAR(b.extents.y, 2.0f, 0.05f);
    Vector3 p = a->GetComponent<BoxCollider>()->ClosestPoint({10, 1, 0});
    // Centre 3 plus half the scaled width of 2 gives the right face at 4.
    EXPECT_NEAR(p.x, 4.0f, 0.01f);
    // A point inside the box comes back unchanged, hence the exact comparison.
    EXPECT_EQ(a->GetComponent<BoxCollider>()->ClosestPoint({3, 1, 0}), (Vector3{3, 1, 0}));
}

// A ground chain of one long segment, crossed by short rays at many points and angles, as a
// falling particle or a fast doll part crosses it: each ray finds its surface where it crosses.
TEST_F(PhysicsQueries, ShortRaysAcrossALongGroundChainFindItsSurface) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, 2, 0});
    // The points are relative to the object, so the surface lies at y = 2.
    ground->AddComponent<ChainCollider>()->SetPoints({{-80, 0}, {420, 0}});
    for (float x : {-60.0f, 3.0f, 50.5f, 300.0f})
        for (float length : {0.05f, 0.6f, 5.0f})
            for (float degrees : {-90.0f, -60.0f, -20.0f, -120.0f}) {
                SCOPED_TRACE(std::to_string(x) + " " + std::to_string(length) + " " +
                             std::to_string(degrees));
                const float r = degrees * Mathf::Deg2Rad;
                const Vector3 dir{std::cos(r), std::sin(r), 0};
                // Starts a third of the ray's length before the crossing, so the expected distance
                // is length / 3 at every angle.
                const Vector3 from = Vector3{x, 2, 0} - dir * (length / 3);
                auto hit = Physics::Raycast(from, dir, length);
                ASSERT_TRUE(hit);
                EXPECT_NEAR(hit->point.x, x, 1e-3f);
                EXPECT_NEAR(hit->point.y, 2, 1e-3f);
                EXPECT_NEAR(hit->distance, length / 3, 1e-3f);
                EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
                EXPECT_EQ(hit->collider->gameObject(), ground);
            }
    // Short of the surface, or starting inside the ground, a ray finds nothing.
    EXPECT_FALSE(Physics::Raycast({3, 2.5f, 0}, {0, -1, 0}, 0.4f));
    // Starts half a unit under the surface, within the chain's thickness, which reaches from y = 2
    // down to y = 1.
    EXPECT_FALSE(Physics::Raycast({3, 1.5f, 0}, {0, -1, 0}, 0.4f));
    // Below the chain's thickness, its underside faces down.
    auto below = Physics::Raycast({3, -2, 0}, {0, 1, 0}, 10);
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->point.y, 1, 1e-3f);
    EXPECT_NEAR(below->normal.y, -1, 1e-4f);
}

}  // namespace
}  // namespace crashlab::testing
