// Bodies: gravity, the picture-plane lock, forces, kinematic switching, compound shapes.
#include <cstring>

#include "PhysicsScene.h"

namespace crashlab::testing {
namespace {

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, FallsUnderDefaultGravityOneStepPerFixedStep) {
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    GameObject* box = Box("Box", {0, 10, 0});
    Steps(60);
    // The formula below counts steps, so it holds only if 60 frames really gave 60 fixed steps.
    EXPECT_EQ(engine.time().fixedStepCount, 60u);
    // Semi-implicit Euler: after n steps the body has fallen g·dt²·n(n+1)/2.
    const float expected = 10 - 9.81f * kStep * kStep * 60 * 61 / 2;
    // The fall is 9.81 * 1830 / 3600, about 4.987, so y ends near 5.013. The continuous formula g
    // * t * t / 2 would give 4.905, a difference far outside the tolerance.
    EXPECT_NEAR(box->transform().position().y, expected, 1e-3f);
    EXPECT_NEAR(Body(box)->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsBodies, SetGravityAppliesToExistingBodiesButNotToThoseWithoutGravity) {
    GameObject* a = Box("A", {0, 0, 0});
    GameObject* b = Box("B", {5, 0, 0});
    Body(b)->SetUseGravity(false);
    // One step under the default gravity first, so that both bodies are already being simulated
    // when gravity changes. It adds speed along y alone and leaves the x check untouched.
    Steps(1);
    Physics::SetGravity({3, 0, 0});
    Steps(10);
    // Ten steps at 3 m/s² make 3 * 10 / 60 = 0.5 m/s along x.
    EXPECT_NEAR(Body(a)->velocity().x, 3.0f * 10 * kStep, 1e-4f);
    EXPECT_EQ(Body(b)->velocity(), Vector3{});
}

// Whatever pushes a body out of the plane, it stays in it exactly.
TEST_F(PhysicsBodies, NeverLeavesThePicturePlane) {
    struct Push {
        // Used as the object's name too: the loops below find each box again through it, so two
        // pushes must not share a text.
        const char* what;
        std::function<void(Rigidbody&)> apply;
    };
    const std::vector<Push> pushes = {
        {"force along z",
         [](Rigidbody& r) {
             r.AddForce({0, 0, 500});
         }},
        {"impulse along z",
         [](Rigidbody& r) {
             r.AddForce({3, 0, 50}, ForceMode::Impulse);
         }},
        {"torque about x and y",
         [](Rigidbody& r) {
             r.AddTorque({300, -200, 1});
         }},
        {"force at an off-plane point",
         [](Rigidbody& r) {
             // The point is off the plane as well as the force, so this push also produces torque
             // about x and y.
             r.AddForceAtPosition({20, 5, 40}, r.position() + Vector3{0.5f, 0.5f, 0.5f});
         }},
        {"velocity set along z",
         [](Rigidbody& r) {
             r.SetVelocity({1, 2, 30});
         }},
        {"angular velocity about x",
         [](Rigidbody& r) {
             r.SetAngularVelocity({5, 5, 1});
         }},
    };
    Ground(0);
    for (size_t i = 0; i < pushes.size(); ++i) {
        GameObject* box = Box(pushes[i].what, {static_cast<float>(i) * 3.0f, 2, 0});
        // A tilt about z gives the quaternion a z part from the start, so the zero checks on x and
        // y are made on a real rotation and not on identity.
        box->transform().SetEulerAngles({0, 0, 20});
    }
    // The pushes are repeated before each of the 90 steps, so even a tiny leak out of the plane
    // would add up.
    for (int frame = 0; frame < 90; ++frame) {
        for (size_t i = 0; i < pushes.size(); ++i)
            pushes[i].apply(*Body(FindGameObject(pushes[i].what)));
        Steps(1);
    }
    for (auto& p : pushes) {
        SCOPED_TRACE(p.what);
        GameObject* go = FindGameObject(p.what);
        Quaternion q = go->transform().rotation();
        // Exact comparison on purpose: the plane lock has to give zero itself, and a small
        // remainder counts as a failure.
        EXPECT_EQ(go->transform().position().z, 0.0f);
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(Body(go)->velocity().z, 0.0f);
        EXPECT_EQ(Body(go)->angularVelocity().x, 0.0f);
        EXPECT_EQ(Body(go)->angularVelocity().y, 0.0f);
    }
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsTheirUnitsSay) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expectedDeltaV;  // for 10 units on a 2 kg body, one step
    };
    // For 10 units on 2 kg the gains are 0.083, 0.167, 5 and 10 m/s. Force and Acceleration are
    // spread over the step's 1/60 s, the other two are not, and mass matters for Force and Impulse
    // alone.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    std::vector<GameObject*> boxes;
    // Box i is paired with cases[i] in the loops below, so the count of 4 has to match the table.
    for (int i = 0; i < 4; ++i) boxes.push_back(Box("B" + std::to_string(i), {i * 5.0f, 0, 0}, 2));
    Steps(1);
    for (int i = 0; i < 4; ++i) Body(boxes[i])->AddForce({10, 0, 0}, cases[i].mode);
    Steps(1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Body(boxes[i])->velocity().x, cases[i].expectedDeltaV, 1e-4f) << i;
}

