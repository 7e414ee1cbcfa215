// Joints: the angle convention, springs, motors, limits, breaking and removal.
#include "PhysicsScene.h"
#include "platform/core/Log.h"

namespace crashlab::testing {
namespace {

class PhysicsJoints : public PhysicsTest {
  protected:
    void SetUp() override { Physics::SetGravity({0, 0, 0}); }

    // A unit box at `at`, hinged to the world about its own centre.
    HingeJoint* Wheel(Vector3 at, const std::string& name = "Wheel") {
        GameObject* go = Box(name, at);
        Body(go)->SetAngularDrag(0);
        Body(go)->SetMaxAngularVelocity(100);
        return go->AddComponent<HingeJoint>();
    }
};

TEST_F(PhysicsJoints, AngleIsCounterClockwiseOfTheBodyRelativeToItsConnectedBody) {
    HingeJoint* toWorld = Wheel({0, 0, 0});
    Steps(1);
    Body(toWorld->gameObject())->SetAngularVelocity({0, 0, 1});  // counter-clockwise
    Steps(30);
    EXPECT_NEAR(toWorld->angle(), 30 * kStep * Mathf::Rad2Deg, 0.1f);
    EXPECT_NEAR(toWorld->velocity(), Mathf::Rad2Deg, 0.01f);

    // Relative to a connected body that turns faster the same way, the angle goes negative.
    GameObject* base = Box("Base", {5, 0, 0});
    Body(base)->SetAngularDrag(0);
    GameObject* arm = Box("Arm", {6, 0, 0});
    Body(arm)->SetAngularDrag(0);
    auto* hinge = arm->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(Body(base));
    hinge->SetAnchor({-0.5f, 0, 0});
    Steps(1);
    EXPECT_NEAR(hinge->angle(), 0.0f, 1e-3f) << "zero at the pose it was made in";
    EXPECT_EQ(hinge->connectedBody(), Body(base));
    EXPECT_NEAR(hinge->connectedAnchor().x, 0.5f, 1e-4f);
    // Hold the arm still and turn the base clockwise: the arm is counter-clockwise of it.
    Body(arm)->SetIsKinematic(true);
    Body(base)->SetAngularVelocity({0, 0, -2});
    Steps(10);
    EXPECT_GT(hinge->angle(), 5.0f);
}

TEST_F(PhysicsJoints, SpringTurnsTheBodyToItsTargetAngle) {
    const float targets[] = {30, -45, 90};
    std::vector<HingeJoint*> hinges;
    for (size_t i = 0; i < std::size(targets); ++i) {
        HingeJoint* h = Wheel({i * 3.0f, 0, 0}, "W" + std::to_string(i));
        h->SetUseSpring(true);
        h->SetSpring({50, 5, targets[i]});
        hinges.push_back(h);
    }
    Steps(300);
    for (size_t i = 0; i < hinges.size(); ++i) {
        EXPECT_NEAR(hinges[i]->angle(), targets[i], 1.0f) << targets[i];
        EXPECT_NEAR(hinges[i]->velocity(), 0.0f, 1.0f);
    }
}

// A unit box about its centre has 1/6 kg·m²: Bullet caps a spring on it near 37 N·m per radian.
TEST_F(PhysicsJoints, AnImplicitSpringSwingsAsStiffAsItIsAndSettles) {
    HingeJoint* capped = Wheel({0, 0, 0}, "Capped");
    HingeJoint* stiff = Wheel({3, 0, 0}, "Stiff");
    for (HingeJoint* h : {capped, stiff}) {
        h->SetUseSpring(true);
        h->SetSpring({3000, 0, 70});
    }
    stiff->SetImplicitSpring(true);
    EXPECT_TRUE(stiff->implicitSpring());
    EXPECT_FALSE(capped->implicitSpring());
    Steps(2);
    EXPECT_GT(stiff->angle(), 65.0f);
    EXPECT_LT(capped->angle(), 20.0f);
    Steps(120);
    EXPECT_NEAR(stiff->angle(), 70.0f, 0.5f);
    EXPECT_NEAR(stiff->velocity(), 0.0f, 1.0f);
}

TEST_F(PhysicsJoints, AnImplicitSpringBelowBulletsCapIsBulletsOwn) {
    struct Case {
        float spring, damper, target;
    };
    const Case cases[] = {{20, 0, 40}, {30, 2, -65}, {8, 1, 110}};
    std::vector<std::pair<HingeJoint*, HingeJoint*>> pairs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        HingeJoint* plain = Wheel({i * 6.0f, 0, 0}, "Plain" + std::to_string(i));
        HingeJoint* implicit = Wheel({i * 6.0f + 3, 0, 0}, "Implicit" + std::to_string(i));
        for (HingeJoint* h : {plain, implicit}) {
            h->SetUseSpring(true);
            h->SetSpring({c.spring, c.damper, c.target});
        }
        implicit->SetImplicitSpring(true);
        pairs.emplace_back(plain, implicit);
    }
    Steps(40);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float plain = pairs[i].first->angle();
        EXPECT_FLOAT_EQ(pairs[i].second->angle(), plain) << cases[i].target;
        EXPECT_GT(std::abs(plain), 3.0f) << cases[i].target;
    }
}

