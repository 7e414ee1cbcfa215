// Vehicles, their parts and wheels, the speed-up pad and kits, on small vehicles built in code in
// the doll scene: the engine's one-second stop guard, motors at power 0, wheels without hinges,
// the core-part rule, break scoring, the pad's choice of bodies, and a kit fixed at the launch.
#include <gtest/gtest.h>

#include "ragdoll/DollFixture.h"
#include "ragdoll/Kit.h"
#include "ragdoll/SpeedBost.h"
#include "ragdoll/VehiclePart.h"
#include "ragdoll/VehicleWheel.h"

namespace crashlab::testing {
namespace {

// Builds small vehicles from kinematic bodies and follows them from creation to a stopped engine.
// The vehicle gathers its bodies and parts when it is built, the first frame sets up the part
// joints, and startEngine frees the bodies and turns on the wheel motors. Tests therefore run a
// frame between MakeVehicle and startEngine. Breaks are mostly fed straight to the parts' handler,
// which gives exact forces and scores, and one test lets physics break a joint. The doll fixture
// supplies the score, the game state and the dolls used for the pad and the kits.
class VehicleTest : public DollTest {
  protected:
    // A chassis with a motorised wheel (a core part), a seat on the chassis (core) and a lamp on
    // the seat (not core), floating still.
    Vehicle* MakeVehicle(float motorForce = 300) {
        // Spans the whole build, because the Vehicle is added before its bodies exist and yet has
        // to know them all as soon as this function returns.
        BuildScope scope;
        GameObject* root = GameObject::Create("Vehicle");
        auto* v = root->AddComponent<Vehicle>();
        // Force and torque limits differ so that a mix-up of the two would show in the joint
        // checks.
        v->breakForce = 4321;
        v->breakTorque = 8765;
        v->targetVelocity = -900;
        GameObject* chassis = Body("Chassis", &root->transform(), {0, 1, 0}, 20);
        GameObject* wheel = Body("FrontWheel", &chassis->transform(), {1.5f, -0.5f, 0}, 3);
        auto* hinge = wheel->AddComponent<HingeJoint>();
        hinge->SetConnectedBody(chassis->GetComponent<Rigidbody>());
        // Target speed 0 and no free spin, so that the values seen after the start can be told
        // from these; the motor's force is the part that carries over, scaled by the power.
        hinge->SetMotor(JointMotor{0, motorForce, false});
        GameObject* seat = Body("Seat", &chassis->transform(), {-0.5f, 0.6f, 0}, 4);
        seat->AddComponent<FixedJoint>()->SetConnectedBody(chassis->GetComponent<Rigidbody>());
        // Joined to the seat, which has a joint of its own, and that makes the lamp a part that is
        // not core.
        GameObject* lamp = Body("Lamp", &seat->transform(), {0, 0.5f, 0}, 1);
        lamp->AddComponent<FixedJoint>()->SetConnectedBody(seat->GetComponent<Rigidbody>());
        // Its tag keeps it from becoming a part, though it still counts as a body and in the total
        // mass.
        GameObject* cargo = Body("Cargo", &chassis->transform(), {0, 0.6f, 0}, 2);
        cargo->tag = std::string(Vehicle::kCustomItemTag);
        return v;
    }
    // Bodies start kinematic and without gravity, so nothing moves before the engine starts; the
    // start clears the kinematic flag, and gravity stays off. The position is relative to the
    // parent.
    static GameObject* Body(const char* name, Transform* parent, Vector3 at, float mass) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetLocalPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 1});
        return go;
    }
    // Returns null when no part has the name, which the cargo check relies on; other callers use
    // names that MakeVehicle creates.
    static VehiclePart* PartNamed(Vehicle* v, const char* name) {
        for (const Ref<VehiclePart>& part : v->parts)
            if (part && part->gameObject()->name == name) return part.get();
        return nullptr;
    }
    // The joints hold whatever the test does; it calls the break handler itself.
    static void Unbreakable(Vehicle* v) {
        // Call it after the first frame, which sets the vehicle's own limits on the joints and
        // would overwrite these. Parts without a joint, such as the chassis, are skipped.
        for (const Ref<VehiclePart>& part : v->parts)
            if (Joint* joint = part->partJoint.get()) {
                joint->SetBreakForce(Joint::Infinity);
                joint->SetBreakTorque(Joint::Infinity);
            }
    }
    static HingeJoint* WheelHinge(Vehicle* v) {
        return PartNamed(v, "FrontWheel")->GetComponent<HingeJoint>();
    }
};

