// The doll: what creation and the first run set up, poses, the launch with and without a vehicle,
// the grip joints and the eject button, the run's limits and countdown, air time and flips, the
// body attitudes, sounds, and the calls props make.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DollFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "ragdoll/DollAnima.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/RunLink.h"
#include "ragdoll/VehiclePart.h"

namespace crashlab::testing {
namespace {

// The doll's momentum, which its joints do not change: what the pushes gave it.
Vector3 Momentum(const Doll* doll) {
    // Each velocity is weighted by its part's mass, so the equal and opposite pulls of two jointed
    // parts cancel in the sum. A test can push one part or many and compare the total, whatever
    // the joints do with it in between.
    Vector3 sum;
    for (const auto& [name, part] : doll->parts)
        sum += part->rigidbody->velocity() * part->rigidbody->mass();
    return sum;
}

// ---- creation and start -----------------------------------------------------------------------

TEST_F(DollTest, CreationGivesEveryBodyAPartWithSoundsAndTheTunnellingGuard) {
    // Creation is checked before any frame has run, so what follows must be the work of MakeDoll
    // and not of the doll's first frame.
    Doll* doll = MakeDoll();
    ASSERT_EQ(doll->parts.size(), DollShapes().size());
    ASSERT_TRUE(doll->hip);
    EXPECT_EQ(doll->hip->gameObject()->name, "Hip");
    for (const PartShape& shape : DollShapes()) {
        SCOPED_TRACE(shape.name);
        DollPart* part = doll->parts.at(shape.name).get();
        ASSERT_TRUE(part);
        EXPECT_EQ(part->gameObject()->name, shape.name);
        const int constraints = static_cast<int>(part->rigidbody->constraints());
        // 56 is 8 + 16 + 32, one bit for each of the three locks. Masking first lets a part carry
        // further constraints without failing here.
        EXPECT_EQ(constraints & 56, 56);  // position z and rotation x, y locked
        auto* guard = part->GetComponent<DontGoThroughThings>();
        ASSERT_TRUE(guard);
        EXPECT_EQ(guard->layerMask, doll->groundLayer);
        // The sound object goes in as the last child, so the bleeding point stays the third.
        ASSERT_TRUE(part->hitAudio);
        ASSERT_TRUE(part->boneBreakAudio);
        EXPECT_NE(part->hitAudio.get(), part->boneBreakAudio.get());
        // The audio source sits two levels below the part: the part holds the sound object, and
        // the source is on a child of that object.
        EXPECT_EQ(part->hitAudio->transform().parent()->parent(), &part->transform());
        EXPECT_EQ(part->transform().GetChild(2)->gameObject()->name, "BleedPoint");
        // A shape without a parent is the root of the doll. It has no hinge to lose and counts as
        // torn from the start, and its connected part is not looked at.
        EXPECT_EQ(part->teared, shape.parent[0] == '\0');
        if (shape.parent[0]) EXPECT_EQ(part->connected->gameObject()->name, shape.parent);
    }
    EXPECT_EQ(doll->scream->clip(), doll->screamClip);
    EXPECT_EQ(doll->ouch->clip(), doll->ouchClip);
}

TEST_F(DollTest, StartWeighsTintsAndOrdersThePartsByTheirNames) {
    Doll* doll = MakeDoll();
    // Weights, tints and sorting orders are set in the doll's first frame, so nothing below holds
    // until this has run.
    Frame();
    EXPECT_EQ(RunLink::current.get(), static_cast<RunLink*>(gc));  // the run it reports to
    EXPECT_EQ(doll->state, DOLL_SIMULATE_STATE::RELAX);
    EXPECT_TRUE(doll->isGrounded);
    struct Case {
        const char* part;
        float multiplier;
        bool alter;
        int order;
    };
    // The left side takes the alternate colour and order 0, the right side order 10 and the main
    // colour. The trunk lies between them at 5 and the head in front at 10. The multiplier goes by
    // the kind of part instead: both feet get 0.75, whichever their side.
    const Case cases[] = {
        {"Head", 1.25f, false, 10}, {"Hip", 1.25f, false, 5},     {"Spine", 1.25f, false, 5},
        {"Chest", 1.25f, false, 5}, {"LeftFoot", 0.75f, true, 0}, {"RightFoot", 0.75f, false, 10},
        {"LeftArm", 1, true, 0},    {"RightHand", 1, false, 10},  {"LeftKnee", 1, true, 0},
        {"RightLeg", 1, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        DollPart* part = doll->parts.at(c.part).get();
        EXPECT_EQ(part->doll(), doll);
        EXPECT_FLOAT_EQ(part->partDamageMulti, c.multiplier);
        const Color expected = c.alter ? doll->alterColor : doll->mainColor;
        EXPECT_EQ(part->baseColor, expected);
        for (const Ref<SpriteRenderer>& sprite : part->listSprite) {
            // Sprites with this name are exempt from tint and sorting order, so neither value is
            // expected of them.
            if (sprite->name() == DollPart::kKeepLookName) continue;
            EXPECT_EQ(sprite->color, expected);
            EXPECT_EQ(sprite->sortingOrder, c.order);
        }
        // The root part has no hinge, hence the check. Where there is one, force and torque share
        // the same limit.
        if (part->partHingeJoint) {
            EXPECT_EQ(part->partHingeJoint->breakForce(), doll->partJointBreakForce);
            EXPECT_EQ(part->partHingeJoint->breakTorque(), doll->partJointBreakForce);
        }
    }
}

TEST_F(DollTest, TheContentFieldsOfTheDollLoadByTheirNames) {
    // The template refers to its clips by name, so both must be registered before Instantiate
    // builds the doll.
    AudioClips::Add(Tone("TestScream"));
    AudioClips::Add(Tone("TestOuch"));
    const Template* t = library.Get("test_doll");
    ASSERT_TRUE(t) << library.ErrorOf("test_doll");
    GameObject* go = Instantiate(*t);
    Doll* doll = go->GetComponent<Doll>();
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->id, 3);
    EXPECT_EQ(doll->itemName, "Test Doll");
    EXPECT_EQ(doll->mainColor, Color::FromRGBA8(255, 0, 0));
    EXPECT_EQ(doll->alterColor, Color::FromRGBA8(0, 0, 255));
    EXPECT_EQ(doll->partBreakForce, 40);
    EXPECT_EQ(doll->partJointBreakForce, 900);
    EXPECT_EQ(doll->minDamage, 8);
    EXPECT_FLOAT_EQ(doll->pushForce, 120);
    EXPECT_EQ(doll->pushStart->name, "PushStart");
    EXPECT_EQ(doll->pushEnd->name, "PushEnd");
    ASSERT_EQ(doll->Holders.size(), 1u);
    EXPECT_EQ(doll->Holders[0]->gameObject()->name, "Grip");
    EXPECT_EQ(doll->scream->gameObject()->name, "Scream");
    EXPECT_EQ(doll->ouch->gameObject()->name, "Ouch");
    EXPECT_FLOAT_EQ(doll->relaxVelocity, 5);
    EXPECT_FLOAT_EQ(doll->flyDownPhaseTime, 0.8f);
    EXPECT_FLOAT_EQ(doll->springForce, 30);
    // This is a layer mask rather than a layer index; creation hands the same value to the
    // layerMask of the tunnelling guards.
    EXPECT_EQ(doll->groundLayer, 512);
    EXPECT_FLOAT_EQ(doll->holderBreakForce, 700);
    EXPECT_EQ(doll->bloodPrefab.name(), "test_blood");
    EXPECT_EQ(doll->bloodTearPrefab.name(), "test_blood");
    EXPECT_EQ(doll->dollAudioPrefab.name(), "test_doll_audio");
    EXPECT_FALSE(doll->allowSound);
    EXPECT_EQ(doll->screamClip->name(), "TestScream");
    EXPECT_EQ(doll->ouchClip->name(), "TestOuch");
    EXPECT_EQ(doll->scream->clip(), doll->screamClip);
    // A part given in content keeps its own values; creation adds its sounds.
    ASSERT_TRUE(doll->hip);
    // Content already put a DollPart on the hip. Creation must adopt that one, since a second
    // would leave the content's values on a part the doll does not use.
    EXPECT_EQ(doll->hip->gameObject()->GetComponents<DollPart>().size(), 1u);
    EXPECT_FLOAT_EQ(doll->hip->boneShowTime, 0.25f);
    EXPECT_FLOAT_EQ(doll->hip->hitTime, 1.5f);
    EXPECT_EQ(doll->hip->hitColor, Color::FromRGBA8(0x10, 0x20, 0x30));
    EXPECT_TRUE(doll->hip->hitAudio);
    // Content reaches a component by its registered type and field names, so renaming either one
    // breaks templates that set it. Only the registration is checked here, not a value.
    const ComponentType* guard = ComponentRegistry::Global().Find("DontGoThroughThings");
    ASSERT_TRUE(guard);
    EXPECT_TRUE(guard->FindField("layerMask"));
    EXPECT_TRUE(guard->FindField("skinWidth"));
}

// ---- poses ------------------------------------------------------------------------------------

TEST_F(DollTest, PosesWrapAroundBothWaysAndAnUnknownPrefixIsLogged) {
    LogCapture log;  // the pose clips may be missing from the content in this build
    // The pose component is added through MakeDoll's callback, and the assertion below confirms
    // that the doll has picked it up before a pose is asked for.
    Doll* doll = MakeDoll({}, [](Doll& d) { d.gameObject()->AddComponent<DollAnima>(); });
    ASSERT_TRUE(doll->anima);
    doll->loadPose("Car", 2, false);
    EXPECT_EQ(doll->savedPrefix, "Car");
    EXPECT_EQ(doll->currentPose, 2);
    doll->nextPose();  // past the last of three
    EXPECT_EQ(doll->currentPose, 0);
    doll->prevPose();  // before the first
    EXPECT_EQ(doll->currentPose, 2);
    doll->prevPose();
    EXPECT_EQ(doll->currentPose, 1);

    // A new prefix starts at its first pose when the saved one is checked, keeps the index when
    // it is not.
    doll->loadPose("NoVehicle", 1, true);
    EXPECT_EQ(doll->currentPose, 0);
    // The call before saved the new prefix even though it refused the index. Now the saved prefix
    // matches, and the index 1 is accepted.
    doll->loadPose("NoVehicle", 1, true);
    EXPECT_EQ(doll->currentPose, 1);
    doll->loadPose("Bed", 2, false);
    EXPECT_EQ(doll->currentPose, 2);
    // Unchecked loading kept index 2, which already lies outside the single pose of this prefix.
    // Stepping on has to bring it back into range, to 0.
    doll->nextPose();  // "Bed" has one pose
    EXPECT_EQ(doll->currentPose, 0);
    doll->prevPose();
    EXPECT_EQ(doll->currentPose, 0);

    // Earlier pose calls may have logged messages of their own. Clearing here means that the line
    // found below was caused by the unknown prefix.
    log.Clear();
    doll->loadPose("Spaceship", 0, false);
    doll->nextPose();
    EXPECT_TRUE(log.Contains(LogLevel::Plain, "no pose name!"));
    EXPECT_EQ(doll->currentPose, 0);
}

// ---- launch -----------------------------------------------------------------------------------

TEST_F(DollTest, ALaunchWithoutVehicleFreesFlattensAndPushesTheDoll) {
    Doll* doll = MakeDoll();
    Frame();
    // The launch moves the parts to a new parent. The world position is kept here to show that the
    // change of parent does not shift a part.
    const Vector3 handBefore = doll->parts.at("LeftHand")->transform().position();
    Launch(doll, 1);
    for (auto& [name, part] : doll->parts) {
        EXPECT_EQ(part->transform().parent(), &doll->transform()) << name;
        EXPECT_FALSE(part->rigidbody->isKinematic()) << name;
    }
    // No frame has run since the launch, so physics cannot have moved the hand and the positions
    // must match exactly.
    EXPECT_EQ(doll->parts.at("LeftHand")->transform().position(), handBefore);
    // The marker is hidden once the push has found something to act on. With nothing in reach it
    // stays shown.
    EXPECT_FALSE(doll->pushStart->activeSelf());
    EXPECT_FALSE(doll->holdingVehicle);
    EXPECT_FALSE(doll->onVehicle);
    EXPECT_FLOAT_EQ(doll->startSimulateTime, Time::time());
    // Weightless is not called in this test, so the upward speed must outlast one step of gravity.
    Frame();
    // Forward and a little up, as pushStart → pushEnd points.
    EXPECT_GT(HipBody(doll)->velocity().x, 1);
    EXPECT_GT(HipBody(doll)->velocity().y, 0);
}

TEST_F(DollTest, ThePushActsOnEveryPartInReachWithTheSeededSpread) {
    for (uint32_t seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        Doll* doll = MakeDoll();
        Frame();
        // Without gravity the momentum read after the launch comes from the push alone and can be
        // compared with a computed value.
        for (auto& [name, part] : doll->parts) part->rigidbody->SetUseGravity(false);
        const Vector3 from = doll->pushStart->transform().position();
        const Vector3 along = doll->pushEnd->transform().position() - from;
        // The push gives one impulse per collider in this sphere, so the count scales the expected
        // total. It is taken before the launch, while the doll is still in its starting pose.
        const size_t inReach = Physics::OverlapSphere(from, 2).size();
        ASSERT_GT(inReach, 2u);
        // Seeding twice predicts the doll's random spread: the first seeding is used up by the
        // draw here, the second makes the launch draw the same number. This relies on the spread
        // being the first number the launch takes; another draw ahead of it would break the match.
        Random::InitState(seed);
        const float spread = Random::Range(0.9f, 1.1f);
        Random::InitState(seed);
        Launch(doll, 0.8f);
        // pushForce 100 × power 0.8 × 0.25 per unit of pushStart → pushEnd, on each collider.
        const Vector3 expected = along * (spread * 100 * 0.8f * 0.25f * inReach);
        const Vector3 p = Momentum(doll);
        EXPECT_NEAR(p.x, expected.x, 1e-3f * expected.magnitude());
        EXPECT_NEAR(p.y, expected.y, 1e-3f * expected.magnitude());
        // The old doll must be gone before the next seed, or its colliders would be counted in the
        // next overlap and push against the new doll.
        Destroy(doll->gameObject());
        Frame();
    }
}

TEST_F(DollTest, APushWithNothingInReachLeavesTheMarkerShownAndTheDollStill) {
    Doll* doll = MakeDoll();
    Frame();
    // Both the doll and the vehicle of other tests are near the origin, so a marker at 50, 50 has
    // nothing within its radius of 2.
    doll->pushStart->transform().SetPosition({50, 50, 0});
    Launch(doll, 1);
    // Gravity goes off before the frame runs; otherwise one step of falling would give the hip
    // more speed than the limit below allows.
    Weightless(doll);
    Frame();
    EXPECT_TRUE(doll->pushStart->activeSelf());
    EXPECT_LT(HipBody(doll)->velocity().magnitude(), 1e-3f);
}

// Adds a ride to the doll's fixture. MakeVehicle builds the body and must come before Launch,
// which is given the vehicle; LaunchRiding does the whole sequence for tests that start in
// mid-ride.
class RideTest : public DollTest {
  protected:
    RecordingVehicle* vehicle = nullptr;
    Rigidbody* seat = nullptr;

