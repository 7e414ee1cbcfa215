// Bodies, colliders and joints in object templates: a pendulum scene read, instantiated and
// simulated; every field written back as it was given; clones; and the errors content can make.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/EngineFixture.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TemplateWriter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsContent.h"
#include "platform/physics/Rigidbody.h"

namespace crashlab::testing {
namespace {

// A hook (kinematic), a box hanging from it on a sprung, limited hinge that starts level and
// swings down, a crate that falls through a trigger onto a ground chain.
constexpr const char* kPendulum = R"({"name": "Pendulum", "children": [
  {"name": "Ground", "position": [0, -4, 0], "components": [
    {"type": "ChainCollider", "points": [[-20, 0], [20, 0]], "thickness": 2, "friction": 0.9}]},
  {"name": "Hook", "position": [0, 2, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "SphereCollider", "radius": 0.1}]},
  {"name": "Bob", "position": [1.5, 2, 0], "components": [
    {"type": "Rigidbody", "mass": 3, "angularDrag": 0.2, "constraints": 56,
     "collisionDetectionMode": "ContinuousDynamic", "interpolation": "Interpolate",
     "centerOfMass": [0.1, 0, 0]},
    {"type": "BoxCollider", "size": [1, 0.5, 1], "friction": 0.3},
    {"type": "HingeJoint", "connectedBody": "Hook", "anchor": [-1.5, 0, 0],
     "useLimits": true, "limits": {"min": -45, "max": 45},
     "useSpring": true, "spring": {"spring": 5, "damper": 0.5},
     "breakForce": null, "breakTorque": 1e6}]},
  {"name": "Sensor", "position": [-6, -3.5, 0], "components": [
    {"type": "SphereCollider", "isTrigger": true, "radius": 0.5, "center": [0, -0.25, 0]}]},
  {"name": "Crate", "position": [-6, 0, 0], "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider"}]}
]})";

// Fixture whose registry is the single list of component types in use: parsing, cloning and
// writing back all receive it, so a type missing from it would be unknown to each of these steps.
class PhysicsContentTest : public EngineTest {
  protected:
    ComponentRegistry registry;

    // Runs before each test body, so type names such as "HingeJoint" are already known when the
    // first template is parsed.
    void SetUp() override { RegisterPhysicsComponents(registry); }
    // Gives an empty optional when the template is refused, with the reason in error if the caller
    // passed one. The source name "fx.json" is what the error messages start with, and
    // WrongFieldsAreRefusedWithTheirPath matches on it.
    std::optional<Template> Parse(const std::string& json, std::string* error = nullptr) {
        return Template::Parse(json, "fx.json", error, {&registry});
    }
    // Parses and instantiates in one go. A refusal is recorded with EXPECT, because ASSERT cannot
    // be used in a function that returns a value; the caller therefore gets null and has to ASSERT
    // on the result before using it.
    GameObject* Make(const std::string& json) {
        std::string error;
        auto t = Parse(json, &error);
        EXPECT_TRUE(t) << error;
        return t ? Instantiate(*t) : nullptr;
    }
    // Looks a child up by name and gives null if there is none, so a misspelt name shows up as a
    // null pointer at the caller.
    static GameObject* Child(GameObject* root, const char* name) {
        Transform* t = root->transform().Find(name);
        return t ? t->gameObject() : nullptr;
    }
};