TEST_F(VehicleTest, CreationGivesEveryBodyButCustomItemsAPartAndTheFirstRunSetsTheirJoints) {
    Vehicle* v = MakeVehicle();
    ASSERT_EQ(v->parts.size(), 4u);
    EXPECT_EQ(v->rbs().size(), 5u);
    // 20 + 3 + 4 + 1 + 2, the cargo included.
    EXPECT_FLOAT_EQ(v->totalMass(), 30);
    EXPECT_TRUE(dynamic_cast<VehicleWheel*>(PartNamed(v, "FrontWheel")));
    EXPECT_FALSE(dynamic_cast<VehicleWheel*>(PartNamed(v, "Seat")));
    EXPECT_EQ(PartNamed(v, "Cargo"), nullptr);
    Frame();
    Joint* seat = PartNamed(v, "Seat")->partJoint.get();
    ASSERT_TRUE(seat);
    EXPECT_FLOAT_EQ(seat->breakForce(), 4321);
    EXPECT_FLOAT_EQ(seat->breakTorque(), 8765);
    EXPECT_FLOAT_EQ(PartNamed(v, "Seat")->rigidbody->maxAngularVelocity(), 20);
    // Core: hung from a body without a joint of its own.
    const std::pair<const char*, bool> core[] = {
        {"Chassis", true}, {"FrontWheel", true}, {"Seat", true}, {"Lamp", false}};
    // The chassis has no joint at all, the wheel and the seat hang from the chassis, and the lamp
    // hangs from the seat, which is itself jointed.
    for (const auto& [name, isCore] : core) EXPECT_EQ(PartNamed(v, name)->corePart, isCore) << name;
    EXPECT_EQ(PartNamed(v, "Lamp")->vehicle(), v);
}

TEST_F(VehicleTest, TheEngineStartsTheMotorsScaledByPowerAndFlattensTheVehicle) {
    struct Case {
        float amount;
        float target;
        float force;
    };
    // Power scales both values: 0.5 turns -900 and 300 into -450 and 150. At power 0 the engine
    // still counts as running, with its motor on and no force.
    for (const Case c : {Case{0.5f, -450, 150}, Case{0, 0, 0}, Case{1, -900, 300}}) {
        SCOPED_TRACE(c.amount);
        Vehicle* v = MakeVehicle();
        Frame();
        v->startEngine(c.amount, nullptr);
        EXPECT_TRUE(v->running());
        ASSERT_EQ(v->wheels.size(), 1u);
        const JointMotor motor = WheelHinge(v)->motor();
        EXPECT_TRUE(WheelHinge(v)->useMotor());
        EXPECT_FLOAT_EQ(motor.targetVelocity, c.target);
        EXPECT_FLOAT_EQ(motor.force, c.force);
        EXPECT_TRUE(motor.freeSpin);
        for (const Ref<VehiclePart>& part : v->parts) {
            // The start lifts parts out of their nesting: the lamp was below the seat and the seat
            // below the chassis.
            EXPECT_EQ(part->transform().parent(), &v->transform());
            EXPECT_FALSE(part->rigidbody->isKinematic());
        }
        // Each power gets a new vehicle; the frame lets the old one go before the next is built.
        Destroy(v->gameObject());
        Frame();
    }
}

TEST_F(VehicleTest, StopEngineIsIgnoredInTheFirstSecondAndForceStopIsNot) {
    Vehicle* v = MakeVehicle();
    Frame();
    v->startEngine(1, nullptr);
    Frames(30);  // half a second
    v->stopEngine();
    EXPECT_TRUE(v->running());
    EXPECT_TRUE(WheelHinge(v)->useMotor());
    // 61 frames since the start, just over a second, so the stop is now accepted.
    Frames(31);
    v->stopEngine();
    EXPECT_FALSE(v->running());
    EXPECT_FALSE(WheelHinge(v)->useMotor());
    // Again, with the forced stop inside the first second.
    Vehicle* w = MakeVehicle();
    Frame();
    w->startEngine(1, nullptr);
    // No frame has passed since the start, the strictest case for the guard.
    w->ForceStopEngine();
    EXPECT_FALSE(w->running());
    EXPECT_FALSE(WheelHinge(w)->useMotor());
}

