// Object templates: the component registry, reading template JSON (values, references, errors),
// the template library, instantiating templates and cloning live objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplateWriter.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace crashlab::testing {
namespace {

// The values have a gap on purpose of the tests: Calm is 0, Angry 5 and Sleepy 6. A numeric 5 is
// therefore accepted as Angry, while 1 lies between two values and must be refused.
enum class Mood { Calm, Angry = 5, Sleepy };

// Limb and Probe refer to each other, so Limb needs this name before the class is defined.
class Probe;

class Limb : public Behaviour {
  public:
    // The doll's limbs have lengths 0.5, 2.5 and 3, so a limb still at 1 shows that its value was
    // not set.
    float length = 1;
    Ref<Probe> owner;
    // Counted apart from enableCount, because a disabled component on an active object gets Awake
    // but not OnEnable. A count, unlike a flag, would also show a second call.
    int awakeCount = 0;
    int enableCount = 0;
    void Awake() override { ++awakeCount; }
    void OnEnable() override { ++enableCount; }
};

// Carries a field of every kind, and notes what it saw in Awake.
class Probe : public Behaviour {
  public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float mass = 0;
    double precise = 0;
    std::string label;
    Vector2 size;
    Vector3 offset;
    Quaternion tilt;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int32_t> counts;
    std::vector<Mood> moods;
    std::vector<Vector3> points;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // generic code that fills a vector through element references does not fit it. It needs a test
    // of its own.
    std::vector<bool> switches;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Limb> partner;
    // Accepts a component of a base type, so binding has to pick the first component that is a
    // Behaviour instead of matching one registered name.
    Ref<Behaviour> anyBehaviour;
    std::vector<Ref<Limb>> limbs;
    TemplateRef effect;