TEST_F(PhysicsBodies, TorqueAndRelativeForce) {
    Physics::SetGravity({0, 0, 0});
    GameObject* box = Box("Box", {0, 0, 0}, 6);  // a unit cube: Izz = m/6 = 1
    // Even a drag of 0.05 would take about 2 * 0.05 / 60 = 0.0017 off the spin in one step, more
    // than the 1e-4 allowed below.
    Body(box)->SetAngularDrag(0);
    Steps(1);
    Body(box)->AddTorque({0, 0, 2}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(Body(box)->angularVelocity().z, 2.0f, 1e-4f);

    GameObject* turned = Box("Turned", {5, 0, 0}, 1);
    turned->transform().SetEulerAngles({0, 0, 90});
    Steps(1);
    // The box is turned by 90 degrees, so its local x axis points along world y and the whole push
    // must appear there.
    Body(turned)->AddRelativeForce({1, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(Body(turned)->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Body(turned)->velocity().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodies, ExplosionForceFallsOffLinearlyToTheRadius) {
    Physics::SetGravity({0, 0, 0});
    // Unit boxes whose nearest face lies d from the explosion at the origin, radius 10.
    const float distances[] = {0.0f, 2.5f, 5.0f, 9.0f, 10.0f, 12.0f};
    std::vector<GameObject*> boxes;
    for (size_t i = 0; i < std::size(distances); ++i) {
        // A unit box reaches 0.5 to each side, so a centre at distance + 0.5 puts the near face
        // exactly at the distance. Each box has its own row, 3 apart, and the explosion is set off
        // in that same row.
        GameObject* b = Box("B" + std::to_string(i), {distances[i] + 0.5f, i * 3.0f, 0}, 1);
        boxes.push_back(b);
    }
    Steps(1);
    for (size_t i = 0; i < boxes.size(); ++i)
        Body(boxes[i])->AddExplosionForce(100, {0, i * 3.0f, 0}, 10, 0, ForceMode::Impulse);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(distances[i]);
        // With mass 1 the impulse equals the speed: 100 at distance 0, 75 at 2.5, 50 at 5, 10 at
        // 9, and nothing from the radius of 10 onwards.
        const float expected = distances[i] >= 10 ? 0 : 100 * (1 - distances[i] / 10);
        EXPECT_NEAR(Body(boxes[i])->velocity().magnitude(), expected, 0.05f * 100);
        // Direction is checked only where there is a push and the explosion lies clear of the
        // face; at distance 0 it sits on the face itself.
        if (expected > 0 && distances[i] > 0) {
            EXPECT_GT(Body(boxes[i])->velocity().x, 0);
        }
    }
}

TEST_F(PhysicsBodies, UpwardsModifierLiftsTheExplosionDirection) {
    Physics::SetGravity({0, 0, 0});
    GameObject* b = Box("B", {3.5f, 0, 0});
    Steps(1);
    // The near face is at 3.5 - 0.5 = 3, and the modifier of 3 sets the origin 3 lower, which
    // makes the sideways and upward shares equal.
    Body(b)->AddExplosionForce(10, {0, 0, 0}, 0, 3, ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once.
    Vector3 v = Body(b)->velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(v.y, v.x, 0.05f);  // seen from 3 m below, the face centre lies at 45°
}

TEST_F(PhysicsBodies, KinematicSwitchKeepsLayersGravityAndCarriesVelocity) {
    Physics::IgnoreLayerCollision(8, 9);
    Ground(0, 9);
    GameObject* box = Box("Box", {0, 0.6f, 0});
    // The layer is set after the collider and body were added and must still decide what the box
    // collides with.
    box->layer = 8;
    Rigidbody* rb = Body(box);
    rb->SetIsKinematic(true);
    Steps(20);
    EXPECT_EQ(box->transform().position().y, 0.6f) << "a kinematic body does not fall";
    rb->SetIsKinematic(false);
    // The box falls 9.81 / 3600 * 465, about 1.27, from 0.6 to roughly -0.67. Had the ground
    // stopped it, it would rest at 0.5.
    Steps(30);
    // Still on layer 8's mask: it falls through the ground of layer 9, under gravity.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 30 * kStep, 1e-3f);
    EXPECT_LT(box->transform().position().y, -0.5f);

    // And the other way round: without gravity before the switch, without it after.
    GameObject* floating = Box("Floating", {5, 3, 0});
    Body(floating)->SetUseGravity(false);
    Body(floating)->SetIsKinematic(true);
    Steps(2);
    Body(floating)->SetIsKinematic(false);
    Steps(10);
    EXPECT_EQ(Body(floating)->velocity(), Vector3{});
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), true);
    // The pair was set as (8, 9); asking in the other order must give the same answer.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), true);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 8), false);
}

TEST_F(PhysicsBodies, KinematicMovesPushDynamicBodiesAndHandOverTheirVelocity) {
    Physics::SetGravity({0, 0, 0});
    GameObject* pusher = Box("Pusher", {0, 0, 0});
    Body(pusher)->SetIsKinematic(true);
    GameObject* ball = Box("Ball", {2, 0, 0});
    Steps(1);
    for (int i = 0; i < 60; ++i) {
        // Each move is 3/60 = 0.05 m, so 60 of them cover 3 m. The target builds on the position
        // reached in the previous step, which is why a step must follow each move.
        Body(pusher)->MovePosition(Body(pusher)->position() + Vector3{3 * kStep, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-3f);
    // The pusher's front face ends at 3.5, so the ball's centre must be at about 4 or beyond; 3.9
    // leaves a little room for contact overlap.
    EXPECT_GT(ball->transform().position().x, 3.9f) << "pushed ahead";
    EXPECT_NEAR(Body(pusher)->velocity().x, 3.0f, 1e-2f);
    Body(pusher)->SetIsKinematic(false);
    Steps(1);
    EXPECT_NEAR(Body(pusher)->velocity().x, 3.0f, 0.1f) << "the kinematic speed carries over";
}

TEST_F(PhysicsBodies, KinematicMoveRotationTurnsTheBodyWithAnAngularVelocity) {
    GameObject* paddle = Box("Paddle", {0, 0, 0}, 1, {3, 0.2f, 1});
    Body(paddle)->SetIsKinematic(true);
    Steps(1);
    for (int i = 1; i <= 30; ++i) {
        // The target is an absolute angle, 2 degrees further each step, and reaches 60 after 30
        // steps.
        Body(paddle)->MoveRotation(Quaternion::Euler(0, 0, i * 2.0f));
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().eulerAngles().z, 60.0f, 0.01f);
    // Two degrees per step at 60 steps a second is 120 degrees a second, about 2.09 rad/s. The
    // speed is derived from the moves, as none was set.
    EXPECT_NEAR(Body(paddle)->angularVelocity().z, 2.0f * Mathf::Deg2Rad * 60, 0.01f);
}

TEST_F(PhysicsBodies, ASleepingBodyStaysPutUntilWokenOrPushed) {
    GameObject* box = Box("Box", {0, 5, 0});
    Steps(1);
    Body(box)->Sleep();
    EXPECT_TRUE(Body(box)->IsSleeping());
    Steps(30);
    EXPECT_NEAR(box->transform().position().y, 5.0f, 0.01f);
    Body(box)->WakeUp();
    Steps(30);
    EXPECT_FALSE(Body(box)->IsSleeping());
    // Thirty steps of free fall cover about 1.27 m, so a woken body is near 3.7 by now.
    EXPECT_LT(box->transform().position().y, 4.0f);
    Body(box)->Sleep();
    // The push alone has to wake the body; no WakeUp call and no step come before the check.
    Body(box)->AddForce({0, 100, 0}, ForceMode::Impulse);
    EXPECT_FALSE(Body(box)->IsSleeping());
}

TEST_F(PhysicsBodies, ConstraintsFreezeAxes) {
    Physics::SetGravity({0, 0, 0});
    GameObject* a = Box("A", {0, 0, 0});
    Body(a)->SetConstraints(RigidbodyConstraints::FreezePositionX |
                            RigidbodyConstraints::FreezeRotationZ);
    Steps(1);
    Body(a)->AddForceAtPosition({50, 50, 0}, {0.5f, 0.5f, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_EQ(a->transform().position().x, 0.0f);
    EXPECT_GT(a->transform().position().y, 1.0f);
    EXPECT_EQ(Body(a)->angularVelocity().z, 0.0f);
    Body(a)->SetConstraints(56);  // position z, rotation x and y: the plane lock itself
    Body(a)->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    // Setting 56 replaces the earlier flags, so x is free again: 1 m/s for 10 steps gives about
    // 0.17 m.
    EXPECT_GT(a->transform().position().x, 0.1f);
}

TEST_F(PhysicsBodies, AngularVelocityIsClampedToTheBodysMaximum) {
    Physics::SetGravity({0, 0, 0});
    GameObject* a = Box("A", {0, 0, 0});
    GameObject* b = Box("B", {3, 0, 0});
    Body(b)->SetMaxAngularVelocity(20);
    Steps(1);
    Body(a)->AddTorque({0, 0, 1000}, ForceMode::VelocityChange);
    Body(b)->AddTorque({0, 0, 1000}, ForceMode::VelocityChange);
    Steps(2);
    // No maximum was set on this body, so it is held to the default of 7 rad/s although 1000 was
    // asked for; the other follows its own limit of 20.
    EXPECT_NEAR(Body(a)->angularVelocity().z, 7.0f, 0.01f);
    EXPECT_NEAR(Body(b)->angularVelocity().z, 20.0f, 0.05f);
}

TEST_F(PhysicsBodies, ChildCollidersFormOneBodyWithItsCentreOfMass) {
    Physics::SetGravity({0, 0, 0});
    GameObject* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>()->SetMass(2);
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 1});
    // The cabin has no Rigidbody of its own, so its collider joins the body of its parent.
    GameObject* cabin = GameObject::Create("Cabin", &car->transform());
    cabin->transform().SetLocalPosition({1.5f, 0, 0});
    auto* cabinBox = cabin->AddComponent<BoxCollider>();
    Steps(1);
    EXPECT_EQ(cabinBox->attachedRigidbody(), Body(car));
    // Volumes 2 and 1: the centre lies a third of the way from the car's centre to the cabin's.
    EXPECT_NEAR(Body(car)->centerOfMass().x, 0.5f, 1e-5f);
    // A push through the centre of mass moves the whole without turning it.
    Body(car)->AddForceAtPosition({4, 0, 0}, Body(car)->worldCenterOfMass(), ForceMode::Impulse);
    Steps(30);
    EXPECT_NEAR(Body(car)->angularVelocity().z, 0.0f, 1e-5f);
    // An impulse of 4 on 2 kg gives 2 m/s, so 30 steps carry the car and cabin 1 m, the cabin from
    // 1.5 to 2.5.
    EXPECT_NEAR(cabin->transform().position().x, 1.5f + 2 * 30 * kStep, 1e-3f);
    // Moving the centre of mass keeps the body where it is.
    Vector3 before = car->transform().position();
    Body(car)->SetCenterOfMass({-1, 0, 0});
    Steps(1);
    // The body still moves at 2 m/s, so one step adds 2/60. A jump of about 1.5 m here would mean
    // that the shift of the centre had moved the object.
    EXPECT_NEAR(car->transform().position().x, before.x + 2 * kStep, 1e-3f);
    EXPECT_NEAR(Body(car)->worldCenterOfMass().x, car->transform().position().x - 1, 1e-3f);
}

TEST_F(PhysicsBodies, ATransformMovedByCodeTeleportsItsBody) {
    GameObject* box = Box("Box", {0, 5, 0});
    Steps(10);
    box->transform().SetPosition({10, 20, 0});
    Steps(1);
    EXPECT_NEAR(box->transform().position().x, 10.0f, 1e-4f);
    EXPECT_GT(box->transform().position().y, 19.5f);
    Body(box)->SetPosition({-3, 1, 0});
    // No step is run: a position set through the body must show in the transform at once.
    EXPECT_EQ(box->transform().position(), (Vector3{-3, 1, 0}));
    EXPECT_EQ(Body(box)->position(), (Vector3{-3, 1, 0}));
}

TEST_F(PhysicsBodies, TeleportingABodyTakesItsChildCollidersAlong) {
    Physics::SetGravity({0, 0, 0});
    GameObject* body = Box("Body", {0, 0, 0});
    GameObject* arm = GameObject::Create("Arm", &body->transform());
    arm->transform().SetLocalPosition({2, 0, 0});
    auto* armBox = arm->AddComponent<BoxCollider>();
    Steps(2);
    body->transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(armBox->bounds().center.x, 12.0f, 1e-3f);
    EXPECT_NEAR(arm->transform().position().x, 12.0f, 1e-3f);
    // At x = 11.5 the ray passes clear of the parent box, which ends at 10.5, so a hit has to be
    // the arm in its new place.
    auto hit = Physics::Raycast({11.5f, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, armBox);
}

TEST_F(PhysicsBodies, DeactivatedOrDestroyedBodiesLeaveTheSimulation) {
    Ground(0);
    GameObject* box = Box("Box", {0, 3, 0});
    GameObject* other = Box("Other", {0, 6, 0});
    Steps(10);
    const float y = box->transform().position().y;
    box->SetActive(false);
    // Time for the other box to fall about 6.8 m in all, more than the 5.5 m down to the ground.
    // Stopped by the inactive box, it would hang near 3.85.
    Steps(60);
    EXPECT_EQ(box->transform().position().y, y);
    EXPECT_LT(other->transform().position().y, 1.6f) << "falls onto the ground, not the box";
    box->SetActive(true);
    // The other box now lies on the ground right below, so it has to go for the reactivated box to
    // come to rest at 0.5.
    Destroy(other);
    Steps(60);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsBodies, CollidersComeAndGoWhileTheirBodyIsAway) {
    Ground(0);
    GameObject* body = Box("Body", {0, 3, 0});
    GameObject* child = GameObject::Create("Child", &body->transform());
    child->transform().SetLocalPosition({0, -1, 0});
    child->AddComponent<SphereCollider>();
    Steps(5);
    body->SetActive(false);
    Steps(1);
    Destroy(child);  // its shapes go while the body is out of the world
    body->GetComponent<BoxCollider>()->SetSize({2, 0.5f, 1});
    Steps(1);
    body->SetActive(true);
    Steps(120);
    // Half the new height of 0.5 is 0.25. The old size would rest at 0.5, and a sphere left
    // behind, centred 1 below, would hold the body higher still.
    EXPECT_NEAR(body->transform().position().y, 0.25f, 0.02f);
    // Turning the box into a trigger drops the body through the ground.
    body->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(30);
    EXPECT_LT(body->transform().position().y, 0.0f);
}

// The same scene from fresh engines gives bit-identical poses.
std::vector<float> RunPile() {
    // Declared before the engine, which holds a pointer to it and is therefore destroyed first.
    // Both are local, so each call starts from nothing.
    TestClock clock;
    Engine engine(&clock);
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<ChainCollider>()->SetPoints({{-20, 2}, {-5, 0}, {5, 0}, {20, 3}});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("B" + std::to_string(i));
        go->transform().SetPosition({(i % 4) * 0.7f - 1, 1 + i * 1.1f, 0});
        go->transform().SetEulerAngles({0, 0, i * 17.0f});
        if (i % 3 == 0)
            go->AddComponent<SphereCollider>()->SetRadius(0.4f);
        else if (i % 3 == 1)
            go->AddComponent<CapsuleCollider>()->SetHeight(1.2f);
        else
            go->AddComponent<PolygonCollider>()->SetPoints(
                {{-0.5f, -0.3f}, {0.5f, -0.3f}, {0, 0.5f}});
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    // Links bodies 0 to 3 into a chain, each hinged to the one before, so joints take part in the
    // comparison along with contacts.
    for (int i = 1; i < 4; ++i) {
        auto* h = bodies[i]->gameObject()->AddComponent<HingeJoint>();
        h->SetConnectedBody(bodies[i - 1]);
        h->SetAnchor({0, -0.5f, 0});
        h->SetUseSpring(true);
        h->SetSpring({20, 1, 10});
    }
    std::vector<float> poses;
    for (int f = 0; f < 240; ++f) {
        // The clock moves on before the tick, so each tick sees exactly one more sixtieth of a
        // second, independent of real time.
        clock.Advance(1.0 / 60);
        engine.Tick();
        if (f == 100) bodies[5]->AddExplosionForce(300, {0, 0, 0}, 8);
    }
    for (Rigidbody* r : bodies) {
        Vector3 p = r->position();
        Quaternion q = r->rotation();
        // Five floats a body, 60 in all. The x and y of the rotation are left out because the
        // plane lock keeps them at zero. Index 1 is the height of body 0, which started at 1.
        poses.insert(poses.end(), {p.x, p.y, p.z, q.z, q.w});
    }
    return poses;
}

// A plain TEST without the fixture, since RunPile sets up its own engine; the first one is gone
// before the second is made.
TEST(PhysicsDeterminism, SameSceneTwiceGivesBitIdenticalPoses) {
    auto a = RunPile();
    auto b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // Compares the raw bytes, so a difference in the last bit fails, and so does 0 against -0,
    // which a float comparison would accept.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // It did something: the pile moved and settled somewhere else.
    EXPECT_NE(a[1], 1.0f);
}

// A collider listed before its body, with the body's centre of mass set by hand: releasing the
// object must not read the object's pose after it is gone.
TEST_F(PhysicsBodies, ABodyWithItsColliderFirstAndAnExplicitCentreIsReleasedCleanly) {
    GameObject* go = GameObject::Create("Crate");
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    body->SetCenterOfMass({0.25f, 0, 0});
    // Frames run first so that the body and its shape have been simulated before the release.
    Frames(3);
    Destroy(go);
    // Gives the release frames to run in, before the lookup confirms that the object is gone.
    Frames(2);
    EXPECT_EQ(FindGameObject("Crate"), nullptr);
}

}  // namespace
}  // namespace crashlab::testing