    // A vehicle body under the doll's right hand and foot, floating still.
    void MakeVehicle() {
        GameObject* go = GameObject::Create("Vehicle");
        go->transform().SetPosition({0.6f, 1.5f, 0});
        vehicle = go->AddComponent<RecordingVehicle>();
        // A factor other than 1 shows that the grips really use it: they hold 1000 with it and
        // would hold 500 without.
        vehicle->holdMultiple = 2;
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1});
        seat = go->AddComponent<Rigidbody>();
        seat->SetUseGravity(false);
        go->AddComponent<VehiclePart>();
    }

    // A doll launched on that vehicle with full power, weightless so that only the test moves it,
    // one frame after the launch.
    Doll* LaunchRiding() {
        Doll* doll = MakeDoll();
        MakeVehicle();
        // This frame runs the doll's start work, which has to be done before the launch.
        Frame();
        Launch(doll, 1, vehicle);
        // Gravity is taken away before the next step, so that the doll's weight does not load the
        // grips or pull it off the vehicle.
        Weightless(doll);
        Frame();
        return doll;
    }
};

TEST_F(RideTest, ARideGripsTheVehicleAndStartsItsEngine) {
    Doll* doll = MakeDoll();
    MakeVehicle();
    Frame();
    // A power below 1 tells the launch power apart from a fixed full throttle when the vehicle
    // reports the amount it was started with.
    Launch(doll, 0.6f, vehicle);
    Weightless(doll);
    EXPECT_EQ(vehicle->starts, 1);
    EXPECT_FLOAT_EQ(vehicle->amount, 0.6f);
    EXPECT_EQ(vehicle->rider, doll);
    EXPECT_TRUE(doll->onVehicle);
    ASSERT_EQ(doll->holderJoints.size(), 2u);
    const char* holders[] = {"RightHand", "RightFoot"};
    // Grip joints are listed in the order of Holders, so the same index finds the joint, its
    // holder and the body part it sits on.
    for (size_t i = 0; i < 2; ++i) {
        FixedJoint* joint = doll->holderJoints[i].get();
        ASSERT_TRUE(joint);
        EXPECT_EQ(joint->gameObject()->name, holders[i]);
        EXPECT_EQ(joint->connectedBody(), seat);
        EXPECT_EQ(joint->anchor(), doll->Holders[i]->localPosition());
        EXPECT_FLOAT_EQ(joint->breakForce(), 1000);  // holderBreakForce × holdMultiple
        EXPECT_FLOAT_EQ(joint->breakTorque(), 1000);
        EXPECT_FALSE(joint->enablePreprocessing);
    }
    EXPECT_TRUE(doll->holdVehicle());
    Frames(5);
    EXPECT_TRUE(gc->ejectButton->activeSelf());
    EXPECT_EQ(vehicle->stops, 0);
    EXPECT_EQ(doll->state, DOLL_SIMULATE_STATE::ON_VEHICLE);
}