// Works in two halves: the fields are compared straight after instantiation, before a frame has
// run, and then the scene is simulated to show that the joint, limit and trigger settings really
// act.
TEST_F(PhysicsContentTest, PendulumReadsBackAndSwingsOnItsHinge) {
    GameObject* root = Make(kPendulum);
    ASSERT_TRUE(root);
    GameObject* hook = Child(root, "Hook");
    GameObject* bob = Child(root, "Bob");
    GameObject* crate = Child(root, "Crate");
    ASSERT_TRUE(hook && bob && crate);

    const auto& body = *bob->GetComponent<Rigidbody>();
    // Exact float comparison is right in this half: the values are stored and not computed, so 0.2
    // from the text has to equal the literal 0.2f.
    EXPECT_EQ(body.mass(), 3.0f);
    EXPECT_EQ(body.angularDrag(), 0.2f);
    EXPECT_EQ(static_cast<int>(body.constraints()), 56);
    EXPECT_EQ(body.collisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(body.interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(body.centerOfMassIsSet());
    EXPECT_EQ(body.centerOfMass(), Vector3(0.1f, 0, 0));
    // The crate gives no centerOfMass, so its flag must stay false. Together with the bob this
    // shows that the flag follows the content.
    EXPECT_FALSE(crate->GetComponent<Rigidbody>()->centerOfMassIsSet());
    EXPECT_TRUE(hook->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(hook->GetComponent<Rigidbody>()->useGravity());

    const auto& box = *bob->GetComponent<BoxCollider>();
    EXPECT_EQ(box.size(), Vector3(1, 0.5f, 1));
    EXPECT_EQ(box.friction(), 0.3f);

    const auto& hinge = *bob->GetComponent<HingeJoint>();
    // The content names the object "Hook"; the joint must end up pointing at the very Rigidbody of
    // the instantiated hook, hence the pointer comparison.
    EXPECT_EQ(hinge.connectedBody(), hook->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge.anchor(), Vector3(-1.5f, 0, 0));
    EXPECT_TRUE(hinge.useLimits());
    EXPECT_EQ(hinge.limits().min, -45.0f);
    EXPECT_EQ(hinge.limits().max, 45.0f);
    EXPECT_TRUE(hinge.useSpring());
    EXPECT_EQ(hinge.spring().spring, 5.0f);
    EXPECT_EQ(hinge.spring().damper, 0.5f);
    EXPECT_EQ(hinge.spring().targetPosition, 0.0f);  // left out
    EXPECT_FALSE(hinge.useMotor());
    // JSON has no way to write infinity, so null in the content stands for a joint that does not
    // break, and it is held as an infinite force.
    EXPECT_TRUE(std::isinf(hinge.breakForce()));
    EXPECT_EQ(hinge.breakTorque(), 1e6f);

    const auto& chain = *Child(root, "Ground")->GetComponent<ChainCollider>();
    // ASSERT, because the next line indexes the second point and would read past the end of a
    // shorter list.
    ASSERT_EQ(chain.points().size(), 2u);
    EXPECT_EQ(chain.points()[1], Vector2(20, 0));
    EXPECT_EQ(chain.thickness(), 2.0f);
    EXPECT_EQ(chain.friction(), 0.9f);
    const auto& sensor = *Child(root, "Sensor")->GetComponent<SphereCollider>();
    EXPECT_TRUE(sensor.isTrigger());
    EXPECT_EQ(sensor.radius(), 0.5f);
    EXPECT_EQ(sensor.center(), Vector3(0, -0.25f, 0));

    Frames(120);  // two seconds

    // The bob fell, but only as far as the hinge and its lower limit let it.
    const Vector3 hookAt = hook->transform().position();
    const Vector3 bobAt = bob->transform().position();
    // At the -45 degree limit the bob's centre is 1.5 * sin 45, about 1.06, below the hook at y =
    // 2. That puts it near 0.94, well under the 1.5 asked for here.
    EXPECT_LT(bobAt.y, 1.5f);
    // The anchor lies 1.5 from the bob's origin, so the distance to the hook must keep that length
    // however far the bob has swung.
    EXPECT_NEAR((bobAt - hookAt).magnitude(), 1.5f, 0.05f);
    EXPECT_NEAR(hinge.angle(), -45.0f, 3.0f);
    // The anchor is in the bob's local space. Taken to world space it has to coincide with the
    // hook, which checks the rotation as well as the distance.
    EXPECT_NEAR((bob->transform().TransformPoint(hinge.anchor()) - hookAt).magnitude(), 0, 0.05f);
    EXPECT_EQ(hookAt, Vector3(0, 2, 0));           // kinematic: the joint does not drag it down
    EXPECT_TRUE(bob->GetComponent<HingeJoint>());  // unbroken

    // The crate fell through the trigger sphere and rests on the ground chain (top at y = -4).
    EXPECT_NEAR(crate->transform().position().y, -3.5f, 0.05f);
}

// Each case: the components of the root (which has a child "Other" with a body); every key of the
// last component must be written back exactly as given.
struct RoundTrip {
    // Doubles as the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Raw JSON pasted between the brackets of the components array. It may hold several components
    // separated by commas, as the joint cases do to put a Rigidbody ahead of the joint.
    const char* components;
};

class PhysicsContentRoundTrip : public PhysicsContentTest,
                                public ::testing::WithParamInterface<RoundTrip> {};

// Takes text to object and back to JSON, then compares with the text parsed directly, so neither
// reading nor writing can lose a field unnoticed.
TEST_P(PhysicsContentRoundTrip, EveryFieldIsWrittenAsGiven) {
    const std::string json =
        std::string(R"({"name": "Root", "components": [)") + GetParam().components +
        R"(], "children": [{"name": "Other", "components": [{"type": "Rigidbody"}]}]})";
    GameObject* root = Make(json);
    ASSERT_TRUE(root);
    const ContentJson given = ContentJson::parse(json)["components"].back();
    // Both sides take the last component, which relies on the writer keeping the components in the
    // order they were given.
    const ContentJson written = ObjectToTemplateJson(*root, registry)["components"].back();
    // Walks the given keys, so the writer may add further ones. A key it left out compares as
    // "(missing)", which makes the failure readable.
    for (const auto& item : given.items())
        EXPECT_EQ(written.contains(item.key()) ? written[item.key()] : ContentJson("(missing)"),
                  item.value())
            << item.key() << " in " << written.dump();
}

// The RigidbodyDefaults case spells out plain values, among them a null centerOfMass, so a writer
// that drops such fields as unneeded would fail it. The closing lambda turns each case's name into
// its test name.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsContentRoundTrip,
    ::testing::Values(
        RoundTrip{"Rigidbody", R"(
            {"type": "Rigidbody", "mass": 2.5, "centerOfMass": [0, 0.25, 0], "isKinematic": true,
             "useGravity": false, "drag": 0.5, "angularDrag": 1.5, "maxAngularVelocity": 20,
             "constraints": 64, "collisionDetectionMode": "Continuous",
             "interpolation": "Extrapolate"})"},
        RoundTrip{"RigidbodyDefaults", R"({"type": "Rigidbody", "centerOfMass": null,
             "mass": 1, "drag": 0, "angularDrag": 0.05, "maxAngularVelocity": 7,
             "constraints": 0, "collisionDetectionMode": "Discrete", "interpolation": "None"})"},
        RoundTrip{"BoxCollider", R"({"type": "BoxCollider", "isTrigger": true, "friction": 0.25,
             "center": [0.5, 0, 0], "size": [2, 1, 0.5]})"},
        RoundTrip{"SphereCollider", R"({"type": "SphereCollider", "isTrigger": false,
             "friction": 1, "center": [0, 1, 0], "radius": 0.75})"},
        RoundTrip{"CapsuleCollider", R"({"type": "CapsuleCollider", "center": [0, 0, 0.5],
             "radius": 0.25, "height": 3, "direction": 0, "friction": 0})"},
        RoundTrip{"PolygonCollider", R"({"type": "PolygonCollider",
             "points": [[0, 0], [1, 0], [0, 1]], "offset": [0.5, -0.5], "depth": 0.2})"},
        RoundTrip{"ChainCollider", R"({"type": "ChainCollider",
             "points": [[-3, 1], [0, 0], [3, 1]], "thickness": 0.5, "depth": 4})"},
        RoundTrip{"HingeJoint", R"({"type": "Rigidbody"},
            {"type": "HingeJoint", "connectedBody": {"ref": "Other", "component": "Rigidbody"},
             "anchor": [0.5, 1, 0], "breakForce": 400, "breakTorque": null,
             "enableCollision": true, "enablePreprocessing": false,
             "useSpring": true, "spring": {"spring": 30, "damper": 2, "targetPosition": 15},
             "useMotor": true, "motor": {"targetVelocity": -90, "force": 12, "freeSpin": true},
             "useLimits": true, "limits": {"min": -30, "max": 70}})"},
        RoundTrip{"FixedJoint", R"({"type": "Rigidbody"},
            {"type": "FixedJoint", "connectedBody": null, "anchor": [0, -1, 0],
             "breakForce": null, "breakTorque": 25})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clones a live object instead of parsing a second time, so settings and references have to be
