// Contact and trigger callbacks: counts, what they carry, who hears them, filtering.
#include <cmath>

#include "PhysicsScene.h"

namespace crashlab::testing {
namespace {

using PhysicsContacts = PhysicsTest;

// Boxes here have unit size by default, so one made at y=1 starts with its bottom 0.5 above a
// ground at 0. Both logs are attached before the first step so that neither side can miss the
// landing.
TEST_F(PhysicsContacts, EnterOnceStayWhileTouchingExitOnceBothSides) {
    GameObject* ground = Ground(0);
    GameObject* box = Box("Box", {0, 1, 0});
    ContactLog* boxLog = Log(box);
    ContactLog* groundLog = Log(ground);
    Steps(120);
    EXPECT_EQ(boxLog->collisionEnter, 1);
    EXPECT_EQ(groundLog->collisionEnter, 1);
    EXPECT_GT(boxLog->collisionStay, 60);
    // The two sides hear of a contact in pairs, so their stay counts must match exactly, whatever
    // the landing step was.
    EXPECT_EQ(boxLog->collisionStay, groundLog->collisionStay);
    EXPECT_EQ(boxLog->collisionExit, 0);
    // Teleporting the body breaks the contact without any bounce, which makes the exit the last
    // event in the log. The counter saved below must then stay frozen while the box is still
    // falling from y=5.
    Body(box)->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(boxLog->collisionExit, 1);
    EXPECT_EQ(groundLog->collisionExit, 1);
    EXPECT_EQ(boxLog->order.back(), "Exit:Ground");
    const int stays = boxLog->collisionStay;
    Steps(5);
    EXPECT_EQ(boxLog->collisionStay, stays);
}

TEST_F(PhysicsContacts, CollisionCarriesTheOtherPartyPointsAndNormals) {
    GameObject* ground = Ground(0);
    GameObject* box = Box("Box", {0.25f, 0.7f, 0});
    ContactLog* boxLog = Log(box);
    ContactLog* groundLog = Log(ground);
    Steps(30);
    const Collision& c = boxLog->lastEnter;
    EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
    // The ground has a collider but no body, so the box's record has a null rigidbody while
    // collider and gameObject are still filled in. The ground's own record, checked further down,
    // does name the box's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, ground);
    ASSERT_GT(c.contactCount(), 0);
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the box";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        // The unit box is centred at x=0.25 and so covers -0.25 to 0.75. The bounds add 0.05 on
        // each side, and contact points must lie under the box, not anywhere on the wider ground.
        EXPECT_GE(p.point.x, -0.3f);
        EXPECT_LE(p.point.x, 0.8f);
        EXPECT_EQ(p.thisCollider, box->GetComponent<BoxCollider>());
        EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
    }
    const Collision& g = groundLog->lastEnter;
    EXPECT_EQ(g.rigidbody, Body(box));
    EXPECT_EQ(g.gameObject, box);
    ASSERT_GT(g.contactCount(), 0);
    // Each side gets the normal pointing towards itself, so the ground sees the box's +1 as -1.
    // The relative velocity is mirrored in the same way, and the next check compares it exactly,
    // without a tolerance.
    EXPECT_NEAR(g.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(g.relativeVelocity.y, -c.relativeVelocity.y);
}

TEST_F(PhysicsContacts, RelativeVelocityAtImpactIsTheSpeedOfTheFall) {
    const float heights[] = {1, 3, 8};
    Ground(0);
    std::vector<GameObject*> boxes;
    // Adding 0.5 for the half height makes heights[i] the true gap under each box. The spacing of
    // 4 keeps the unit boxes from touching each other.
    for (size_t i = 0; i < std::size(heights); ++i)
        boxes.push_back(Box("B" + std::to_string(i), {i * 4.0f, heights[i] + 0.5f, 0}));
    for (GameObject* b : boxes) Log(b);
    Steps(120);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Asking for a log again returns the one attached before the steps, with its counts, so no
        // separate list of logs is needed.
        const Collision& c = Log(boxes[i])->lastEnter;
        ASSERT_EQ(Log(boxes[i])->collisionEnter, 1);
        // A fall of h metres ends at sqrt(2gh): about 4.43 m/s for 1 m, 7.67 for 3 m and 12.53 for
        // 8 m. The sign is positive although the box moves down, because the velocity is that of
        // the other party relative to this one.
        const float expected = std::sqrt(2 * 9.81f * heights[i]);
        // Measured before the solve of the impact step: within one step's gain of gravity.
        EXPECT_NEAR(c.relativeVelocity.y, expected, 9.81f * kStep * 1.5f) << heights[i];
        EXPECT_NEAR(c.relativeVelocity.x, 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsContacts, ChildCollidersReportToTheirObjectAndTheBodysObject) {
    Ground(0);
    GameObject* body = GameObject::Create("Body");
    body->transform().SetPosition({0, 2, 0});
    body->AddComponent<Rigidbody>();
    // The only collider sits on the child, while the Rigidbody is on the parent. One touch with
    // the ground must therefore give one enter to each object, and thisCollider must still name
    // the child's sphere.
    GameObject* foot = GameObject::Create("Foot", &body->transform());
    foot->AddComponent<SphereCollider>()->SetRadius(0.3f);
    ContactLog* bodyLog = Log(body);
    ContactLog* footLog = Log(foot);
    Steps(90);
    EXPECT_EQ(bodyLog->collisionEnter, 1);
    EXPECT_EQ(footLog->collisionEnter, 1);
    ASSERT_GT(footLog->lastEnter.contactCount(), 0);
    EXPECT_EQ(footLog->lastEnter.GetContact(0).thisCollider, foot->GetComponent<SphereCollider>());
}

TEST_F(PhysicsContacts, TriggersSeeBodiesPassingThrough) {
    GameObject* zone = GameObject::Create("Zone");
    zone->transform().SetPosition({0, 2, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // The zone covers y from 1.5 to 2.5. The faller is 0.5 high and starts at y=5, so it enters
    // after falling 2.25 and is clear after 3.75. There is no ground, and it can end below zero
    // only if the zone does not hold it.
    box->SetSize({4, 1, 1});
    ContactLog* zoneLog = Log(zone);
    GameObject* faller = Box("Faller", {0, 5, 0}, 1, {0.5f, 0.5f, 0.5f});
    ContactLog* fallerLog = Log(faller);
    Steps(90);
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 1);
    EXPECT_GT(zoneLog->triggerStay, 0);
    EXPECT_EQ(fallerLog->triggerEnter, 1);
    EXPECT_EQ(fallerLog->triggerExit, 1);
    EXPECT_EQ(zoneLog->order.front(), "TriggerEnter:Faller");
    EXPECT_EQ(zoneLog->collisionEnter, 0) << "a trigger has no solid contact";
    EXPECT_LT(faller->transform().position().y, 0.0f) << "and does not stop the body";
}

TEST_F(PhysicsContacts, TriggersMeetTriggersAndKinematicBodiesButStaticPairsStayQuiet) {
    auto trigger = [&](const std::string& name, Vector3 at, bool kinematic) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // Without a Rigidbody the trigger is static. That is the one difference between the quiet
        // pair and the pairs that must report.
        if (kinematic) go->AddComponent<Rigidbody>()->SetIsKinematic(true);
        return go;
    };
    GameObject* still = trigger("Still", {0, 0, 0}, true);
    GameObject* mover = trigger("Mover", {5, 0, 0}, true);
    GameObject* staticA = trigger("StaticA", {20, 0, 0}, false);
    // StaticB overlaps StaticA from the start, with centres 0.5 apart, so StaticA's count of zero
    // comes from both being static and not from a lack of contact.
    trigger("StaticB", {20.5f, 0, 0}, false);
    GameObject* solidKinematic = Box("Piston", {-5, 0, 0});
    Body(solidKinematic)->SetIsKinematic(true);
    for (GameObject* go : {still, mover, staticA, solidKinematic}) Log(go);
    Steps(2);
    mover->transform().SetPosition({0.5f, 0, 0});
    // The piston now covers x from -1.1 to -0.1 and the mover 0 to 1. Both overlap the trigger at
    // the origin but not each other, which is why it counts two enters and they count one each.
    solidKinematic->transform().SetPosition({-0.6f, 0, 0});
    Steps(3);
    EXPECT_EQ(Log(still)->triggerEnter, 2);  // the other trigger and the kinematic solid
    EXPECT_EQ(Log(mover)->triggerEnter, 1);
    EXPECT_EQ(Log(solidKinematic)->triggerEnter, 1);
    EXPECT_EQ(Log(staticA)->triggerEnter, 0);
    mover->transform().SetPosition({5, 0, 0});
    Steps(2);
    // Only the mover has left. The piston still overlaps, so a second exit here would mean that
    // one pair's end had closed the other pair too.
    EXPECT_EQ(Log(still)->triggerExit, 1);
    EXPECT_EQ(Log(mover)->triggerExit, 1);
}

TEST_F(PhysicsContacts, DisablingATriggerEndsTheOverlapWithAnExit) {
    GameObject* zone = GameObject::Create("Zone");
    auto* trig = zone->AddComponent<SphereCollider>();
    trig->SetIsTrigger(true);
    trig->SetRadius(2);
    GameObject* box = Box("Box", {0, 0, 0});
    // Without gravity the box stays at the centre of the sphere, so the enters and exits below can
    // come only from switching the trigger off and on.
    Body(box)->SetUseGravity(false);
    Log(box);
    Steps(3);
    EXPECT_EQ(Log(box)->triggerEnter, 1);
    trig->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(Log(box)->triggerExit, 1);
    trig->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Log(box)->triggerEnter, 2);
}

TEST_F(PhysicsContacts, ObjectDestroyedInAnEnterCallbackHearsNothingMore) {
    Ground(0);
    GameObject* a = Box("A", {0, 1, 0});
    GameObject* b = Box("B", {3, 1, 0});
    GameObject* c = Box("C", {6, 1, 0});
    // The raw pointers to B and C must not be used once the objects are destroyed. A Ref tests
    // false from then on, which lets the callback and the final checks ask whether they still
    // exist.
    Ref<GameObject> bRef(b), cRef(c);
    ContactLog* aLog = Log(a);
    ContactLog* bLog = Log(b);
    ContactLog* cLog = Log(c);
    // All three land in the same step; the first to hear destroys the other two.
    int calls = 0;
    // The three logs share one counter because the lambda captures by reference. A is never
    // destroyed, so a count of 1 also requires that A hears first: if B or C came first, A's own
    // call would make it 2.
    auto killer = [&](const Collision&) {
        if (calls++ == 0) {
            Destroy(bRef.get() ? bRef.get() : nullptr);
            Destroy(cRef.get() ? cRef.get() : nullptr);
        }
    };
    aLog->onEnter = killer;
    bLog->onEnter = killer;
    cLog->onEnter = killer;
    Steps(60);
    EXPECT_EQ(calls, 1) << "destroyed objects get no callback after the first one";
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(cRef);
    EXPECT_EQ(aLog->collisionExit, 0);
}

TEST_F(PhysicsContacts, LayerMatrixDecidesWhatCollides) {
    Physics::IgnoreLayerCollision(10, 11);
    struct Case {
        int ground, box;
        bool rests;
    };
    // The first two cases swap the layers to show that the ignored pair works in either order. The
    // other two show that layer 10 still meets itself and that layer 11 still meets layer 0.
    const Case cases[] = {{10, 11, false}, {11, 10, false}, {10, 10, true}, {0, 11, true}};
    std::vector<GameObject*> boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject* g = GameObject::Create("G");
        g->layer = cases[i].ground;
        g->transform().SetPosition({i * 5.0f, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({2, 1, 1});
        GameObject* b = Box("B", {i * 5.0f, 1, 0});
        // The box already has its collider when its layer changes, so a layer set late but before
        // the first step has to count.
        b->layer = cases[i].box;
        boxes.push_back(b);
    }
    Steps(60);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->transform().position().y > 0.4f, cases[i].rests) << i;
    // Changing the matrix at run time lets the falling boxes meet the next layer-10 slab.
    Physics::IgnoreLayerCollision(10, 11, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 11));
}

TEST_F(PhysicsContacts, IgnoreCollisionBetweenTwoColliders) {
    GameObject* ground = Ground(0);
    GameObject* a = Box("A", {0, 1, 0});
    GameObject* b = Box("B", {3, 1, 0});
    auto* groundBox = ground->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(a->GetComponent<BoxCollider>(), groundBox);
    // The pair is read back in the opposite order to the one it was set in, since ignoring must
    // not depend on which collider comes first. B, which was not named, acts as the control and
    // must rest at 0.5.
    EXPECT_TRUE(Physics::GetIgnoreCollision(groundBox, a->GetComponent<BoxCollider>()));
    Steps(60);
    EXPECT_LT(a->transform().position().y, -1.0f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(Log(a)->collisionEnter, 0);
    // Ignoring a pair already in contact lets it go at once.
    Physics::IgnoreCollision(b->GetComponent<BoxCollider>(), groundBox);
    Steps(30);
    EXPECT_LT(b->transform().position().y, 0.0f);
}

TEST_F(PhysicsContacts, IgnoreCollisionWorksChildByChild) {
    Ground(0);
    GameObject* body = GameObject::Create("Body");
    body->transform().SetPosition({0, 2, 0});
    body->AddComponent<Rigidbody>();
    GameObject* left = GameObject::Create("Left", &body->transform());
    left->transform().SetLocalPosition({-1, 0, 0});
    auto* leftBox = left->AddComponent<BoxCollider>();
    GameObject* right = GameObject::Create("Right", &body->transform());
    right->transform().SetLocalPosition({1, 0, 0});
    right->AddComponent<BoxCollider>();
    // Both boxes belong to one body, but only the left one is ignored. The right box covers x from
    // 0.5 to 1.5, so it supports the body off to one side of its origin at x=0.
    Physics::IgnoreCollision(leftBox, FindGameObject("Ground")->GetComponent<BoxCollider>());
    Steps(120);
    // Only the right half is held up, so the body tips to the left.
    EXPECT_LT(left->transform().position().y, right->transform().position().y - 0.3f);
}

// Each shape comes to rest with its outline on the ground (margins do not lift it).
TEST_F(PhysicsContacts, ShapesRestOnTheirOutline) {
    Ground(0);
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        // This is the height of the object's origin when its lowest point touches y=0: half the
        // height for a box, the radius for a sphere.
        float restingY;
    };
    const std::vector<Case> cases = {
        {"box",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({1, 0.4f, 1});
         },
         0.2f},
        {"sphere", [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0.3f); }, 0.3f},
        {"capsule lying",
         [](GameObject* g) {
             auto* c = g->AddComponent<CapsuleCollider>();
             // Direction 0 lays the capsule along x, so it rests on its side and its height does
             // not affect the result.
             c->SetDirection(0);
             c->SetRadius(0.25f);
         },
         0.25f},
        {"triangle",
         [](GameObject* g) {
             // The base lies 0.5 below the origin, so the triangle rests at 0.5 even though its
             // tip is 0.7 above the origin.
             g->AddComponent<PolygonCollider>()->SetPoints({{-1, -0.5f}, {1, -0.5f}, {0, 0.7f}});
         },
         0.5f},
        {"thin plank",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({2, 0.05f, 1});
         },
         0.025f},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The case name is also the object's name, and the final loop finds each object by it, so
        // names must be unique within the table.
        GameObject* go = GameObject::Create(cases[i].name);
        go->transform().SetPosition({i * 4.0f, 2, 0});
        cases[i].add(go);
        go->AddComponent<Rigidbody>();
    }
    Steps(120);
    for (auto& c : cases)
        EXPECT_NEAR(FindGameObject(c.name)->transform().position().y, c.restingY, 0.02f) << c.name;
}