TEST_F(RideTest, TheEjectButtonGoesWhenTheLastGripBreaks) {
    Doll* doll = LaunchRiding();
    Destroy(doll->holderJoints[0].get());
    Frame();
    // One whole grip is enough to hold on: the button stays and the vehicle is not stopped while
    // the foot still grips.
    EXPECT_TRUE(doll->holdVehicle());
    EXPECT_TRUE(gc->ejectButton->activeSelf());
    EXPECT_EQ(vehicle->stops, 0);
    Destroy(doll->holderJoints[1].get());
    // A destroyed joint stops counting at once, with no frame needed. The button and the vehicle's
    // stop follow when the doll next updates.
    EXPECT_FALSE(doll->holdVehicle());
    Frame();
    EXPECT_FALSE(gc->ejectButton->activeSelf());
    EXPECT_EQ(vehicle->stops, 1);
    Frame();
    EXPECT_EQ(vehicle->stops, 2);              // asked every frame; the engine decides
    EXPECT_EQ(doll->holderJoints.size(), 2u);  // the broken grips stay listed
}

TEST_F(RideTest, EjectLetsGoAndThrowsTheHipUp) {
    Doll* doll = LaunchRiding();
    // No frame runs between the two readings, so the difference is the eject impulse alone. The
    // impulse goes to the hip, but the sum over the parts catches it even if joints were to share
    // it out.
    const Vector3 before = Momentum(doll);
    doll->eject();
    EXPECT_FALSE(doll->holdVehicle());
    for (const Ref<FixedJoint>& joint : doll->holderJoints) EXPECT_FALSE(joint);
    const Vector3 gained = Momentum(doll) - before;
    EXPECT_NEAR(gained.y, Doll::kEjectImpulse, 1);
    EXPECT_NEAR(gained.x, 0, 1);
    Frame();
    EXPECT_FALSE(gc->ejectButton->activeSelf());
}