// carried over from the components themselves.
TEST_F(PhysicsContentTest, ClonesKeepSettingsAndJoinTheirOwnBodies) {
    GameObject* root = Make(kPendulum);
    ASSERT_TRUE(root);
    GameObject* copy = Instantiate(root, nullptr, registry);
    ASSERT_TRUE(copy);
    GameObject* bob = Child(copy, "Bob");
    const auto& hinge = *bob->GetComponent<HingeJoint>();
    // The reference must be redirected to the hook inside the copy. A pointer copied as it is
    // would tie the cloned bob to the original's hook.
    EXPECT_EQ(hinge.connectedBody(), Child(copy, "Hook")->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge.limits().min, -45.0f);
    EXPECT_EQ(hinge.spring().damper, 0.5f);
    EXPECT_TRUE(std::isinf(hinge.breakForce()));
    EXPECT_EQ(bob->GetComponent<Rigidbody>()->mass(), 3.0f);
    EXPECT_EQ(bob->GetComponent<Rigidbody>()->centerOfMass(), Vector3(0.1f, 0, 0));
    // A centre left to the colliders stays so, instead of being fixed where the original had it.
    EXPECT_FALSE(Child(copy, "Crate")->GetComponent<Rigidbody>()->centerOfMassIsSet());
    EXPECT_TRUE(Child(copy, "Sensor")->GetComponent<SphereCollider>()->isTrigger());
}