TEST_F(VehicleTest, AWheelWithoutAHingeIsAWheelThatNothingDrives) {
    Vehicle* v = nullptr;
    {
        BuildScope scope;
        GameObject* root = GameObject::Create("Vehicle");
        v = root->AddComponent<Vehicle>();
        // Has no hinge and still becomes a VehicleWheel, so the kind of part does not depend on
        // the joint.
        Body("BackWheel", &root->transform(), {0, 1, 0}, 2);
    }
    ASSERT_EQ(v->parts.size(), 1u);
    auto* wheel = dynamic_cast<VehicleWheel*>(v->parts[0].get());
    ASSERT_TRUE(wheel);
    EXPECT_FALSE(wheel->wheelHingeJoint);
    Frame();
    v->startEngine(1, nullptr);
    // Has to do nothing when there is no hinge to switch off.
    wheel->stopWheel();
    EXPECT_EQ(v->wheels.size(), 1u);
    EXPECT_TRUE(v->running());
}

TEST_F(VehicleTest, ABreakScoresTheMassAndTheForceAboveTheFreeUnits) {
    // The mass brings 25 points per unit, here 100. A force of 110 * 10000000 adds nothing to
    // that, as the next line shows, while 120 * 10000000 adds 2000.
    EXPECT_EQ(VehiclePart::BreakPoints(120 * 10000000.0f, 4), 2100);
    EXPECT_EQ(VehiclePart::BreakPoints(110 * 10000000.0f, 4), 100);
    EXPECT_EQ(VehiclePart::BreakPoints(5000, 7), 175);
    // The result is capped at the largest int32, since converting a float beyond that range is
    // undefined.
    EXPECT_EQ(VehiclePart::BreakPoints(std::numeric_limits<float>::max(), 1),
              std::numeric_limits<int32_t>::max());
}

TEST_F(VehicleTest, ABrokenCorePartStopsTheEngineAfterItsFirstSecondAndCountsAndScores) {
    Vehicle* v = MakeVehicle();
    Frame();
    // A joint broken by physics would add to the counts checked below.
    Unbreakable(v);
    // Breaks score during the run only, so the game has to be in that state first.
    Simulating();
    v->startEngine(1, nullptr);
    // The break asks for a stop, but the guard of the first second holds for it too; the count and
    // the score do not wait.
    PartNamed(v, "Seat")->OnJointBreak(120 * 10000000.0f);  // core, in the first second
    EXPECT_TRUE(v->running());
    EXPECT_EQ(v->totalBreaks, 1);
    EXPECT_EQ(score().vehicleScore, 2100) << score().totalScore;  // mass 4
    // Takes the engine past its first second, so the next core break can stop it.
    Frames(61);
    PartNamed(v, "Lamp")->OnJointBreak(1000);  // not core
    EXPECT_TRUE(v->running());
    EXPECT_EQ(v->totalBreaks, 2);
    EXPECT_EQ(score().totalScore, 2100 + 25);
    PartNamed(v, "FrontWheel")->OnJointBreak(1000);  // core, later
    EXPECT_FALSE(v->running());
    EXPECT_EQ(v->totalBreaks, 3);
    EXPECT_EQ(score().totalScore, 2125 + 75);  // mass 3
    // Outside the run a break still counts, but scores nothing.
    gc->SetStateForTests(GAMESTATE::POSTGAME);
    PartNamed(v, "Chassis")->OnJointBreak(1000);
    EXPECT_EQ(v->totalBreaks, 4);
    // In the run, the chassis with its mass of 20 would have brought 500 points.
    EXPECT_EQ(score().totalScore, 2200);
}

TEST_F(VehicleTest, ARealJointBreakReachesThePart) {
    Vehicle* v = MakeVehicle();
    Frame();
    Simulating();
    Joint* lamp = PartNamed(v, "Lamp")->partJoint.get();
    Unbreakable(v);
    // Has to follow Unbreakable, which would otherwise lift this limit again; the lamp is now the
    // one joint that can give way.
    lamp->SetBreakForce(4321);
    v->startEngine(1, nullptr);
    // Comes after the start because a kinematic body ignores forces. The impulse asks for 200
    // units per second from a mass of 1; holding that back within a 1/60 second step takes about
    // 12000, well over 4321.
    PartNamed(v, "Lamp")->rigidbody->AddForce({0, 200, 0}, ForceMode::Impulse);
    Frames(2);
    EXPECT_FALSE(PartNamed(v, "Lamp")->partJoint);
    EXPECT_EQ(v->totalBreaks, 1);
    EXPECT_EQ(score().vehicleScore, 25);  // mass 1; the force is far below the free units
}