TEST_F(PhysicsJoints, MotorsDriveToTheirTargetAndFreeSpinNeverBrakes) {
    struct Case {
        const char* what;
        bool freeSpin;
        float startDegPerSec;
        float expectedDegPerSec;
    };
    const Case cases[] = {
        {"motor from rest", false, 0, 180},
        {"motor brakes a faster body", false, 720, 180},
        {"free spin from rest", true, 0, 180},
        {"free spin leaves a faster body alone", true, 720, 720},
        {"free spin speeds up a slower one", true, 90, 180},
        {"free spin backwards", true, 0, -180},
    };
    std::vector<HingeJoint*> hinges;
    for (size_t i = 0; i < std::size(cases); ++i) {
        HingeJoint* h = Wheel({i * 3.0f, 0, 0}, cases[i].what);
        h->SetUseMotor(true);
        const float target = cases[i].expectedDegPerSec < 0 ? -180.0f : 180.0f;
        h->SetMotor({target, 50, cases[i].freeSpin});
        hinges.push_back(h);
    }
    Steps(1);
    for (size_t i = 0; i < hinges.size(); ++i)
        Body(hinges[i]->gameObject())
            ->SetAngularVelocity({0, 0, cases[i].startDegPerSec * Mathf::Deg2Rad});
    for (int s = 0; s < 120; ++s) {
        Steps(1);
        for (size_t i = 0; i < hinges.size(); ++i)
            if (cases[i].freeSpin && cases[i].startDegPerSec > 180) {
                ASSERT_GE(hinges[i]->velocity(), cases[i].startDegPerSec - 0.01f) << "braked";
            }
    }
    for (size_t i = 0; i < hinges.size(); ++i)
        EXPECT_NEAR(hinges[i]->velocity(), cases[i].expectedDegPerSec, 1.0f) << cases[i].what;
}

TEST_F(PhysicsJoints, LimitsHoldTheAngle) {
    HingeJoint* h = Wheel({0, 0, 0});
    h->SetUseLimits(true);
    h->SetLimits({-20, 40});
    Steps(1);
    Body(h->gameObject())->SetAngularVelocity({0, 0, 3});
    float highest = 0;
    for (int s = 0; s < 60; ++s) {
        Steps(1);
        highest = std::max(highest, h->angle());
    }
    EXPECT_NEAR(highest, 40, 1.5f);
    Body(h->gameObject())->SetAngularVelocity({0, 0, -3});
    Steps(60);
    EXPECT_NEAR(h->angle(), -20, 1.5f);
}

// A body held by a fixed joint to the world at its centre, pulled sideways with a steady force.
struct BreakCase {
    float pull;  // as a fraction of the break force
    bool breaks;
};

class PhysicsJointBreak : public PhysicsJoints, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PhysicsJointBreak, BreaksAboveItsBreakForceAndReportsTheForce) {
    const float breakForce = 400;
    GameObject* box = Box("Held", {0, 0, 0}, 2);
    auto* joint = box->AddComponent<FixedJoint>();
    joint->SetBreakForce(breakForce);
    ContactLog* log = Log(box);
    Ref<FixedJoint> ref(joint);
    const float pull = GetParam().pull * breakForce;
    for (int s = 0; s < 30 && ref; ++s) {
        Body(box)->AddForce({pull, 0, 0});
        Steps(1);
    }
    if (GetParam().breaks) {
        EXPECT_FALSE(ref) << "the engine removed the joint";
        EXPECT_EQ(box->GetComponent<FixedJoint>(), nullptr);
        EXPECT_EQ(log->jointBreaks, 1);
        EXPECT_NEAR(log->breakForce, pull, pull * 0.05f);
        for (int s = 0; s < 10; ++s) {
            Body(box)->AddForce({pull, 0, 0});
            Steps(1);
        }
        EXPECT_GT(box->transform().position().x, 0.05f) << "free to move";
    } else {
        EXPECT_TRUE(ref);
        EXPECT_EQ(log->jointBreaks, 0);
        EXPECT_NEAR(joint->currentForce().magnitude(), pull, pull * 0.05f);
        EXPECT_NEAR(box->transform().position().x, 0.0f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsJointBreak,
                         ::testing::Values(BreakCase{0.8f, false}, BreakCase{0.97f, false},
                                           BreakCase{1.05f, true}, BreakCase{2.0f, true}));

TEST_F(PhysicsJoints, BreakTorqueBreaksOnTwistNotOnPull) {
    struct Case {
        float torque, pull;
        bool breaks;
    };
    const Case cases[] = {{30, 0, false}, {60, 0, true}, {0, 500, false}};
    std::vector<Ref<FixedJoint>> joints;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GameObject* box = Box("T" + std::to_string(i), {i * 4.0f, 0, 0});
        auto* j = box->AddComponent<FixedJoint>();
        j->SetBreakTorque(50);
        joints.emplace_back(j);
    }
    for (int s = 0; s < 20; ++s) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Rigidbody* rb = Body(FindGameObject("T" + std::to_string(i)));
            rb->AddTorque({0, 0, cases[i].torque});
            rb->AddForce({cases[i].pull, 0, 0});
        }
        Steps(1);
    }
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(!joints[i], cases[i].breaks) << i;
}