    bool awoken = false;
    // The -1 here and in the two fields like it means that Awake has not run. mass itself starts
    // at 0, so 0 here would mean that Awake ran before the value was set.
    float massInAwake = -1;
    int childrenInAwake = -1;
    float partnerLengthInAwake = -1;
    bool started = false;
    // Copies what is visible at this moment, so a test can tell values set before Awake from
    // values set later. An empty partner leaves -1, which no limb in the doll has as its length.
    void Awake() override {
        awoken = true;
        massInAwake = mass;
        childrenInAwake = transform().childCount();
        partnerLengthInAwake = partner ? partner->length : -1;
    }
    void Start() override { started = true; }
};

// A plain component: no lifecycle, no enabled flag.
class Marker : public Component {
  public:
    int32_t id = 0;
};

// Never registered.
class Unlisted : public Behaviour {};

// Fills a registry with the enum and the three component types. It can be run again on the same
// registry, which the registry test does. The order of the enum names matters: error messages list
// them as given here, "(Calm, Angry, Sleepy)". A field added to Probe also changes the count of 21
// checked there.
void RegisterTestComponents(ComponentRegistry& registry) {
    registry.RegisterEnum<Mood>(
        "Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy}});
    registry.Register<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("big", &Probe::big)
        .Field("mass", &Probe::mass)
        .Field("precise", &Probe::precise)
        .Field("label", &Probe::label)
        .Field("size", &Probe::size)
        .Field("offset", &Probe::offset)
        .Field("tilt", &Probe::tilt)
        .Field("tint", &Probe::tint)
        .Field("mood", &Probe::mood)
        .Field("counts", &Probe::counts)
        .Field("moods", &Probe::moods)
        .Field("points", &Probe::points)
        .Field("switches", &Probe::switches)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("partner", &Probe::partner)
        .Field("anyBehaviour", &Probe::anyBehaviour)
        .Field("limbs", &Probe::limbs)
        .Field("effect", &Probe::effect);
    registry.Register<Limb>("Limb").Field("length", &Limb::length).Field("owner", &Limb::owner);
    registry.Register<Marker>("Marker").Field("id", &Marker::id);
}

// Allows 1e-4 on each axis, for positions that went through rotation and scale arithmetic. The
// text names the checked value in the failure message, since the line reported is the one in this
// helper.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// A quaternion and its negation describe the same rotation, so comparing the four numbers could
// fail for equal rotations. The angle between the two is what counts.
void ExpectSameRotation(Quaternion actual, Quaternion expected, const char* what) {
    EXPECT_LT(Quaternion::Angle(actual, expected), 1e-2) << what;
}

// The parts of one instance of doll.json.
struct Doll {
    GameObject* root = nullptr;
    Probe* probe = nullptr;
    GameObject* head = nullptr;
    GameObject* arm = nullptr;
    GameObject* leg = nullptr;
    Limb* headLimb = nullptr;
    Limb* armLimb = nullptr;
    Limb* legLimb = nullptr;

    // Looks the parts up by path and leaves a pointer null when its object or component is absent,
    // also for a null root. A failed Instantiate can thus be passed straight in, and the test
    // finds out through complete().
    explicit Doll(GameObject* go) : root(go) {
        if (!root) return;
        probe = root->GetComponent<Probe>();
        Transform& t = root->transform();
        if (Transform* h = t.Find("Body/Head")) head = h->gameObject();
        if (Transform* a = t.Find("Body/Arm")) arm = a->gameObject();
        if (Transform* l = t.Find("Body/Leg")) leg = l->gameObject();
        if (head) headLimb = head->GetComponent<Limb>();
        if (arm) armLimb = arm->GetComponent<Limb>();
        if (leg) legLimb = leg->GetComponent<Limb>();
    }
    // A limb pointer is only set when its object was found, so these four checks cover root, head,
    // arm and leg too. Tests assert this before they dereference a part.
    bool complete() const { return probe && headLimb && armLimb && legLimb; }
};

class TemplateTest : public EngineTest {
  protected:
    ComponentRegistry registry;
    // Must stay below registry: members are built in the order of declaration, and the initializer
    // uses the registry. Template files are read from the "templates" folder inside the fixtures
    // folder.
    TemplateLibrary library{CRASHLAB_TEST_FIXTURES, registry};

    // The library already exists by now, built with a registry that had no test types. They are
    // added here, before a test body makes its first Get.
    void SetUp() override { RegisterTestComponents(registry); }

    // Passes the library along so that template references in the parsed text can be resolved.
    // Expected messages start with "bad.json" because of the source name given here.
    std::optional<Template> Parse(std::string_view json, std::string* error = nullptr) {
        return Template::Parse(json, "bad.json", error, {&registry, &library});
    }

    const Template& DollTemplate() {
        if (const Template* doll = library.Get("doll")) return *doll;
        ADD_FAILURE() << library.ErrorOf("doll");
        fallback_ = Parse(R"({"name": "no doll"})");
        return *fallback_;
    }

    // A root holding one Probe whose fields are `fields` (JSON object members).
    Probe* ProbeWith(const std::string& fields, std::string* error = nullptr) {
        // The text is pasted in after the "type" member, so it must be one or more JSON members
        // without a trailing comma, such as "count": 3.0. A parse failure gives null, with the
        // reason in error.
        auto parsed =
            Parse(R"({"name": "P", "components": [{"type": "Probe", )" + fields + "}]}", error);
        if (!parsed) return nullptr;
        GameObject* go = Instantiate(*parsed);
        return go ? go->GetComponent<Probe>() : nullptr;
    }

  private:
    // Kept as a member because DollTemplate returns a reference to it that has to outlive the
    // call.
    std::optional<Template> fallback_;
};

// ---- instantiating -----------------------------------------------------------------------------

TEST_F(TemplateTest, InstantiatesTheHierarchyWithPoseTagsLayersAndActiveFlags) {
    // This pose replaces the one in the template, whose position is (1, 2, 0), as the second half
    // of the test shows.
    GameObject* root = Instantiate(DollTemplate(), Vector3{10, 0, 0}, Quaternion::Euler(0, 0, 90));
    Doll doll(root);
    ASSERT_TRUE(doll.complete());

    EXPECT_EQ(root->name, "Doll");
    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->layer, 8);
    EXPECT_EQ(root->transform().parent(), nullptr);
    ExpectNear(root->transform().position(), {10, 0, 0}, "root at the given position");
    EXPECT_NEAR(root->transform().eulerAngles().z, 90, 1e-3);

    Transform& body = *root->transform().Find("Body");
    EXPECT_NEAR(body.localEulerAngles().z, 30, 1e-3);
    ExpectNear(body.localScale(), {2, 2, 1}, "body scale");
    // Local values stay as written in the template, although Body above the arm is turned by 30
    // degrees and scaled by 2.
    ExpectNear(doll.arm->transform().localPosition(), {1, 0, 0}, "arm position");
    EXPECT_EQ(body.childCount(), 3);
    EXPECT_EQ(body.GetChild(0)->gameObject(), doll.head);  // file order kept
    EXPECT_EQ(doll.head->tag, "Head");
    // The inactive head was still found through its path and counted among Body's children; being
    // inactive does not hide it from either.
    EXPECT_FALSE(doll.head->activeSelf());
    // 31 is the highest layer a template accepts; 32 is one of the error cases further down.
    EXPECT_EQ(root->transform().Find("Shadow")->gameObject()->layer, 31);
    ASSERT_EQ(doll.arm->components().size(), 3u);  // Transform, Marker, Limb in file order
    EXPECT_EQ(doll.arm->GetComponent<Marker>()->id, 7);
    EXPECT_FALSE(doll.legLimb->enabled());
    EXPECT_TRUE(doll.armLimb->enabled());

    // Without a pose the root keeps the template's own, relative to the parent.
    GameObject* holder = GameObject::Create("Holder");
    // Moves the holder away from the origin so that local and world positions differ: 100 + 1
    // gives the 101 checked below, with y staying 2.
    holder->transform().SetPosition({100, 0, 0});
    GameObject* child = Instantiate(DollTemplate(), &holder->transform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform().parent(), &holder->transform());
    ExpectNear(child->transform().localPosition(), {1, 2, 0}, "template pose");
    ExpectNear(child->transform().position(), {101, 2, 0}, "under the parent");
}

TEST_F(TemplateTest, SetsFieldsOfEveryKind) {
    Doll doll(Instantiate(DollTemplate()));
    ASSERT_TRUE(doll.complete());
    const Probe& p = *doll.probe;
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -42);
    EXPECT_EQ(p.big, 9007199254740993);  // exact: 2^53 + 1 does not survive a trip through double
    EXPECT_EQ(p.mass, 3.0f);             // an integer in a float field
    // Exact on purpose. Had the value passed through a float on its way, it would come back as
    // about 0.1000000015 and differ from 0.1.
    EXPECT_EQ(p.precise, 0.1);
    EXPECT_EQ(p.label, "ragdoll");
    EXPECT_EQ(p.size, Vector2(2, 0.5f));
    EXPECT_EQ(p.offset, Vector3(1, -2, 3.5f));
    ExpectSameRotation(p.tilt, Quaternion::Euler(0, 0, 90), "tilt");
    EXPECT_EQ(p.tint, Color::FromRGBA8(255, 128, 0, 64));
    EXPECT_EQ(p.mood, Mood::Angry);
    EXPECT_EQ(p.counts, (std::vector<int32_t>{1, 2, 3}));
    // Sleepy comes before Calm, which is neither the order of declaration nor of value, so the
    // list must keep the order of the file.
    EXPECT_EQ(p.moods, (std::vector<Mood>{Mood::Sleepy, Mood::Calm}));
    EXPECT_EQ(p.points, (std::vector<Vector3>{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(p.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p.effect.name(), "spark");
    EXPECT_EQ(doll.headLimb->length, 0.5f);
    EXPECT_EQ(doll.legLimb->length, 3.0f);
}

TEST_F(TemplateTest, ReferencesBindToEachInstancesOwnObjects) {
    Doll first(Instantiate(DollTemplate()));
    // Built from the same template object as the first doll, so references resolved once and
    // stored in the template would show up here as pointers into the first doll.
    Doll second(Instantiate(DollTemplate(), Vector3{5, 0, 0}, Quaternion::identity()));
    ASSERT_TRUE(first.complete());
    ASSERT_TRUE(second.complete());
    ASSERT_NE(first.root, second.root);

    for (const Doll* doll : {&first, &second}) {
        const Probe& p = *doll->probe;
        EXPECT_EQ(p.target.get(), doll->head);
        EXPECT_EQ(p.anchor.get(), &doll->arm->transform());
        EXPECT_EQ(p.partner.get(), doll->armLimb);
        // The first Behaviour on the arm: the Marker before it is not one.
        EXPECT_EQ(p.anyBehaviour.get(), doll->armLimb);
        // An assertion, not an expectation, because the next lines index the vector.
        ASSERT_EQ(p.limbs.size(), 2u);
        EXPECT_EQ(p.limbs[0].get(), doll->armLimb);
        EXPECT_EQ(p.limbs[1].get(), doll->legLimb);
        EXPECT_EQ(doll->armLimb->owner.get(), doll->probe);
        EXPECT_EQ(doll->headLimb->owner.get(), doll->probe);  // "." is the root
        // The leg names no owner, so its reference has to stay empty instead of picking up the
        // probe that the other two limbs have.
        EXPECT_FALSE(doll->legLimb->owner);
    }

    // Independent copies: changing or destroying one leaves the other as it was.
    first.probe->mass = 50;
    first.probe->counts.push_back(4);
    EXPECT_EQ(second.probe->mass, 3.0f);
    EXPECT_EQ(second.probe->counts.size(), 3u);
    Destroy(first.root);
    // The reference reads as empty right after Destroy, with no Frame in between, while the other
    // doll's reference to its own arm still holds.
    EXPECT_FALSE(first.probe->partner);
    EXPECT_EQ(second.probe->partner.get(), second.armLimb);
}

TEST_F(TemplateTest, AwakeRunsInsideInstantiateAndSeesValuesChildrenAndOtherComponents) {
    // No Frame is called until further down, so what is checked before it must have happened
    // inside Instantiate.
    Doll doll(Instantiate(DollTemplate()));
    ASSERT_TRUE(doll.complete());
    EXPECT_TRUE(doll.probe->awoken);
    EXPECT_EQ(doll.probe->massInAwake, 3.0f);
    // Body and Shadow. Had Awake run before the children were attached, this would be 0.
    EXPECT_EQ(doll.probe->childrenInAwake, 2);
    EXPECT_EQ(doll.probe->partnerLengthInAwake, 2.5f);  // another component's value, set already
    // Start is held back until the first frame, unlike Awake.
    EXPECT_FALSE(doll.probe->started);

    EXPECT_EQ(doll.armLimb->awakeCount, 1);
    EXPECT_EQ(doll.armLimb->enableCount, 1);
    EXPECT_EQ(doll.legLimb->awakeCount, 1);  // disabled: awake, not enabled
    EXPECT_EQ(doll.legLimb->enableCount, 0);
    EXPECT_EQ(doll.headLimb->awakeCount, 0);  // inactive: waits for activation

    Frame();
    EXPECT_TRUE(doll.probe->started);
    doll.head->SetActive(true);
    // Read without another Frame: activating the object runs the waiting Awake within SetActive.
    EXPECT_EQ(doll.headLimb->awakeCount, 1);
}

// Uses TEST, not the fixture, so that no engine exists. Reading a template needs only the
// registry, while creating objects needs a current engine.
TEST(TemplateWithoutEngine, ParsesButInstantiateLogsAndReturnsNull) {
    ComponentRegistry registry;
    RegisterTestComponents(registry);
    auto parsed = Template::Parse(R"({"name": "A", "components": [{"type": "Limb"}]})", "a.json",
                                  nullptr, {&registry, nullptr});
    ASSERT_TRUE(parsed.has_value());
    // Checks the precondition. If an engine were current here, a null result below would no longer
    // be about its absence.
    ASSERT_EQ(Engine::Current(), nullptr);
    LogCapture log;
    EXPECT_EQ(Instantiate(*parsed), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ---- accepted value forms ----------------------------------------------------------------------

TEST_F(TemplateTest, AcceptsEveryDocumentedFormOfAValue) {
    // Each entry pairs the JSON members for one Probe with a check of the instance they produce,
    // so a new form needs just one more line in the table.
    struct Case {
        const char* fields;
        std::function<void(const Probe&)> check;
    };
    // Whole numbers are accepted in whatever notation: 3.0 fits an integer field and 1e3 becomes
    // 1000. The two long negative numbers are the lowest values of 32 and 64 bits, whose positive
    // counterparts would not fit. A colour without alpha gets full opacity, so "#ff8000" equals
    // 255, 128, 0 with alpha 1. An empty string and null both leave a reference empty.
    const Case cases[] = {
        {R"("count": 3.0)", [](const Probe& p) { EXPECT_EQ(p.count, 3); }},
        {R"("count": -2147483648)",
         [](const Probe& p) { EXPECT_EQ(p.count, std::numeric_limits<int32_t>::min()); }},
        {R"("big": 1e3)", [](const Probe& p) { EXPECT_EQ(p.big, 1000); }},
        {R"("big": -9223372036854775808)",
         [](const Probe& p) { EXPECT_EQ(p.big, std::numeric_limits<int64_t>::min()); }},
        {R"("mass": -7)", [](const Probe& p) { EXPECT_EQ(p.mass, -7.0f); }},
        {R"("tint": "#ff8000")",
         [](const Probe& p) { EXPECT_EQ(p.tint, Color::FromRGBA8(255, 128, 0)); }},
        {R"("tint": [0.5, 0.25, 1])",
         [](const Probe& p) { EXPECT_EQ(p.tint, Color(0.5f, 0.25f, 1, 1)); }},
        {R"("tint": [0, 0, 0, 0.5])",
         [](const Probe& p) { EXPECT_EQ(p.tint, Color(0, 0, 0, 0.5f)); }},
        {R"("mood": 5)", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::Angry); }},
        {R"("target": "", "partner": null, "effect": null)",
         [](const Probe& p) {
             EXPECT_FALSE(p.target);
             EXPECT_FALSE(p.partner);
             EXPECT_TRUE(p.effect.empty());
         }},
        {R"("target": {"ref": "."}, "anchor": ".")",
         [](const Probe& p) {
             EXPECT_EQ(p.target.get(), p.gameObject());
             EXPECT_EQ(p.anchor.get(), &p.transform());
         }},
        {R"("enabled": false)", [](const Probe& p) { EXPECT_FALSE(p.enabled()); }},
        {R"("counts": [], "moods": [])",
         [](const Probe& p) {
             EXPECT_TRUE(p.counts.empty());
             EXPECT_TRUE(p.moods.empty());
         }},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, as the checks run from lambdas and a loop.
        SCOPED_TRACE(c.fields);
        std::string error;
        const Probe* probe = ProbeWith(c.fields, &error);
        // Ends the test at the first form that is refused, with the parser's own message; the
        // check below dereferences the pointer.
        ASSERT_NE(probe, nullptr) << error;
        c.check(*probe);
    }
}

// ---- errors ------------------------------------------------------------------------------------

TEST_F(TemplateTest, ReportsEachBadTemplateWithFileAndJsonPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        // unknown names
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Rigidbdy"}]}]})",
         R"(bad.json: $.children[0].components[0].type: unknown component type "Rigidbdy")"},
        {R"({"name": "A", "components": [{"type": "Limb", "lenght": 2}]})",
         R"(bad.json: $.components[0].lenght: Limb has no field "lenght")"},
        {R"({"name": "A", "colour": "red"})",
         "bad.json: $.colour: unknown key (an object has name, tag, layer, active, position, "
         "rotation, scale, components and children)"},
        {R"({"name": "A", "components": [{"type": "Probe", "target": {"ref": ".", "to": 1}}]})",
         R"(bad.json: $.components[0].target.to: unknown key (a reference has "ref" and "component"))"},
        // structure
        {R"([])", "bad.json: $: expected an object, got an empty array"},
        {R"({"name": "A", "children": [{"layer": 1}]})",
         R"(bad.json: $.children[0]: missing "name")"},
        {R"({"name": "A", "children": {}})",
         "bad.json: $.children: expected an array of objects, got an object"},
        {R"({"name": "A", "components": [{"id": 1}]})",
         R"(bad.json: $.components[0]: missing "type")"},
        {R"({"name": "A/B"})",
         R"(bad.json: $.name: a name cannot contain "/", which separates the names of a path)"},
        // wrong value types
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "C"},
             {"name": "D", "components": [{"type": "Probe", "mass": "heavy"}]}]})",
         R"(bad.json: $.children[2].components[0].mass: expected a number, got "heavy")"},
        {R"({"name": "A", "active": 1})", "bad.json: $.active: expected true or false, got 1"},
        {R"({"name": "A", "tag": ["x"]})",
         "bad.json: $.tag: expected a string, got an array of 1 item"},
        {R"({"name": "A", "position": [1, 2]})",
         "bad.json: $.position: expected [x, y, z], got an array of 2 items"},
        {R"({"name": "A", "rotation": [0, "z", 0]})",
         R"(bad.json: $.rotation[1]: expected a number, got "z")"},
        {R"({"name": "A", "components": [{"type": "Probe", "counts": [1, "two"]}]})",
         R"(bad.json: $.components[0].counts[1]: expected an integer, got "two")"},
        {R"({"name": "A", "components": [{"type": "Probe", "tint": "#12345"}]})",
         R"(bad.json: $.components[0].tint: expected a colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a], got "#12345")"},
        {R"({"name": "A", "components": [{"type": "Probe", "tint": "#12345G"}]})",
         R"(bad.json: $.components[0].tint: expected a colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a], got "#12345G")"},
        {R"({"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]})",
         R"(bad.json: $.components[0].mood: expected a Mood (Calm, Angry, Sleepy), got "Happy")"},
        {R"({"name": "A", "components": [{"type": "Probe", "mood": 1}]})",
         "bad.json: $.components[0].mood: expected a Mood (Calm, Angry, Sleepy), got 1"},
        {R"({"name": "A", "components": [{"type": "Probe", "effect": "../secrets"}]})",
         R"(bad.json: $.components[0].effect: "../secrets" is not a valid template name)"},
        {R"({"name": "A", "components": [{"type": "Marker", "enabled": false}]})",
         "bad.json: $.components[0].enabled: Marker is not a behaviour and cannot be disabled"},
        // ranges
        {R"({"name": "A", "layer": 32})",
         "bad.json: $.layer: expected an integer from 0 to 31, got 32"},
        {R"({"name": "A", "layer": -1})",
         "bad.json: $.layer: expected an integer from 0 to 31, got -1"},
        {R"({"name": "A", "components": [{"type": "Probe", "count": 3000000000}]})",
         "bad.json: $.components[0].count: expected a 32-bit integer, got 3000000000"},
        {R"({"name": "A", "components": [{"type": "Probe", "count": 2.5}]})",
         "bad.json: $.components[0].count: expected an integer, got 2.5"},
        {R"({"name": "A", "components": [{"type": "Probe", "big": 9223372036854775808}]})",
         "bad.json: $.components[0].big: expected a 64-bit integer, got 9223372036854775808"},
        {R"({"name": "A", "components": [{"type": "Probe", "mass": 1e300}]})",
         "bad.json: $.components[0].mass: expected a number in the range of a 32-bit float, got "
         "1e+300"},
        // references
        {R"({"name": "A", "components": [{"type": "Probe", "target": "Body/Leg"}],
             "children": [{"name": "Body"}]})",
         R"(bad.json: $.components[0].target: no object at "Body/Leg")"},
        {R"({"name": "A", "components": [{"type": "Probe", "target": "B//C"}]})",
         R"(bad.json: $.components[0].target: "B//C" is not an object path (names joined by "/"))"},
        {R"({"name": "A", "components": [{"type": "Probe", "target": "B"}],
             "children": [{"name": "B"}, {"name": "B"}]})",
         R"(bad.json: $.components[0].target: "B" is ambiguous: 2 objects named "B" share a parent)"},
        {R"({"name": "A", "components": [{"type": "Probe", "partner": "."}]})",
         R"(bad.json: $.components[0].partner: "." has no Limb)"},
        {R"({"name": "A", "components": [{"type": "Probe", "partner": {"ref": ".", "component": "Marker"}},
             {"type": "Marker"}]})",
         "bad.json: $.components[0].partner: Marker is not a kind of Limb"},
        {R"({"name": "A", "components": [{"type": "Probe", "partner": {"ref": ".", "component": "Limbo"}}]})",
         R"(bad.json: $.components[0].partner: unknown component type "Limbo")"},
        {R"({"name": "A", "components": [{"type": "Probe", "target": {"ref": ".", "component": "Probe"}}]})",
         "bad.json: $.components[0].target.component: a GameObject reference names no component"},
        {R"({"name": "A", "components": [{"type": "Probe", "target": 7}]})",
         R"(bad.json: $.components[0].target: expected a reference ("path", {"ref": "path", "component": "Type"} or null), got 7)"},
        {R"({"name": "A", "components": [{"type": "Probe", "limbs": ["B", "C"]}],
             "children": [{"name": "B", "components": [{"type": "Limb"}]}]})",
         R"(bad.json: $.components[0].limbs[1]: no object at "C")"},
        // odd keys
        {R"({"name": "A", "components": [{"type": "Probe", "label": "x"}], "children": [{"name": "Z", "components": [{"type": "Probe", "\u00e9t\u00e9": 1}]}]})",
         R"(bad.json: $.children[0].components[0]["été"]: Probe has no field "été")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(Parse(c.json, &error).has_value());
        // Equality covers the file name, the path and the wording, and also that nothing else is
        // reported for the template.
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(TemplateTest, ReportsEveryProblemOfAFileInReadingOrder) {
    std::string error;
    // Holds five mistakes at different depths. The unknown type "Nope" stands after the bad layer
    // in the text but is reported first; the remaining four follow in the order of the text,
    // parent before child.
    EXPECT_FALSE(Parse(R"({"name": "A", "layer": 99,
        "components": [{"type": "Probe", "count": "x", "nope": 1}, {"type": "Nope"}],
        "children": [{"name": "B", "active": "yes"}]})",
                       &error));
    // Component types are checked while reading the tree, before the values.
    EXPECT_EQ(error,
              "bad.json: $.components[1].type: unknown component type \"Nope\"\n"
              "bad.json: $.layer: expected an integer from 0 to 31, got 99\n"
              "bad.json: $.components[0].count: expected an integer, got \"x\"\n"
              "bad.json: $.components[0].nope: Probe has no field \"nope\"\n"
              "bad.json: $.children[0].active: expected true or false, got \"yes\"");

    std::string many = R"({"name": "A", "components": [)";
    // Puts a comma before each item but the first, giving 30 components with the same unknown
    // type.
    for (int i = 0; i < 30; ++i) many += std::string(i ? "," : "") + R"({"type": "Nope"})";
    EXPECT_FALSE(Parse(many + "]}", &error));
    // The report stops at 20 problems and adds a closing line for the rest: 30 - 20 = 10. That
    // makes 21 lines, joined by 20 newlines, with none at the end.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 20);
    EXPECT_TRUE(error.ends_with("bad.json: and 10 more problems")) << error;
}