TEST_F(VehicleTest, ThePadPushesOnlyTheBodiesOfARunningVehicle) {
    Vehicle* v = MakeVehicle();
    Doll* doll = MakeDoll({20, 0, 0});
    GameObject* padObject = GameObject::Create("SpeedBost");
    padObject->transform().SetRotation(Quaternion::Euler({0, 0, 90}));  // pushes up
    auto* pad = padObject->AddComponent<SpeedBost>();
    pad->_force = 600;
    Frame();
    Collider* seat = PartNamed(v, "Seat")->GetComponent<Collider>();
    Collider* hand = doll->parts.at("RightHand")->GetComponent<Collider>();
    GameObject* prop = GameObject::Create("Crate");
    prop->AddComponent<Rigidbody>();
    Collider* crate = prop->AddComponent<BoxCollider>();
    // Called directly, so no overlap is needed. The pad keeps the force of its last push in its
    // force field, and zero there means that nothing was pushed.
    for (Collider* c : {seat, hand, crate}) pad->OnTriggerStay(*c);
    EXPECT_EQ(pad->force, Vector3::zero()) << "the engine has not started";
    v->startEngine(1, nullptr);
    Launch(doll, 0);
    Weightless(doll);
    // Tried before the seat, since a push of the seat leaves its force in the field and would hide
    // the result for these two.
    for (Collider* c : {hand, crate}) pad->OnTriggerStay(*c);
    EXPECT_EQ(pad->force, Vector3::zero()) << "dolls and props stay unpushed";
    pad->OnTriggerStay(*seat);
    EXPECT_NEAR(pad->force.y, 600, 1e-3f);
    EXPECT_NEAR(pad->force.x, 0, 1e-3f);
    const float before = PartNamed(v, "Seat")->rigidbody->velocity().y;
    // The added force turns into speed in the physics step, so the velocity is compared across one
    // frame.
    Frame();
    EXPECT_GT(PartNamed(v, "Seat")->rigidbody->velocity().y, before);
    v->ForceStopEngine();
    // Clears what the earlier push left, or the last check would see the old 600.
    pad->force = {};
    pad->OnTriggerStay(*seat);
    EXPECT_EQ(pad->force, Vector3::zero()) << "a stopped engine is not pushed";
}

TEST_F(DollTest, AKitHangsOnItsPartAndIsFixedToItsBodyAtTheLaunch) {
    Doll* doll = MakeDoll();
    BuildScope scope;
    GameObject* kitObject = GameObject::Create("Helmet");
    kitObject->layer = kDollLayer;
    auto* kit = kitObject->AddComponent<Kit>();
    kit->partToAttach = "Head";
    kit->localAttachPosition = {0.1f, 0.9f, 0};
    auto* body = kitObject->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    kitObject->AddComponent<SphereCollider>();
    // Tilted on purpose: attaching has to reset the rotation relative to the head, which is
    // checked below.
    kitObject->transform().SetRotation(Quaternion::Euler({0, 0, 40}));
    Frame();
    kit->Attach(doll);
    Transform* head = &doll->parts.at("Head")->transform();
    EXPECT_EQ(kitObject->transform().parent(), head);
    EXPECT_EQ(kitObject->transform().localPosition(), (Vector3{0.1f, 0.9f, 0}));
    EXPECT_NEAR(kitObject->transform().localEulerAngles().z, 0, 1e-3f);
    // The launch takes the kit off its parent, and its place in the world must not jump when that
    // happens.
    const Vector3 before = kitObject->transform().position();
    Launch(doll, 0);
    kit->StartSimulate(doll);
    EXPECT_EQ(kitObject->transform().parent(), nullptr);
    EXPECT_LT((kitObject->transform().position() - before).magnitude(), 1e-4f);
    ASSERT_TRUE(kit->joint());
    // From here the joint to the head's body holds the kit in place of the parent link, which is
    // also why the kit's own body stops being kinematic.
    EXPECT_EQ(kit->joint()->connectedBody(), doll->parts.at("Head")->rigidbody.get());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(kit->useKit(), 0);
    kit->Detach();
    EXPECT_FALSE(kit->joint());
}

TEST_F(DollTest, AKitForAPartTheDollLacksStaysWhereItIs) {
    Doll* doll = MakeDoll();
    auto* kit = GameObject::Create("Wing")->AddComponent<Kit>();
    kit->partToAttach = "Tail";
    Frame();
    LogCapture log;
    // A missing part is logged as an error that names it, and the kit keeps its parent, here none.
    kit->Attach(doll);
    EXPECT_EQ(kit->transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tail"));
}

}  // namespace
}  // namespace crashlab::testing
