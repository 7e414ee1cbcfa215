// Transforms, reparenting, walks, finds and component lookups.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/Log.h"

namespace crashlab::testing {
namespace {

// Allows for float rounding in composed transforms; the label tells which of several checks in a
// test failed.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

class HierarchyTest : public EngineTest {};

TEST_F(HierarchyTest, WorldPoseComposesParentRotationScaleAndPosition) {
    GameObject* root = GameObject::Create("Root");
    root->transform().SetPosition({10, 0, 0});
    root->transform().SetLocalEulerAngles({0, 0, 90});
    root->transform().SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("Child", &root->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
    // then moved by the root's (10, 0, 0). Another order of these steps would give a different
    // point.
    ExpectNear(child->transform().position(), {10, 2, 0}, "position");
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
    ExpectNear(root->transform().InverseTransformPoint({10, 2, 0}), {1, 0, 0}, "inverse");

    // Setting a world position solves backwards for the local one: less the root's position it is
    // (0, 4, 0), turned back it is (4, 0, 0), and divided by the scale of 2 it is (2, 0, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {2, 0, 0}, "set world position");
}

TEST_F(HierarchyTest, ReparentKeepsWorldPoseOrLocalPoseAsAsked) {
    GameObject* a = GameObject::Create("A");
    a->transform().SetPosition({5, 5, 0});
    a->transform().SetLocalEulerAngles({0, 0, 30});
    GameObject* doll = GameObject::Create("Doll");
    doll->transform().SetPosition({1, 2, 0});
    doll->transform().SetLocalEulerAngles({0, 0, 45});

    doll->transform().SetParent(&a->transform());  // keep world pose
    ExpectNear(doll->transform().position(), {1, 2, 0}, "world kept");
    EXPECT_NEAR(doll->transform().eulerAngles().z, 45, 1e-3);
    // The world angle of 45 is kept under a parent turned by 30, so the local angle becomes 45 -
    // 30 = 15.
    EXPECT_NEAR(doll->transform().localEulerAngles().z, 15, 1e-3);

    GameObject* kit = GameObject::Create("Kit");
    kit->transform().SetPosition({100, 0, 0});
    // Without a parent, local and world position are the same, so this replaces the position set
    // just above.
    kit->transform().SetLocalPosition({0.5f, 0, 0});
    kit->transform().SetParent(&doll->transform(), false);  // keep local pose
    // Exact equality is meant: keeping the local pose leaves the stored value alone, whereas
    // keeping the world pose would recompute it.
    EXPECT_EQ(kit->transform().localPosition(), Vector3(0.5f, 0, 0));
    // Only direct children count, so the kit under the doll is not included.
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(doll->transform().GetChild(0), &kit->transform());
}

TEST_F(HierarchyTest, ReparentingUnderItsOwnDescendantIsRefused) {
    // Must exist before the refused calls, so that their errors are captured and can be counted.
    LogCapture log;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    EXPECT_FALSE(a->transform().SetParent(&b->transform()));
    EXPECT_FALSE(a->transform().SetParent(&a->transform()));
    // A refusal leaves the tree as it was, and each of the two attempts logs one error.
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(HierarchyTest, FindByPathDeepFindAndPathBack) {
    GameObject* doll = GameObject::Create("Doll");
    GameObject* chest = GameObject::Create("Chest", &doll->transform());
    GameObject* arm = GameObject::Create("LeftArm", &chest->transform());
    GameObject* hand = GameObject::Create("LeftHand", &arm->transform());
    // The path starts below the object that is asked, so "Doll" is not part of it; PathFrom gives
    // back the same form.
    EXPECT_EQ(doll->transform().Find("Chest/LeftArm/LeftHand"), &hand->transform());
    EXPECT_EQ(doll->transform().Find("Chest/Nope"), nullptr);
    EXPECT_EQ(doll->transform().Find("LeftArm"), nullptr) << "Find looks at direct children";
    EXPECT_EQ(doll->transform().FindDeep("LeftHand"), &hand->transform());
    EXPECT_EQ(hand->transform().PathFrom(&doll->transform()), "Chest/LeftArm/LeftHand");
    // The hand's own flag stays on, but an inactive parent hides it from a search that leaves out
    // inactive objects.
    arm->SetActive(false);
    EXPECT_EQ(doll->transform().FindDeep("LeftHand", false), nullptr);
    EXPECT_EQ(doll->transform().FindDeep("LeftHand", true), &hand->transform());
}

TEST_F(HierarchyTest, WalksAreDepthFirstInChildOrderWithOrWithoutInactive) {
    GameObject* r = GameObject::Create("r");
    GameObject* a = GameObject::Create("a", &r->transform());
    GameObject::Create("a1", &a->transform());
    GameObject* b = GameObject::Create("b", &r->transform());
    GameObject::Create("b1", &b->transform());
    GameObject::Create("c", &r->transform());
    b->SetActive(false);
    // Joins the names in visiting order, so one string comparison checks both the order and which
    // objects were reached.
    auto names = [&](bool includeInactive) {
        std::string s;
        r->Walk(
            [&](GameObject& go) {
                s += go.name + " ";
                // Returning true for each object lets the walk cover the whole tree.
                return true;
            },
            includeInactive);
        return s;
    };
    EXPECT_EQ(names(true), "r a a1 b b1 c ");
    // Leaving out b leaves out b1 as well, although b1 was never switched off itself.
    EXPECT_EQ(names(false), "r a a1 c ");
}

// Has no tie to Behaviour, so finding a component through it shows that lookups work for a plain
// interface and not just for component classes.
struct IStaticObject {
    virtual ~IStaticObject() = default;
    virtual void StartSimulate() = 0;
};
struct Saw : Behaviour, IStaticObject {
    void StartSimulate() override {}
};
// Carries no behaviour; its type alone marks the objects that a lookup should find.
struct Marker : Behaviour {};

TEST_F(HierarchyTest, ComponentLookupOnSelfParentsChildrenAndByInterface) {
    GameObject* level = GameObject::Create("Level");
    level->AddComponent<Marker>();
    GameObject* props = GameObject::Create("Props", &level->transform());
    GameObject* saw = GameObject::Create("Saw", &props->transform());
    Saw* s = saw->AddComponent<Saw>();
    GameObject* hidden = GameObject::Create("Hidden", &props->transform());
    hidden->AddComponent<Saw>();
    hidden->SetActive(false);

    EXPECT_EQ(saw->GetComponent<IStaticObject>(), s);
    // Props has no Marker yet, so the search upwards passes it and ends at Level.
    EXPECT_EQ(saw->GetComponentInParent<Marker>(), level->GetComponent<Marker>());
    EXPECT_EQ(level->GetComponentInChildren<IStaticObject>(), s);
    // The Saw on the hidden object is counted only when inactive objects are asked for.
    EXPECT_EQ(level->GetComponentsInChildren<IStaticObject>().size(), 1u);
    EXPECT_EQ(level->GetComponentsInChildren<IStaticObject>(true).size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Saw>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Saw>(true).size(), 2u);

    // A component added at run time is found at once.
    EXPECT_EQ(props->GetComponent<Marker>(), nullptr);
    Marker* m = props->AddComponent<Marker>();
    // The same search now stops at Props, because the nearest parent wins over Level.
    EXPECT_EQ(saw->GetComponentInParent<Marker>(), m);
}

TEST_F(HierarchyTest, TagsAndLayers) {
    GameObject* go = GameObject::Create("Body");
    EXPECT_TRUE(go->CompareTag("Untagged"));
    go->tag = "CustomItem";
    go->layer = 9;
    // The component answers with the tag of the object it sits on.
    EXPECT_TRUE(go->AddComponent<Marker>()->CompareTag("CustomItem"));
    EXPECT_EQ(go->layer, 9);
}

TEST_F(HierarchyTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{0, 0, 270}, Vector3{30, 0, 0}, Vector3{10, 20, 30},
                      Vector3{0, 200, 45}}) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations rather than angles, because different angle triples can describe the
        // same rotation and the way back need not return the triple that went in.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 1e-2) << e.x << "," << e.y << "," << e.z;
    }
    // Positive z turns x towards y (counter-clockwise on screen).
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up(), "ccw");
}

}  // namespace
}  // namespace crashlab::testing