TEST_F(DollTest, WithoutAVehicleTheEjectButtonGoesFromTheFirstFrame) {
    Doll* doll = MakeDoll();
    Frame();
    // The button is switched on by hand first, so finding it off later proves that the doll's
    // update hid it.
    gc->ejectButton->SetActive(true);
    Launch(doll, 1);
    Frame();
    EXPECT_FALSE(gc->ejectButton->activeSelf());
}

// A standing rider whose soles hover over the deck rests on the ground through its grips: it
// scores no air while its ride stands on the ground, flies with it when the ride is off the
// ground, and no longer counts the ride once the grips are gone.
TEST_F(RideTest, AGrippedRideLeadsTheDollToTheGroundWhileTheGripsHold) {
    Doll* doll = LaunchRiding();
    VehiclePart* ride = vehicle->GetComponent<VehiclePart>();
    ASSERT_TRUE(ride);
    vehicle->GetComponent<BoxCollider>()->SetEnabled(false);  // held, but touching nothing
    // Contacts made before the collider went off need a moment to end; otherwise a real touch
    // could pass for the ground felt through the grips.
    Frames(2);
    // Runs some frames with the ride's ground contact forced to one value. It returns how many of
    // them the doll counted as grounded and how much air score it gained. The flag is set again
    // before every frame, so it holds whatever the previous frame did to it.
    auto run = [&](bool rideOnGround, int steps) {
        const int64_t air = score().airScore;
        int grounded = 0;
        for (int i = 0; i < steps; ++i) {
            ride->touchGround = rideOnGround;
            Frame();
            grounded += doll->isGrounded ? 1 : 0;
        }
        return std::pair{grounded, score().airScore - air};
    };
    // 60 frames are one second, time enough for an air award at the half second. A score gain of
    // zero therefore means that the doll really counted as grounded and was not just too early to
    // score.
    EXPECT_EQ(run(true, 60), (std::pair{60, int64_t{0}}));
    const auto [groundedInFlight, airInFlight] = run(false, 60);
    EXPECT_EQ(groundedInFlight, 0);
    EXPECT_GT(airInFlight, 0);
    for (const Ref<FixedJoint>& joint : doll->holderJoints) Destroy(joint.get());
    seat->SetPosition({20, 1.5f, 0});  // out of touch, still on the ground
    run(true, 2);                      // the touch ends with the next contact report
    const auto [groundedLetGo, airLetGo] = run(true, 60);
    EXPECT_EQ(groundedLetGo, 0);
    EXPECT_GT(airLetGo, 0);
}