TEST_F(PhysicsJoints, TorqueIsMeasuredAboutTheAnchor) {
    Physics::SetGravity({0, -10, 0});
    // A 1 kg beam held at its left end: the joint holds 10 N up and 10 N·m about the anchor.
    GameObject* beam = Box("Beam", {1, 0, 0}, 1, {2, 0.2f, 0.2f});
    auto* j = beam->AddComponent<FixedJoint>();
    j->SetAnchor({-1, 0, 0});
    Steps(30);
    EXPECT_NEAR(j->currentForce().y, 10.0f, 0.2f);
    EXPECT_NEAR(std::abs(j->currentTorque()), 10.0f, 0.2f);
}

TEST_F(PhysicsJoints, FixedJointAddedAtRunTimeHoldsTwoBodiesTogether) {
    Physics::SetGravity({0, -9.81f, 0});
    Ground(0);
    GameObject* a = Box("A", {0, 3, 0});
    GameObject* b = Box("B", {1.2f, 3.5f, 0});
    Steps(5);
    auto* j = b->AddComponent<FixedJoint>();
    j->SetConnectedBody(Body(a));
    Steps(120);
    // The pair may tip over as one piece; in A's frame B stays where it was joined.
    Vector3 now = a->transform().InverseTransformPoint(b->transform().position());
    EXPECT_NEAR(now.x, 1.2f, 0.02f);
    EXPECT_NEAR(now.y, 0.5f, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(a->transform().rotation(), b->transform().rotation()), 0, 0.5f);
    EXPECT_LT(a->transform().position().y, 1.0f) << "fell as one";
}

TEST_F(PhysicsJoints, AJointOnABodyThatMayNotTurnHoldsAsFirmlyAsOnAFreeOne) {
    // A light beam held up at its middle, a heavy load fixed to its far end. Free, the beam
    // tips under the load; frozen in rotation it must carry it level, its joints as firm as
    // any: neither the load nor the beam's own hold may give way.
    Physics::SetGravity({0, -9.81f, 0});
    GameObject* beam = Box("Beam", {0, 5, 0}, 2, {6, 0.4f, 1});
    Body(beam)->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                               RigidbodyConstraints::FreezeRotation);
    beam->AddComponent<FixedJoint>();  // to the world, at the beam's middle
    GameObject* load = Box("Load", {3.5f, 5, 0}, 20);
    load->AddComponent<FixedJoint>()->SetConnectedBody(Body(beam));
    Steps(120);
    EXPECT_NEAR(beam->transform().position().y, 5.0f, 0.01f);
    EXPECT_NEAR(load->transform().position().y, 5.0f, 0.01f);
    EXPECT_NEAR(load->transform().position().x, 3.5f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), beam->transform().rotation()), 0, 0.01f);
}

TEST_F(PhysicsJoints, DestroyingAJointOrItsBodiesRemovesItCleanly) {
    Physics::SetGravity({0, -9.81f, 0});
    GameObject* hung = Box("Hung", {0, 5, 0});
    auto* j = hung->AddComponent<FixedJoint>();
    Steps(10);
    EXPECT_NEAR(hung->transform().position().y, 5.0f, 0.01f);
    Destroy(j);
    Steps(10);
    EXPECT_LT(hung->transform().position().y, 4.9f);

    GameObject* a = Box("A", {5, 5, 0});
    GameObject* b = Box("B", {6, 5, 0});
    auto* h = b->AddComponent<HingeJoint>();
    h->SetConnectedBody(Body(a));
    a->AddComponent<FixedJoint>();  // a hangs from the world, b from a
    Steps(10);
    EXPECT_NEAR(b->transform().position().y, 5.0f, 0.05f);
    Destroy(a);
    Steps(10);
    EXPECT_EQ(h->connectedBody(), nullptr);
    // b is now held by the world where it was.
    EXPECT_NEAR(b->transform().position().y, 5.0f, 0.05f);
    LogCapture quiet;  // a joint whose body went away is reported once
    Destroy(b->GetComponent<Rigidbody>());
    Steps(5);
}

}  // namespace
}  // namespace crashlab::testing