// Each case: a second component of the root, and the line expected for it (path and message).
struct Refused {
    // Placed after a plain Rigidbody, which is why the expected paths say components[1]; it also
    // gives the joint cases a body on the same object.
    const char* component;
    // Searched for as a part of the whole error. Entries that end after the path and colon fix
    // where the error is reported and leave the wording open.
    const char* line;
};

TEST_F(PhysicsContentTest, WrongFieldsAreRefusedWithTheirPath) {
    // Some values sit just past an edge: 57 is the accepted 56 plus 1, which is no freeze flag,
    // and direction 3 follows the last axis, 2. "Nowhere" names no object, while "Plain" exists
    // but has no Rigidbody to connect to.
    const Refused cases[] = {
        {R"({"type": "Rigidbody", "masss": 2})",
         R"($.components[1].masss: Rigidbody has no field "masss")"},
        {R"({"type": "Rigidbody", "mass": "heavy"})",
         R"($.components[1].mass: expected a number, got "heavy")"},
        {R"({"type": "Rigidbody", "mass": 0})",
         "$.components[1].mass: expected a mass above 0, got 0"},
        {R"({"type": "Rigidbody", "constraints": 57})",
         "$.components[1].constraints: expected a sum of freeze flags"},
        {R"({"type": "Rigidbody", "collisionDetectionMode": "Sometimes"})",
         "$.components[1].collisionDetectionMode: "},
        {R"({"type": "CapsuleCollider", "direction": 3})",
         "$.components[1].direction: expected an axis 0 (x), 1 (y) or 2 (z), got 3"},
        {R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0]]})",
         "$.components[1].points: expected an outline of 3 or more points"},
        {R"({"type": "ChainCollider", "points": [[0, 0], [1]]})", "$.components[1].points[1]: "},
        {R"({"type": "BoxCollider", "isTrigger": 1})", "$.components[1].isTrigger: "},
        {R"({"type": "HingeJoint", "limits": {"min": 10, "max": -10}})",
         "$.components[1].limits: limits need min <= max"},
        {R"({"type": "HingeJoint", "spring": {"stiffness": 3}})",
         "$.components[1].spring.stiffness: unknown key"},
        {R"({"type": "HingeJoint", "motor": {"force": "lots"}})",
         R"($.components[1].motor.force: expected a number, got "lots")"},
        {R"({"type": "HingeJoint", "connectedBody": "Nowhere"})",
         "$.components[1].connectedBody: "},
        {R"({"type": "HingeJoint", "connectedBody": "Plain"})", "$.components[1].connectedBody: "},
        {R"({"type": "FixedJoint", "breakForce": -1})",
         "$.components[1].breakForce: expected a number of 0 or more, or null for never"},
    };
    for (const Refused& c : cases) {
        const std::string json = std::string(R"({"name": "Root", "components": [)") +
                                 R"({"type": "Rigidbody"}, )" + c.component +
                                 R"(], "children": [{"name": "Plain"}]})";
        std::string error;
        // The error has to come from parsing alone, since nothing is instantiated here. EXPECT
        // lets the loop go on, so one run reports each case that fails.
        EXPECT_FALSE(Parse(json, &error)) << c.component;
        EXPECT_NE(error.find(std::string("fx.json: ") + c.line), std::string::npos)
            << c.component << "\n  gave: " << error;
    }
}

}  // namespace
}  // namespace crashlab::testing