TEST_F(RideTest, ADollAwayFromTheVehicleIsNoLongerOnIt) {
    Doll* doll = LaunchRiding();
    ASSERT_EQ(doll->state, DOLL_SIMULATE_STATE::ON_VEHICLE);
    // The vehicle vanishes without an eject. The doll must notice this by itself in its next
    // update; being still and off the ground, it then counts as falling.
    Destroy(vehicle->gameObject());
    Frame();
    EXPECT_FALSE(doll->onVehicle);
    EXPECT_EQ(doll->state, DOLL_SIMULATE_STATE::FLY_DOWN);
}

// ---- limits and countdown ---------------------------------------------------------------------

TEST_F(DollTest, TheRunEndsAfterNinetySecondsInNormalPlayOnly) {
    struct Case {
        PlayMode mode;
        bool ends;
    };
    for (const Case c : {Case{PlayMode::Normal, true}, Case{PlayMode::Editor, false},
                         Case{PlayMode::OnlineLevel, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        LogCapture log;  // the run's end reports that no run record holder exists
        Doll* doll = MakeDoll({0, 30, 0});
        Frame();
        doll->currentPlayMode = c.mode;
        // With the marker hidden the launch gives no push, so the doll stays where it was made.
        doll->pushStart->SetActive(false);
        Launch(doll, 1);
        Weightless(doll);
        // Moving the start back avoids playing through the whole run. One frame takes the run to
        // about 89.97 s, still under the limit, and five more take it to about 90.05 s, just past
        // it.
        doll->startSimulateTime = Time::time() - 89.95f;
        Frame();
        EXPECT_EQ(gc->State(), GAMESTATE::SIMULATING);
        Frames(5);
        EXPECT_EQ(gc->State(), c.ends ? GAMESTATE::POSTGAME : GAMESTATE::SIMULATING);
        if (c.ends) EXPECT_TRUE(HipBody(doll)->isKinematic());  // frozen by the run's end
        Destroy(doll->gameObject());
        // The first case leaves the game in its end state. The next launch needs the state before
        // a run again.
        gc->SetStateForTests(GAMESTATE::PREGAME_READY);
        Frame();
    }
}

TEST_F(DollTest, TheCountdownFollowsTheHipSpeedAfterTheFirstSecond) {
    Doll* doll = MakeDoll({0, 30, 0});
    Frame();
    doll->pushStart->SetActive(false);
    Launch(doll, 1);
    Weightless(doll);
    // At 60 frames a second, 58 frames are 0.97 s, just short of the first second. The four after
    // them make 1.03 s, and the resting hip is then slow enough to start the countdown.
    Frames(58);
    EXPECT_FALSE(gc->counting);
    Frames(4);
    EXPECT_TRUE(gc->counting);
    // Moving fast again calls the countdown off.
    HipBody(doll)->SetVelocity({8, 0, 0});
    Frame();
    EXPECT_FALSE(gc->counting);
}

// ---- air time and flips -----------------------------------------------------------------------

class AirTest : public DollTest {
  protected:
    Doll* doll = nullptr;
    // Holds one entry per award, not per frame: Step adds the gain only when the score has
    // changed. The sequence of awards can then be compared as a whole.
    std::vector<int64_t> airTicks;
    std::vector<int64_t> flips;

    // A still doll high in the air, launched without a push.
    void SetUp() override {
        DollTest::SetUp();
        doll = MakeDoll({0, 50, 0});
        Frame();
        doll->pushStart->SetActive(false);
        // The marker is hidden and also far out of reach; either would be enough to keep the
        // launch from pushing.
        doll->pushStart->transform().SetPosition({0, 500, 0});
        Launch(doll, 1);
        Weightless(doll);
    }
    // One step; `ground` says whether the hip touches the ground during it.
    void Step(bool ground = false, float spin = 0) {
        doll->hip->touchGround = ground;
        // A body's turning rate is capped, so the cap is raised before the spin is set. Otherwise
        // a rate of 100 could be cut down and the flip sums would come out short.
        HipBody(doll)->SetMaxAngularVelocity(1000);
        HipBody(doll)->SetAngularVelocity({0, 0, spin});
        const int64_t air = score().airScore, flip = score().flipScore;
        Frame();
        if (score().airScore != air) airTicks.push_back(score().airScore - air);
        if (score().flipScore != flip) flips.push_back(score().flipScore - flip);
    }
};

TEST_F(AirTest, EachHalfSecondInTheAirScoresMoreAndLandingStartsOver) {
    // 100 steps of 1/60 s pass the marks at 0.5, 1.0 and 1.5 s, which gives the three rising
    // awards.
    for (int i = 0; i < 100; ++i) Step();  // 1.67 s
    EXPECT_EQ(airTicks, (std::vector<int64_t>{100, 200, 300}));
    EXPECT_NEAR(doll->TotalAirTime, 100 * kStep, 1e-3f);
    // One grounded step ends the flight. The next 70 steps last 1.17 s and pass two marks, so the
    // awards begin at 100 again, while the total air time goes on from its old value without
    // counting the landing step.
    Step(true);
    for (int i = 0; i < 70; ++i) Step();
    EXPECT_EQ(airTicks, (std::vector<int64_t>{100, 200, 300, 100, 200}));
    EXPECT_NEAR(doll->TotalAirTime, 170 * kStep, 1e-3f);
}

TEST_F(AirTest, HoveringAtTheGroundNeverScoresAir) {
    // Every second step touches the ground. The doll spends 1.5 s in the air altogether, but no
    // single flight lasts longer than one step, far from the half second an award needs.
    for (int i = 0; i < 180; ++i) Step(i % 2 == 0);
    EXPECT_TRUE(airTicks.empty());
}

TEST_F(AirTest, FlipsScoreTwoHundredTimesTheirNumberAndCountAcrossFlights) {
    // The hip's turning rate is summed per step: four steps at 100 pass 360.
    for (int i = 0; i < 8; ++i) Step(false, 100);
    EXPECT_EQ(flips, (std::vector<int64_t>{200, 400}));
    // Half a turn, a landing, then the rest of the turn the other way round.
    for (int i = 0; i < 3; ++i) Step(false, 100);
    Step(true, 0);
    for (int i = 0; i < 1; ++i) Step(false, 100);
    EXPECT_EQ(flips, (std::vector<int64_t>{200, 400, 600}));
    // Four steps the other way sum to -400 from a sum that began again at the last flip. Turning
    // backwards counts the same, and as flip number 4 it earns 4 × 200 = 800.
    for (int i = 0; i < 4; ++i) Step(false, -100);
    EXPECT_EQ(flips, (std::vector<int64_t>{200, 400, 600, 800}));
    EXPECT_EQ(doll->TotalFlipCount, 4);
}

TEST_F(AirTest, DistanceAndTopSpeedFollowTheHip) {
    for (int i = 0; i < 30; ++i) {
        // The speed is set again before each step because the joints to the rest of the body would
        // slow the hip down.
        HipBody(doll)->SetVelocity({6, 0, 0});
        Step();
    }
    EXPECT_NEAR(doll->TotalDistance, 3, 0.01f);  // 6 units per second for half a second
    EXPECT_NEAR(doll->maxVelocity, 6, 0.01f);
}

// ---- attitudes --------------------------------------------------------------------------------

TEST_F(DollTest, TheAttitudeFollowsTheDollsSituation) {
    struct Case {
        const char* what;
        std::function<void(Doll&)> set;
        DOLL_SIMULATE_STATE expected;
    };
    const auto hipVelocity = [](Vector3 v) {
        // The velocity is captured by value, since the returned function is called long after the
        // parameter has gone.
        return [v](Doll& d) { d.hip->rigidbody->SetVelocity(v); };
    };
    const Case cases[] = {
        {"falling", hipVelocity({0, -1, 0}), DOLL_SIMULATE_STATE::FLY_DOWN},
        {"rising", hipVelocity({0, 5, 0}), DOLL_SIMULATE_STATE::FLY_UP},
        {"grounded and fast",
         [](Doll& d) {
             d.isGrounded = true;
             d.hip->rigidbody->SetVelocity({8, 0, 0});
         },
         DOLL_SIMULATE_STATE::GROUND_DEFEND},
        {"grounded and slow",
         [](Doll& d) {
             // Same situation as the case before, only slower: 5 is slow enough to rest and 8 is
             // fast enough to brace, so the limit lies between them.
             d.isGrounded = true;
             d.hip->rigidbody->SetVelocity({5, 0, 0});
         },
         DOLL_SIMULATE_STATE::RELAX},
        {"flying into a wall", hipVelocity({8, 0, 0}), DOLL_SIMULATE_STATE::GROUND_DEFEND},
        {"the head's bone broken",
         [](Doll& d) {
             // Rising at 5 gives FLY_UP in an unhurt doll. Getting RELAX at the same speed shows
             // that the injury outranks the motion.
             d.listBreakPart.push_back("Head");
             d.hip->rigidbody->SetVelocity({0, 5, 0});
         },
         DOLL_SIMULATE_STATE::RELAX},
        {"the chest torn off",
         [](Doll& d) {
             d.listTearedPart.push_back("Chest");
             d.hip->rigidbody->SetVelocity({0, 5, 0});
         },
         DOLL_SIMULATE_STATE::RELAX},
    };
    // A wall five units ahead of the head: the look-ahead of a doll moving at 8 reaches it.
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = kGroundLayer;
    wall->transform().SetPosition({7.5f, 36, 0});
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 1});
    wall->AddComponent<Ground>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doll* doll = MakeDoll({0, 30, 0});
        Frame();
        doll->pushStart->SetActive(false);
        Launch(doll, 1);
        Weightless(doll);
        // Cleared by hand so that a case is on the ground only if it says so. The wall case in
        // particular must brace from what lies ahead, not from ground contact.
        doll->isGrounded = false;
        c.set(*doll);
        // Called directly, without a frame in between, so that no physics step can change the
        // speed or ground flag the case has just set.
        doll->CheckState();
        EXPECT_EQ(doll->state, c.expected);
        Destroy(doll->gameObject());
        Frame();
    }
}

