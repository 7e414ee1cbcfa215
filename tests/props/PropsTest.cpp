// The props' rules with their numbers: fan motor speed, the saw's push and spin, the piston's
// speed limits and whole-step strokes, the bomb's rounding, the pinwheel without uses, the
// explosive's blast, and the freeze and restore of crates and brick walls.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "props/Bomb.h"
#include "props/BrickWall.h"
#include "props/Explosive.h"
#include "props/Fan.h"
#include "props/PinWheel.h"
#include "props/Piston.h"
#include "props/Saw.h"
#include "props/Steam.h"
#include "props/TNT.h"

namespace crashlab::testing {
namespace {

using PropsTest = EngineTest;

// The fan's speed is positive while the motor's target is its negative: speed 3 becomes a target
// of -300, and GetSpeed still returns 3.
TEST_F(PropsTest, FanMotorTurnsAHundredDegreesPerSecondPerUnitOfSpeed) {
    auto* go = GameObject::Create("Fan");
    go->AddComponent<Rigidbody>();
    auto* fan = go->AddComponent<Fan>();
    fan->joint = go->AddComponent<HingeJoint>();
    // Starting from a target of 0 and a force of 750 lets the loop show that SetSpeed replaces the
    // target and carries the rest of the motor's force over.
    fan->joint->SetMotor({0, 750, true});
    for (auto [speed, target] : {std::pair{1.0f, -100.0f}, {3.0f, -300.0f}, {7.5f, -750.0f}}) {
        fan->SetSpeed(speed);
        EXPECT_FLOAT_EQ(fan->joint->motor().targetVelocity, target);
        EXPECT_FLOAT_EQ(fan->GetSpeed(), speed);
        EXPECT_FLOAT_EQ(fan->joint->motor().force, 750);  // the template's force stays
    }
}

TEST_F(PropsTest, SawPushesAlongTheEdgeAndSpinsByItsSide) {
    auto* saw = GameObject::Create("Saw")->AddComponent<Saw>();
    saw->torqueHit = 30;
    struct Case {
        int32_t side;
        float speed;
        Vector3 normal;
        Vector3 tangent;  // force before the step's time
        float torque;
    };
    // For side 1 the push is the normal turned a quarter clockwise, at 500 per unit of speed here:
    // up at speed 3 gives (1500, 0), right at speed 6 gives (0, -3000). Side -1 flips it. Torque
    // is torqueHit × speed / 3 with the side's sign, so speed 1.5 gives -15 even where a zero
    // normal leaves no push.
    for (const Case& c :
         {Case{1, 3, {0, 1, 0}, {1500, 0, 0}, 30}, Case{-1, 3, {0, 1, 0}, {-1500, 0, 0}, -30},
          Case{1, 6, {1, 0, 0}, {0, -3000, 0}, 60}, Case{-1, 1.5f, {0, 0, 0}, {0, 0, 0}, -15}}) {
        saw->rotateSide = c.side;
        saw->SetSpeed(c.speed);
        const Vector3 t = saw->Tangent(c.normal);
        EXPECT_NEAR(t.x, c.tangent.x, 1e-3) << c.side << " " << c.speed;
        EXPECT_NEAR(t.y, c.tangent.y, 1e-3);
        EXPECT_FLOAT_EQ(saw->Torque(), c.torque);
    }
    EXPECT_NE(GameObject::Create("Other")->AddComponent<Saw>()->rotateSide,
              0);  // picked at creation
}

TEST_F(PropsTest, PistonSpeedStaysInOneToTenAndStrokesTakeWholeSteps) {
    auto* piston = GameObject::Create("Piston")->AddComponent<PistonVer2>();
    // Speeds outside the range are clamped, not refused: 0 is kept as 1 and 25 as 10, while 4
    // passes unchanged.
    for (auto [given, kept] : {std::pair{0.0f, 1.0f}, {25.0f, 10.0f}, {4.0f, 4.0f}}) {
        piston->SetSpeed(given);
        EXPECT_FLOAT_EQ(piston->GetSpeed(), kept);
    }
    piston->time = 0.5f;
    piston->SetSpeed(1);
    // The stroke is time / (speed / 3 + 1), rounded to whole physics steps: 0.5 / (1/3 + 1) =
    // 0.375 s, and 19 steps of 0.02 s make 0.38 s.
    EXPECT_NEAR(piston->StrokeTime(0.02f), 0.38f, 1e-6);  // 18.75 steps round to 19
    piston->SetSpeed(5);
    // Rounding can shorten a stroke too: 0.5 / (5/3 + 1) = 0.1875 s becomes 9 steps, 0.18 s.
    EXPECT_NEAR(piston->StrokeTime(0.02f), 0.18f, 1e-6);  // 9.375 steps round to 9

    auto* old = GameObject::Create("OldPiston")->AddComponent<Piston>();
    old->amount = 4;
    old->time = 0.5f;
    old->speedMultipli = 5;
    // The scale stretches the stroke, 4 × 2 = 8, and the speed is worked out from that longer
    // distance. The 1.5 goes with a speedMultipli of 5, giving 24 units a second.
    old->transform().SetLocalScale({2, 1, 1});
    EXPECT_FLOAT_EQ(old->StrokeDistance(), 8);
    EXPECT_FLOAT_EQ(old->StrokeSpeed(), 8 / 0.5f * 1.5f);
}

TEST_F(PropsTest, SteamLiftsByItsUpDirection) {
    auto* steam = GameObject::Create("Steam")->AddComponent<Steam>();
    steam->windForce = 2;
    // For a 0.02 s step the push is as long as windForce.
    EXPECT_NEAR(steam->Push(0.02f).y, 2.0f, 1e-6);
    // A quarter turn about z points the steam's up direction along -x, so the same push of 2 comes
    // out as x = -2.
    steam->transform().SetEulerAngles({0, 0, 90});
    EXPECT_NEAR(steam->Push(0.02f).x, -2.0f, 1e-5);
}

TEST_F(PropsTest, BombRoundsTheImpactHalfToEven) {
    auto* bomb = GameObject::Create("Bomb")->AddComponent<Bomb>();
    bomb->triggerForce = 12;
    // The rounded impact must exceed triggerForce, not just reach it. 12.5 is a tie and goes to
    // the even 12, which is not above 12; 12.51 rounds to 13 and sets the bomb off; 11.9 rounds up
    // to 12 and still does not.
    for (auto [impact, goesOff] :
         {std::pair{12.5f, false}, {12.51f, true}, {13.5f, true}, {11.9f, false}}) {
        EXPECT_EQ(bomb->SetsOff(impact), goesOff) << impact;
    }
}

TEST_F(PropsTest, PinWheelWithoutUsesDoesNothing) {
    auto* go = GameObject::Create("PinWheel");
    go->AddComponent<Rigidbody>();
    auto* wheel = go->AddComponent<PinWheel>();
    wheel->fan = GameObject::Create("Blades", &go->transform());
    // The blades start switched off, so finding them active below proves that the first useKit
    // turned them on.
    wheel->fan->SetActive(false);
    wheel->useCount = 1;
    EXPECT_EQ(wheel->useKit(), 0);
    EXPECT_TRUE(wheel->fan->activeSelf());
    // With the single use spent, another call stays at 0 instead of counting down to -1.
    EXPECT_EQ(wheel->useKit(), 0);
}

struct BlastCase {
    // Decides only whether other bodies are pushed; the crate is deactivated in both cases.
    bool blowUp;
    float expectedX;  // velocity of a 2 kg body 3 units to the right
};

// EngineTest already supplies the test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ExplosiveBlastTest : public EngineTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosiveBlastTest, PushesOtherBodiesWithAFifthOfTheForce) {
    auto* boom = GameObject::Create("Crate");
    boom->AddComponent<SphereCollider>();
    auto* explosive = boom->AddComponent<Explosive>();
    explosive->blowForce = 50;
    explosive->blowRadius = 5;
    explosive->blowUp = GetParam().blowUp;
    auto* other = GameObject::Create("Box");
    other->transform().SetPosition({3, 0, 0});
    auto* body = other->AddComponent<Rigidbody>();
    body->SetMass(2);
    body->SetUseGravity(false);
    other->AddComponent<BoxCollider>();
    Frame();
    explosive->BlowUp();
    // The velocity is read after a further frame, once the push has gone through a physics step.
    Frame();
    EXPECT_NEAR(body->velocity().x, GetParam().expectedX, 0.05);
    EXPECT_FALSE(boom->activeSelf());  // gone after the blast, pushing or not
}

// A fifth of 50 is 10, which on 2 kg gives 5 units a second. The box is 3 units away within a
// radius of 5 and still gets the full push, so distance does not weaken it.
INSTANTIATE_TEST_SUITE_P(Blast, ExplosiveBlastTest,
                         ::testing::Values(BlastCase{true, 50 * 0.2f / 2}, BlastCase{false, 0}));

TEST_F(PropsTest, TntIsAGhostUntilTheLaunchAndComesBackWhole) {
    auto* go = GameObject::Create("TNT");
    // The crate is placed before TNT is added, as this is the pose that ResetObject must bring
    // back.
    go->transform().SetPosition({4, 1, 0});
    auto* body = go->AddComponent<Rigidbody>();
    auto* box = go->AddComponent<BoxCollider>();
    auto* tnt = go->AddComponent<TNT>();
    tnt->StopSimulate();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(box->isTrigger());
    tnt->StartSimulate();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(box->isTrigger());
    go->transform().SetPositionAndRotation({9, 3, 0}, Quaternion::Euler(0, 0, 40));
    // An exploded crate is left inactive, so the reset has to work on an inactive object and
    // switch it on again as well as move it.
    go->SetActive(false);
    tnt->ResetObject();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(go->transform().position().x, 4, 1e-5);
    EXPECT_NEAR(go->transform().position().y, 1, 1e-5);
    EXPECT_NEAR(go->transform().eulerAngles().z, 0, 1e-3);
}

TEST_F(PropsTest, BrickWallRestacksItsBricks) {
    auto* wall = GameObject::Create("Wall");
    std::vector<Rigidbody*> bricks;
    for (int i = 0; i < 3; ++i) {
        // The bricks must be children, with their bodies, before BrickWall is added: rigids is
        // checked straight after AddComponent, with no frame in between.
        auto* brick = GameObject::Create("Brick" + std::to_string(i), &wall->transform());
        brick->transform().SetPosition({0, 0.5f + i, 0});
        bricks.push_back(brick->AddComponent<Rigidbody>());
        brick->AddComponent<BoxCollider>();
    }
    auto* bricksWall = wall->AddComponent<BrickWall>();
    ASSERT_EQ(bricksWall->rigids.size(), 3u);
    bricksWall->StopSimulate();
    for (Rigidbody* b : bricks) EXPECT_TRUE(b->isKinematic());
    bricksWall->StartSimulate();
    for (Rigidbody* b : bricks) EXPECT_FALSE(b->isKinematic());
    // Only the top brick is knocked away. It started at 0.5 + 2 = 2.5 high, and the reset must
    // return it there.
    bricks[2]->transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 0, 30));
    bricksWall->ResetObject();
    EXPECT_NEAR(bricks[2]->transform().position().x, 0, 1e-5);
    EXPECT_NEAR(bricks[2]->transform().position().y, 2.5f, 1e-5);
}

}  // namespace
}  // namespace crashlab::testing