TEST_F(PhysicsContacts, ChainGroundHoldsBodiesOnItsSolidSide) {
    GameObject* hill = GameObject::Create("Hill");
    // The chain is flat up to x=0 and then rises 5 over 10. At x=5 the surface is at 2.5, so the
    // ball of radius 0.5 starts above it at y=4.
    hill->AddComponent<ChainCollider>()->SetPoints({{-10, 0}, {0, 0}, {10, 5}});
    GameObject* flat = Box("Flat", {-5, 1, 0});
    GameObject* slope = GameObject::Create("Ball");
    slope->transform().SetPosition({5, 4, 0});
    slope->AddComponent<SphereCollider>()->SetRadius(0.5f);
    slope->AddComponent<Rigidbody>();
    Log(flat);
    Steps(30);
    EXPECT_NEAR(flat->transform().position().y, 0.5f, 0.05f);
    // Resting at x=5, the ball's centre would be near 3.06. The bound of 2.5 leaves room for it to
    // have rolled a little way down already, but not to have fallen through.
    EXPECT_GT(slope->transform().position().y, 2.5f) << "held by the slope";
    EXPECT_EQ(Log(flat)->collisionEnter, 1);
    Steps(120);
    EXPECT_LT(slope->transform().position().x, 4.5f) << "rolls down it";
}

}  // namespace
}  // namespace crashlab::testing