TEST_F(DollTest, EachHeldAttitudeSetsItsSpringTable) {
    struct Target {
        const char* part;
        float flyUp;
        float groundDefend;
    };
    // Arms and hands swap sides between the two attitudes: the right arm goes from 140 to 100
    // while the left goes from 100 to 140. The feet aim at 0 in both.
    const Target targets[] = {
        {"Spine", 10, -25},     {"Chest", 10, -25},     {"Head", 15, -25},
        {"RightArm", 140, 100}, {"RightHand", 60, 30},  {"LeftArm", 100, 140},
        {"LeftHand", 30, 60},   {"RightLeg", -5, 120},  {"RightKnee", -15, -90},
        {"LeftLeg", -20, 120},  {"LeftKnee", -15, -90}, {"LeftFoot", 0, 0},
        {"RightFoot", 0, 0},
    };
    Doll* doll = MakeDoll();
    Frame();
    const float force = doll->springForce;
    for (DOLL_SIMULATE_STATE s :
         {DOLL_SIMULATE_STATE::FLY_UP, DOLL_SIMULATE_STATE::GROUND_DEFEND}) {
        doll->updateDollBehavior(s);
        EXPECT_FALSE(doll->flyingDown);
        for (const Target& t : targets) {
            SCOPED_TRACE(t.part);
            const JointSpring spring = Hinge(doll, t.part)->spring();
            EXPECT_TRUE(Hinge(doll, t.part)->useSpring());
            EXPECT_EQ(spring.spring, force);
            EXPECT_EQ(spring.damper, 0);
            EXPECT_EQ(spring.targetPosition,
                      s == DOLL_SIMULATE_STATE::FLY_UP ? t.flyUp : t.groundDefend);
        }
    }
    // Resting keeps a weaker spring instead of none: for a springForce of 30 it would be 22.5,
    // pulling each listed hinge back to 0.
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::RELAX);
    for (const Target& t : targets) {
        EXPECT_EQ(Hinge(doll, t.part)->spring().spring, 0.75f * force) << t.part;
        EXPECT_EQ(Hinge(doll, t.part)->spring().targetPosition, 0) << t.part;
    }

    // On the vehicle every hinge stiffens where it stands.
    doll->parts.at("RightArm")->transform().SetLocalEulerAngles({0, 0, 30});
    // The hinge needs a step to report the arm's new angle. Riding then takes the measured angle
    // as its target, so the turned arm aims near 30 and the untouched leg near 0.
    Frame();
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::ON_VEHICLE);
    EXPECT_EQ(Hinge(doll, "RightArm")->spring().spring, 2 * force);
    EXPECT_NEAR(Hinge(doll, "RightArm")->spring().targetPosition, 30, 0.5f);
    EXPECT_NEAR(Hinge(doll, "LeftLeg")->spring().targetPosition, 0, 0.5f);
}