TEST_F(TemplateTest, MalformedJsonIsAnErrorWithItsPosition) {
    struct Case {
        std::string json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"name": "A",})",
         "bad.json: malformed JSON at line 1, column 14 (byte 14): syntax error while parsing "
         "object key - unexpected '}'; expected string literal"},
        {"{\n  \"name\": \"A\"\n  \"layer\": 1\n}",
         "bad.json: malformed JSON at line 3, column 9 (byte 25): syntax error while parsing "
         "object - unexpected string literal; expected '}'"},
        {"{\n\n}x",
         "bad.json: malformed JSON at line 3, column 2 (byte 5): syntax error while "
         "parsing value - invalid literal; last read: '{<U+000A><U+000A>}x'; expected "
         "end of input"},
        {"",
         "bad.json: malformed JSON at line 1, column 1 (byte 1): syntax error while parsing "
         "value - unexpected end of input; expected '[', '{', or a literal"},
        {R"({"name": "A")",
         "bad.json: malformed JSON at line 1, column 13 (byte 13): syntax error while parsing "
         "object - unexpected end of input; expected '}'"},
        {"{\"name\": \"\xff\"}",
         "bad.json: malformed JSON at line 1, column 11 (byte 11): syntax error while parsing "
         "value - invalid string: ill-formed UTF-8 byte; last read: '\"\xff'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(Parse(c.json, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

// ---- the library -------------------------------------------------------------------------------

TEST_F(TemplateTest, LibraryLoadsOnceAndKeepsTheTemplate) {
    LogCapture log;
    const Template* doll = library.Get("doll");
    ASSERT_NE(doll, nullptr) << library.ErrorOf("doll");
    // The same pointer, not just an equal template, so the second Get did not read the file into a
    // new object. References to templates rely on that address staying put.
    EXPECT_EQ(library.Get("doll"), doll);
    EXPECT_EQ(doll->source(),
              (std::filesystem::path(CRASHLAB_TEST_FIXTURES) / "templates" / "doll.json").string());
    EXPECT_EQ(doll->Find("Body/Arm"), 3);  // depth first: Doll, Body, Head, Arm, Leg, Shadow
    // Find returns an index into objects(), and parent is such an index as well: Shadow at 5 has
    // parent 0, the root Doll.
    EXPECT_EQ(doll->objects()[3].name, "Arm");
    EXPECT_EQ(doll->objects()[5].parent, 0);
    EXPECT_EQ(doll->Find("."), 0);
    // A path that leads nowhere gives -1, which must not be used as an index; 0 is a valid result
    // and means the root.
    EXPECT_EQ(doll->Find("Body/Nose"), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TemplateTest, LibraryLogsAMissingOrBrokenTemplateOnce) {
    LogCapture log;
    EXPECT_EQ(library.Get("broken"), nullptr);
    // Repeated on purpose: the failure is remembered, so the second Get returns null again without
    // another log line.
    EXPECT_EQ(library.Get("broken"), nullptr);
    const std::string file =
        (std::filesystem::path(CRASHLAB_TEST_FIXTURES) / "templates" / "broken.json").string();
    // Unlike the templates parsed from text, the message starts with the full path of the file on
    // disk.
    EXPECT_EQ(library.ErrorOf("broken"),
              file + ": $.components[0].mass: expected a number, got \"heavy\"");

    EXPECT_EQ(library.Get("nothing-here"), nullptr);
    EXPECT_EQ(library.Get("nothing-here"), nullptr);
    EXPECT_TRUE(
        library.ErrorOf("nothing-here").starts_with("Template \"nothing-here\": cannot read "))
        << library.ErrorOf("nothing-here");

    // Two names were asked for twice each, yet there are only two errors. This is an assertion
    // because the next lines index into the captured log.
    ASSERT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(log.Lines()[0].text, library.ErrorOf("broken"));
    EXPECT_EQ(log.Lines()[1].text, library.ErrorOf("nothing-here"));

    library.Clear();  // forgets the failure too, so a fixed file would be read again
    EXPECT_EQ(library.Get("broken"), nullptr);
    // The two earlier errors plus a new one, which shows that Clear made the library try the file
    // again.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(TemplateTest, LibraryNamesCannotLeaveTheTemplatesFolder) {
    // Subfolders, spaces and dots within a name are allowed.
    for (const char* name : {"doll", "props/Fan", "Default Doll", "v1.2"})
        EXPECT_TRUE(TemplateLibrary::IsValidName(name)) << name;
    // Covers a step up at the start and in the middle, an absolute path, empty parts between or
    // after slashes, a lone dot, a backslash and a control character.
    for (const char* name : {"", "../doll", "templates/../../x", "/etc/passwd", "a//b", "a/", ".",
                             "a\\b", "tab\there"})
        EXPECT_FALSE(TemplateLibrary::IsValidName(name)) << name;

    LogCapture log;
    // Followed as a path, this name would lead back to the existing doll.json. Getting null
    // therefore shows that the name itself is refused, and not that a file was missing.
    EXPECT_EQ(library.Get("../templates/doll"), nullptr);
    EXPECT_EQ(library.ErrorOf("../templates/doll"),
              "Template \"../templates/doll\": not a valid template name");
}

TEST_F(TemplateTest, LibraryFollowsTheContentFolderByDefault) {
    Files::SetContentFolder(CRASHLAB_TEST_FIXTURES);
    // Built without a folder, so it has to take the one just set in Files.
    TemplateLibrary followsFiles(registry);
    EXPECT_EQ(followsFiles.contentFolder(), std::filesystem::path(CRASHLAB_TEST_FIXTURES));
    EXPECT_NE(followsFiles.Get("spark"), nullptr) << followsFiles.ErrorOf("spark");
    // The folder is a setting shared through Files, so it is emptied again for the tests that run
    // later. The checks above are expectations, which do not leave the function, so this line is
    // reached even when one fails.
    Files::SetContentFolder({});
}

TEST_F(TemplateTest, TemplateReferencesResolveLazilyThroughTheirLibrary) {
    Doll doll(Instantiate(DollTemplate()));
    ASSERT_TRUE(doll.complete());
    const TemplateRef& effect = doll.probe->effect;
    // The reference got its library from the parse context, not from Instantiate, so it can be
    // resolved later without being handed one.
    EXPECT_EQ(effect.library(), &library);
    EXPECT_EQ(effect.Get(), library.Get("spark"));

    // Accepts a reference in place of a template, together with a pose and a parent.
    GameObject* spark =
        Instantiate(effect, Vector3{0, 3, 0}, Quaternion::identity(), &doll.root->transform());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name, "Spark");
    EXPECT_EQ(spark->GetComponent<Marker>()->id, 99);
    EXPECT_EQ(spark->transform().parent(), &doll.root->transform());

    // Starts after the successful calls, so only the three failing ones below are counted: an
    // empty reference, a name without a library, and a name whose file does not exist.
    LogCapture log;
    EXPECT_EQ(Instantiate(TemplateRef()), nullptr);
    EXPECT_EQ(TemplateRef("spark", nullptr).Get(), nullptr);
    EXPECT_EQ(Instantiate(TemplateRef("absent", &library)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

// ---- cloning -----------------------------------------------------------------------------------

TEST_F(TemplateTest, CloneCopiesCurrentValuesAndRemapsInternalReferences) {
    Doll original(Instantiate(DollTemplate()));
    ASSERT_TRUE(original.complete());
    GameObject* outside = GameObject::Create("Outside");
    // Changes live values after instantiation. A clone made from the template instead of from the
    // object would show 3, "ragdoll" and two points again.
    original.probe->mass = 9;
    original.probe->label = "changed";
    original.probe->points.push_back({7, 7, 7});
    original.probe->target = outside;  // outside the hierarchy: kept
    original.armLimb->length = 4;
    auto* unlisted = original.arm->AddComponent<Unlisted>();
    original.probe->anyBehaviour = unlisted;  // inside, but not cloned: becomes empty

    // Captures just the clone call and what follows, where the single expected error is the one
    // for the unregistered component.
    LogCapture log;
    Doll copy(
        Instantiate(original.root, Vector3{-5, 0, 0}, Quaternion::identity(), nullptr, registry));
    ASSERT_TRUE(copy.complete());
    ASSERT_NE(copy.root, original.root);
    ExpectNear(copy.root->transform().position(), {-5, 0, 0}, "clone pose");
    EXPECT_EQ(copy.root->tag, "Player");
    EXPECT_EQ(copy.root->layer, 8);

    const Probe& p = *copy.probe;
    EXPECT_EQ(p.mass, 9.0f);
    EXPECT_EQ(p.label, "changed");
    EXPECT_EQ(p.points.size(), 3u);
    EXPECT_EQ(p.big, 9007199254740993);
    EXPECT_EQ(p.tint, original.probe->tint);
    // Exact equality, whereas the test that writes JSON and reads it back compares tilt only by
    // angle.
    EXPECT_EQ(p.tilt, original.probe->tilt);  // copied, not written out and read back
    EXPECT_EQ(p.switches, original.probe->switches);
    EXPECT_EQ(p.effect, original.probe->effect);
    // The target is not part of the copied hierarchy, so there is no counterpart to switch to and
    // the clone shares it. The references below point inside and must lead to the clone's own
    // parts.
    EXPECT_EQ(p.target.get(), outside);
    EXPECT_EQ(p.anchor.get(), &copy.arm->transform());
    EXPECT_EQ(p.partner.get(), copy.armLimb);
    EXPECT_FALSE(p.anyBehaviour);
    ASSERT_EQ(p.limbs.size(), 2u);
    EXPECT_EQ(p.limbs[0].get(), copy.armLimb);
    EXPECT_EQ(p.limbs[1].get(), copy.legLimb);
    EXPECT_EQ(copy.armLimb->owner.get(), copy.probe);
    EXPECT_EQ(copy.armLimb->length, 4.0f);

    EXPECT_FALSE(copy.head->activeSelf());
    EXPECT_FALSE(copy.legLimb->enabled());
    EXPECT_EQ(copy.arm->GetComponent<Unlisted>(), nullptr);
    EXPECT_EQ(copy.arm->GetComponent<Marker>()->id, 7);
    // Skipping the component costs one error, and the rest of the arm is copied all the same.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unlisted"));

    // Awake ran inside the call, with the copied values in place; Start waits.
    EXPECT_EQ(p.massInAwake, 9.0f);
    // 4 is the length changed just before cloning; 2.5, the template's value, or -1 would mean
    // that Awake ran before the copying or binding was finished.
    EXPECT_EQ(p.partnerLengthInAwake, 4.0f);
    EXPECT_FALSE(p.started);
    // The head was inactive in the original, so its copy waits for activation in the same way as
    // in a fresh instance.
    EXPECT_EQ(copy.headLimb->awakeCount, 0);

    // The original is untouched.
    EXPECT_EQ(original.probe->partner.get(), original.armLimb);
    EXPECT_EQ(original.root->transform().Find("Body")->childCount(), 3);
}

TEST_F(TemplateTest, CloneUnderItsOwnOriginalCopiesTheOriginalOnly) {
    Doll original(Instantiate(DollTemplate()));
    ASSERT_TRUE(original.complete());
    // The new parent is the very object being copied. If the copy were attached before its source
    // had been read completely, it would turn up among the source's children and be copied into
    // itself.
    GameObject* copy = Instantiate(original.arm, &original.arm->transform(), registry);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &original.arm->transform());
    // The arm had no children before the call, so one here would be the copy found inside itself.
    EXPECT_EQ(copy->transform().childCount(), 0);
    ExpectNear(copy->transform().localPosition(), {1, 0, 0}, "the original's local pose");
    // Its owner pointed outside the copied hierarchy (at the doll's root) and still does.
    EXPECT_EQ(copy->GetComponent<Limb>()->owner.get(), original.probe);

    LogCapture log;
    // Destroyed but not yet followed by a frame. Cloning such an object has to fail with a null
    // result and one logged error.
    Destroy(original.leg);
    EXPECT_EQ(Instantiate(original.leg, nullptr, registry), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ---- writing back ------------------------------------------------------------------------------

TEST_F(TemplateTest, WrittenJsonReadsBackToTheSameObjects) {
    Doll original(Instantiate(DollTemplate()));
    ASSERT_TRUE(original.complete());
    // As a float, 0.3 is stored as about 0.3000000119, which makes it a good probe for how numbers
    // are written.
    original.probe->mass = 0.3f;
    original.probe->tint = Color(0.1f, 0.2f, 0.3f, 1);  // no exact hex form

    ContentJson json = ObjectToTemplateJson(*original.root, registry);
    // A reference into json, so the checks below read the document that is parsed again later, not
    // a copy.
    ContentJson& probe = json["components"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["mass"].dump(), "0.3");  // the float's shortest form, not 0.30000001192...
    EXPECT_EQ(probe["big"], 9007199254740993);
    // Written as an array because its parts do not fall on whole steps of 1/255; as hex digits,
    // 0.1 would be rounded and the equality check after rereading would fail.
    EXPECT_EQ(probe["tint"].dump(), "[0.1,0.2,0.3,1.0]");
    EXPECT_EQ(probe["mood"], "Angry");
    EXPECT_EQ(probe["moods"], ContentJson::parse(R"(["Sleepy", "Calm"])"));
    EXPECT_EQ(probe["partner"], ContentJson::parse(R"({"ref": "Body/Arm", "component": "Limb"})"));
    EXPECT_EQ(probe["anchor"],
              ContentJson::parse(R"({"ref": "Body/Arm", "component": "Transform"})"));
    // No component is named here, because the reader refuses one on a reference to a GameObject.
    EXPECT_EQ(probe["target"], ContentJson::parse(R"({"ref": "Body/Head"})"));
    EXPECT_EQ(probe["effect"], "spark");
    // Follows the file order: children[0] is Body, and below it 0 is Head, 1 is Arm and 2 is Leg.
    EXPECT_EQ(json["children"][0]["children"][0]["active"], false);
    EXPECT_EQ(json["children"][0]["children"][2]["components"][0]["enabled"], false);
    // Marker is at index 0 here although the live arm lists its Transform first, so the Transform
    // is not written among the components.
    EXPECT_EQ(json["children"][0]["children"][1]["components"][0]["id"], 7);
    // The root is active, which is the default, so the key is left out; the inactive head above
    // does carry it.
    EXPECT_FALSE(json.contains("active"));

    std::string error;
    // Reads the JSON value directly instead of going through text, under a source name of its own,
    // with the same registry and library.
    auto reread = Template::FromJson(json, "written", &error, {&registry, &library});
    ASSERT_TRUE(reread.has_value()) << error;
    Doll again(Instantiate(*reread));
    ASSERT_TRUE(again.complete());
    const Probe& a = *again.probe;
    const Probe& o = *original.probe;
    EXPECT_EQ(a.flag, o.flag);
    EXPECT_EQ(a.count, o.count);
    EXPECT_EQ(a.big, o.big);
    // Equality on floats works here because the shortest form "0.3" reads back to the very same
    // float. The same holds for the parts of tint.
    EXPECT_EQ(a.mass, o.mass);
    EXPECT_EQ(a.precise, o.precise);
    EXPECT_EQ(a.label, o.label);
    EXPECT_EQ(a.size, o.size);
    EXPECT_EQ(a.offset, o.offset);
    // Compared by angle, since a rotation may pick up rounding on its way through the JSON form.
    ExpectSameRotation(a.tilt, o.tilt, "tilt");
    EXPECT_EQ(a.tint, o.tint);
    EXPECT_EQ(a.mood, o.mood);
    EXPECT_EQ(a.counts, o.counts);
    EXPECT_EQ(a.moods, o.moods);
    EXPECT_EQ(a.points, o.points);
    EXPECT_EQ(a.switches, o.switches);
    EXPECT_EQ(a.effect, o.effect);
    // References must lead to the new doll's parts, so they are checked against it and not against
    // the original's pointers.
    EXPECT_EQ(a.target.get(), again.head);
    EXPECT_EQ(a.partner.get(), again.armLimb);
    EXPECT_EQ(again.armLimb->owner.get(), again.probe);
    ExpectSameRotation(again.root->transform().Find("Body")->localRotation(),
                       original.root->transform().Find("Body")->localRotation(), "body");
    EXPECT_FALSE(again.head->activeSelf());
    EXPECT_FALSE(again.legLimb->enabled());
}

// ---- the registry ------------------------------------------------------------------------------

TEST_F(TemplateTest, RegistryKeepsOneNamePerTypeAndRejectsClashes) {
    const ComponentType* limb = registry.Find("Limb");
    ASSERT_NE(limb, nullptr);
    // Looking up by type and by name leads to the same entry, so either can be used to compare
    // types.
    EXPECT_EQ(registry.Find<Limb>(), limb);
    EXPECT_TRUE(limb->isBehaviour());
    EXPECT_FALSE(registry.Find("Marker")->isBehaviour());
    EXPECT_TRUE(limb->Is<Behaviour>());
    EXPECT_TRUE(limb->Is<Component>());
    EXPECT_FALSE(limb->Is<Probe>());
    // Sorted by name, not in the order of registration, which was Probe, Limb, Marker. The
    // built-in Transform is not listed, yet its name is taken, as shown below.
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"Limb", "Marker", "Probe"}));

    LogCapture log;
    registry.Register<Unlisted>("Limb");       // name taken by another type
    registry.Register<Limb>("Arm");            // type already has a name
    registry.Register<Unlisted>("");           // no name
    registry.Register<Unlisted>("Transform");  // the built-in
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    // A refused registration must not disturb what was there: the entry for "Limb" is still the
    // same object, and neither "Arm" nor Unlisted got in.
    EXPECT_EQ(registry.Find("Limb"), limb);
    EXPECT_EQ(registry.Find("Arm"), nullptr);
    EXPECT_EQ(registry.Find<Unlisted>(), nullptr);

    log.Clear();
    // Registers the type under its existing name, which is allowed and starts with no fields. The
    // first "id" is accepted. The second is a duplicate, and "type" and "enabled" are keys that a
    // component's JSON already uses for itself, which makes three errors and one field. A refused
    // field does not break the chain of calls.
    registry.Register<Marker>("Marker")
        .Field("id", &Marker::id)
        .Field("id", &Marker::id)
        .Field("type", &Marker::id)
        .Field("enabled", &Marker::id);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    ASSERT_EQ(registry.Find("Marker")->fields().size(), 1u);

    // Registering again starts the type afresh; templates read before keep working.
    const Template* spark = library.Get("spark");
    // The template must be loaded before the types are registered again, otherwise the check at
    // the end would say nothing about older templates.
    ASSERT_NE(spark, nullptr);
    log.Clear();
    RegisterTestComponents(registry);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Still 21 and not 42: the second registration replaced the fields instead of adding to them,
    // and it logged no duplicates.
    EXPECT_EQ(registry.Find("Probe")->fields().size(), 21u);
    // The template was read with the previous Marker entry, and its id of 99 still arrives in the
    // new object.
    GameObject* go = Instantiate(*spark);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Marker>()->id, 99);
}

TEST_F(TemplateTest, UnregisteredEnumIsReportedAtTheField) {
    // Local to this test and not passed to RegisterEnum.
    enum class Loose { A };
    struct Holder : Behaviour {
        Loose loose = Loose::A;
    };
    // Registering the field is accepted even though its enum is unknown. The problem comes up only
    // when a template gives that field a value, and it is reported with that field's path.
    registry.Register<Holder>("Holder").Field("loose", &Holder::loose);
    std::string error;
    EXPECT_FALSE(
        Parse(R"({"name": "A", "components": [{"type": "Holder", "loose": "A"}]})", &error));
    // Checks just the start and the end, because the type name in between is not fixed by the
    // test.
    EXPECT_TRUE(error.starts_with("bad.json: $.components[0].loose: the enum type ")) << error;
    EXPECT_TRUE(error.ends_with(" is not registered")) << error;
}

}  // namespace
}  // namespace crashlab::testing