// With a flight strength set, the in-air attitudes use it (stepped implicitly); resting, riding and
// the brace at the ground keep springForce and Bullet's own spring.
TEST_F(DollTest, FlightAttitudesUseTheFlightSpringAndRestAndRideDoNot) {
    Doll* doll = MakeDoll({0, 30, 0});
    Frame();
    const float force = doll->springForce;
    // An odd value that cannot be mistaken for the others: with a springForce of 30 it is 223,
    // against 22.5, 30 and 60 for resting, bracing and riding.
    doll->flightSpringForce = 7 * force + 13;
    const char* parts[] = {"Spine", "Head", "RightArm", "LeftHand", "RightKnee", "LeftFoot"};
    const auto expect = [&](float spring, bool implicit, const char* what) {
        for (const char* part : parts) {
            SCOPED_TRACE(std::string(what) + " " + part);
            EXPECT_EQ(Hinge(doll, part)->spring().spring, spring);
            EXPECT_EQ(Hinge(doll, part)->spring().damper, 0);
            EXPECT_EQ(Hinge(doll, part)->implicitSpring(), implicit);
        }
    };
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::FLY_UP);
    expect(doll->flightSpringForce, true, "up");
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::RELAX);
    expect(0.75f * force, false, "relax");
    // Goes back to a flight attitude first, so that bracing has to switch the implicit spring off
    // itself instead of finding it off already.
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::FLY_UP);
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::GROUND_DEFEND);
    expect(force, false, "defend");
    doll->updateDollBehavior(DOLL_SIMULATE_STATE::ON_VEHICLE);
    expect(2 * force, false, "on vehicle");

    doll->pushStart->SetActive(false);
    Launch(doll, 1);
    Weightless(doll);
    // Here the doll picks the attitude itself during a real run, which also shows that its own
    // updates keep the flight spring in place.
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(doll->state, DOLL_SIMULATE_STATE::FLY_DOWN);
    expect(doll->flightSpringForce, true, "down");
}

TEST_F(DollTest, AFallingDollFlailsItsLimbsEveryHalfCycle) {
    Doll* doll = MakeDoll({0, 30, 0});
    Frame();
    doll->pushStart->SetActive(false);
    Launch(doll, 1);
    Weightless(doll);
    std::vector<float> rightArm, leftLeg;
    for (int i = 0; i < 80; ++i) {
        Frame();
        ASSERT_EQ(doll->state, DOLL_SIMULATE_STATE::FLY_DOWN);
        const float arm = Hinge(doll, "RightArm")->spring().targetPosition;
        // Records a target only when it differs from the last one, so 80 frames shrink to the
        // sequence of swings. Half a cycle is 0.3 s or 18 frames, which puts the changes near
        // frames 18, 36, 54 and 72.
        if (rightArm.empty() || rightArm.back() != arm) rightArm.push_back(arm);
        const float leg = Hinge(doll, "LeftLeg")->spring().targetPosition;
        if (leftLeg.empty() || leftLeg.back() != leg) leftLeg.push_back(leg);
    }
    EXPECT_TRUE(doll->flyingDown);
    // 80 frames of a 0.6 s cycle: 2.2 cycles, so five half cycles.
    EXPECT_EQ(rightArm, (std::vector<float>{130, 100, 130, 100, 130}));
    EXPECT_EQ(leftLeg, (std::vector<float>{75, 15, 75, 15, 75}));
    EXPECT_EQ(Hinge(doll, "Head")->spring().targetPosition, -10);
    EXPECT_EQ(Hinge(doll, "LeftFoot")->spring().targetPosition, -15);
}

// ---- sounds -----------------------------------------------------------------------------------

TEST_F(DollTest, WithTheHeadTornOffTheDollNeverScreamsAgain) {
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    doll->Scream();
    EXPECT_TRUE(doll->scream->isPlaying());
    doll->StopScream();
    EXPECT_FALSE(doll->scream->isPlaying());
    doll->ScreamOnce();
    EXPECT_TRUE(doll->scream->isPlaying());
    EXPECT_FALSE(doll->scream->loop());

    // Tearing the head off silences the scream for good.
    Destroy(Hinge(doll, "Head"));
    Frame();
    EXPECT_FALSE(doll->scream->isPlaying());
    doll->Scream();
    doll->ScreamOnce();
    EXPECT_FALSE(doll->scream->isPlaying());
}

TEST_F(DollTest, TheDollScreamsOnlyWithSoundAllowed) {
    struct Case {
        bool soundSetting;
        bool allowSound;
    };
    // Each case switches off one of the two permissions and leaves the other on, so either of them
    // alone must be enough to keep the doll silent.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        playerData->Sound(c.soundSetting);
        Doll* doll = MakeDoll({}, [&](Doll& d) { d.allowSound = c.allowSound; });
        Frame();
        doll->Scream();
        EXPECT_FALSE(doll->scream->isPlaying());
        Destroy(doll->gameObject());
        Frame();
    }
}

TEST_F(DollTest, HeadAndChestHitsSayOuch) {
    Doll* doll = MakeDoll();
    Frame();
    Simulating();
    // The arm is hit first and with the same damage. After a chest hit the cry would already be
    // playing, and a silent arm could no longer be told apart.
    doll->parts.at("LeftArm")->Damage(20, {});
    EXPECT_FALSE(doll->ouch->isPlaying());
    doll->parts.at("Chest")->Damage(20, {});
    EXPECT_TRUE(doll->ouch->isPlaying());
}

TEST_F(DollTest, EverySoundFollowsTheGameTime) {
    Doll* doll = MakeDoll();
    Frame();
    gameTime->OnGameTimeChange(0.75f);
    EXPECT_EQ(doll->scream->pitch(), 0.75f);
    EXPECT_EQ(doll->ouch->pitch(), 0.75f);
    for (auto& [name, part] : doll->parts) {
        EXPECT_EQ(part->hitAudio->pitch(), 0.75f) << name;
        EXPECT_EQ(part->boneBreakAudio->pitch(), 0.75f) << name;
    }
    // A destroyed doll no longer listens.
    Destroy(doll->gameObject());
    Frame();
    // The parts' sounds listened too, so zero means that the doll and all its parts have
    // unsubscribed. A listener left behind would be called on a destroyed object by the next
    // change.
    EXPECT_EQ(gameTime->OnGameTimeChange.Count(), 0u);
    gameTime->OnGameTimeChange(1.0f);
}

// ---- calls from props and the run -------------------------------------------------------------

TEST_F(DollTest, PropsAndTheRunStopFreezeAndFindParts) {
    Doll* doll = MakeDoll({0, 30, 0});
    Frame();
    Launch(doll, 1);
    Frame();
    // Makes sure that there is motion to stop; on a doll already at rest the zero speeds below
    // would prove nothing.
    ASSERT_NE(HipBody(doll)->velocity(), Vector3::zero());
    doll->NoVelocity();
    for (auto& [name, part] : doll->parts)
        EXPECT_EQ(part->rigidbody->velocity(), Vector3::zero()) << name;
    doll->FreezeDoll();
    for (auto& [name, part] : doll->parts) EXPECT_TRUE(part->rigidbody->isKinematic()) << name;

    EXPECT_EQ(doll->getPart("Head"), doll->parts.at("Head").get());
    EXPECT_EQ(doll->findPart("Head"), doll->parts.at("Head").get());
    // The followed transform is the spine's, not that of the hip, from which speed and distance
    // are taken.
    EXPECT_EQ(&doll->TransformToFollow()->gameObject()->transform(),
              &doll->parts.at("Spine")->transform());
    LogCapture log;
    // Both lookups return null for an unknown name, but findPart does so quietly while getPart
    // logs an error. Use findPart where a missing part is normal.
    EXPECT_FALSE(doll->findPart("Tail"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(doll->getPart("Tail"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(DollTest, TheRevivalPushesTheHipUpwards) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Doll* doll = MakeDoll({0, 30, 0});
        Frame();
        doll->pushStart->SetActive(false);
        Launch(doll, 1);
        Weightless(doll);
        // The direction of the push is random, so a fixed seed makes each round repeatable, and
        // several seeds try different directions.
        Random::InitState(seed);
        doll->RandomPushUp();
        const Vector3 p = Momentum(doll);
        // The doll was launched without a push or gravity and no frame has run since, so its whole
        // momentum is this one impulse, whatever its direction.
        EXPECT_NEAR(p.magnitude(), Doll::kRandomPushUpImpulse, 1);
        EXPECT_GT(p.y, 0);
        EXPECT_LE(std::abs(p.x), p.y + 1e-3f);  // within 45 degrees of straight up
        Destroy(doll->gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace crashlab::testing
