// Lifecycle ordering, activation and destruction rules the game code relies on.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/Engine.h"

namespace crashlab::testing {
namespace {

using Journal = std::vector<std::string>;

// Adds nothing to EngineTest. The tests share its journal and drive its engine with Frame and
// Frames, which run by default at a sixtieth of a second per frame.
class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideCreationStartBeforeFirstStep) {
    Journal& j = journal;
    GameObject* go = GameObject::Create("A");
    // Without a fifth argument the recorder also logs FixedUpdate, Update and LateUpdate. Tests
    // that pass false see just the Awake, OnEnable, Start, OnDisable and OnDestroy entries.
    AddRecorder(go, j, "a");
    // Usable on the next line: Awake and OnEnable have run, Start has not.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    j.clear();
    Frame(1.0 / 60.0);  // exactly one physics step is due
    EXPECT_EQ(j, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.clear();
    Frame(0.001);  // no physics step due in this frame
    EXPECT_EQ(j, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeSetsFieldsBeforeAwakeAndWakesInCreationOrder) {
    Journal& j = journal;
    {
        // Awake is held back until this scope closes. Outside it, Awake would run inside
        // AddComponent, before the journal and label below are set.
        BuildScope scope;
        GameObject* parent = GameObject::Create("P");
        GameObject* child = GameObject::Create("C", &parent->transform());
        auto* pr = parent->AddComponent<Recorder>();
        auto* cr = child->AddComponent<Recorder>();
        auto* off = child->AddComponent<Recorder>();
        pr->journal = cr->journal = off->journal = &j;
        pr->label = "p";
        cr->label = "c";
        off->label = "off";
        off->SetEnabled(false);
        EXPECT_TRUE(j.empty());
    }
    // A disabled behaviour still wakes, but is neither enabled nor started.
    EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "off.Awake"}));
}

TEST_F(LifecycleTest, EnablingLaterStartsBeforeNextUpdateAndNeverTwice) {
    Journal& j = journal;
    GameObject* go = GameObject::Create("A");
    Recorder* r;
    {
        BuildScope scope;
        // Created inside the scope so that the recorder can be disabled before it wakes. Otherwise
        // OnEnable would already be in the journal when SetEnabled(false) runs.
        r = AddRecorder(go, j, "a", false);
        r->SetEnabled(false);
    }
    Frame();
    EXPECT_EQ(j, (Journal{"a.Awake"}));
    // The toggles are not merged: each change gets its own entry. Start waits for the next frame,
    // so two OnEnable calls still lead to one Start.
    r->SetEnabled(true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationOnly) {
    Journal& j = journal;
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    // The child's own active flag is untouched, but an inactive parent makes it inactive in the
    // hierarchy, and that is enough to hold back even Awake.
    GameObject* child = GameObject::Create("C", &parent->transform());
    AddRecorder(child, j, "c", false);
    Frame();
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    // This frame lets Start run, so the next off and on shows that reactivation repeats OnDisable
    // and OnEnable but neither Awake nor Start.
    Frame();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.OnDisable", "c.OnEnable"}));

    // A child that is itself inactive is not touched by its parent's changes.
    j.clear();
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsAbsentAtOnceAndTornDownOnceAtEndOfFrame) {
    Journal& j = journal;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* doll = GameObject::Create("Doll", &parent->transform());
    GameObject* arm = GameObject::Create("Arm", &doll->transform());
    AddRecorder(doll, j, "doll", false);
    Recorder* armRec = AddRecorder(arm, j, "arm", false);
    // A Ref tests false as soon as its target is destroyed, while the raw pointers keep their old
    // value. The liveness checks below therefore go through Refs.
    Ref<GameObject> dollRef = doll;
    Ref<Recorder> armRef = armRec;
    Frame();
    j.clear();

    // Destroying the doll takes its whole subtree along, so the arm's Ref goes empty too although
    // the arm is not named here.
    Destroy(doll);
    Destroy(doll);  // a second call changes nothing
    EXPECT_FALSE(dollRef);
    EXPECT_FALSE(armRef);
    EXPECT_EQ(dollRef, nullptr);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(FindGameObject("Doll"), nullptr);
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_TRUE(j.empty()) << "teardown waits for the end of the frame";

    Frame();
    // The parent comes before the child, and each object finishes OnDisable and OnDestroy before
    // the next one begins.
    EXPECT_EQ(j, (Journal{"doll.OnDisable", "doll.OnDestroy", "arm.OnDisable", "arm.OnDestroy"}));
    Frames(3);
    EXPECT_EQ(j.size(), 4u);
}

// A behaviour that destroys another object during its Update.
class Killer : public Behaviour {
  public:
    Ref<GameObject> victim;
    void Update() override { Destroy(victim.get()); }
};

TEST_F(LifecycleTest, ObjectDestroyedEarlierInTheFrameGetsNoMoreCalls) {
    Journal& j = journal;
    // The killer is created first so that its Update runs before the victim's. The journal has
    // v.Start because starts run ahead of that Update, but no v.Update or v.LateUpdate. The
    // teardown entries follow at the end of the same frame.
    GameObject* killerObj = GameObject::Create("Killer");
    GameObject* victim = GameObject::Create("Victim");
    killerObj->AddComponent<Killer>()->victim = victim;
    AddRecorder(victim, j, "v");
    Frame(0.001);
    EXPECT_EQ(j, (Journal{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy"}));
}

class Spawner : public Behaviour {
  public:
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
        // Without this guard the second frame would create another object and spoil the expected
        // journal.
        if (spawned) return;
        spawned = true;
        // Awake and OnEnable run inside this call, so their entries come before "spawned". The new
        // object then sits out the rest of the frame, LateUpdate included.
        AddRecorder(GameObject::Create("New"), *journal, "new");
        journal->push_back("spawned");
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Journal& j = journal;
    GameObject::Create("S")->AddComponent<Spawner>()->journal = &j;
    Frame(0.001);
    EXPECT_EQ(j, (Journal{"new.Awake", "new.OnEnable", "spawned"}));
    j.clear();
    Frame(0.001);
    EXPECT_EQ(j, (Journal{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Journal& j = journal;
    GameObject* go = GameObject::Create("A");
    Recorder* r = AddRecorder(go, j, "a", false);
    Frame();
    // The lookup by type stops finding the recorder at once, while OnDisable and OnDestroy wait
    // for the following Frame, as they do for whole objects.
    Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Frame();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_EQ(go->components().size(), 1u);  // the transform stays
}

// Reads its object's pose while it is released, as physics components do.
struct PoseReader : Component {
    std::vector<std::string>* released = nullptr;
    // The destructor reads the name and transform of its object, so both must outlive each reader.
    // It also writes through released, which must be set before the component goes away. The cast
    // drops the fraction, giving "Body@7" for x = 7.
    ~PoseReader() override {
        released->push_back(name() + "@" +
                            std::to_string(static_cast<int>(transform().position().x)));
    }
};

TEST_F(LifecycleTest, ComponentsAreReleasedLastAddedFirstWithTheTransformLast) {
    std::vector<std::string> released;
    GameObject* go = GameObject::Create("Body");
    go->transform().SetPosition({7, 0, 0});
    go->AddComponent<PoseReader>()->released = &released;
    go->AddComponent<PoseReader>()->released = &released;
    Destroy(go);
    Frame();
    EXPECT_EQ(released, (std::vector<std::string>{"Body@7", "Body@7"}));
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    GameObject* coin = GameObject::Create("Coin");
    Ref<GameObject> ref = coin;
    Destroy(coin, 1.0f);
    // 30 frames are 0.5 game seconds, the 120 frames at scale 0 add nothing, and 31 more bring the
    // total to about 1.017. The one frame beyond 1.0 absorbs rounding in the summed time.
    Frames(30);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    Frames(31);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ApplicationPauseAndFocusReachEnabledBehaviours) {
    Journal& j = journal;
    AddRecorder(GameObject::Create("A"), j, "a", false);
    GameObject* off = GameObject::Create("B");
    AddRecorder(off, j, "b", false);
    off->SetActive(false);
    // Drops the wake-up entries of both recorders and the OnDisable of "b", so that what remains
    // comes from the application messages alone.
    j.clear();
    engine.SetApplicationPause(true);
    engine.SetApplicationPause(false);
    engine.SetApplicationFocus(false);
    EXPECT_EQ(j, (Journal{"a.Pause", "a.Resume", "a.Blur"}));
}

TEST_F(LifecycleTest, EngineShutdownTearsEverythingDownOnce) {
    Journal& j = journal;
    {
        TestClock c;
        // The newer engine becomes the current one, so the object below is created in it and not
        // in the fixture's engine. The clock is declared first because locals are destroyed in
        // reverse order and the engine holds its address.
        Engine inner(&c);
        AddRecorder(GameObject::Create("A"), j, "a", false);
        EXPECT_EQ(Engine::Current(), &inner);
    }
    // Ending the inner engine makes the earlier one current again. No frame ran, so there is no
    // a.Start, yet OnDisable and OnDestroy are still delivered.
    EXPECT_EQ(Engine::Current(), &engine);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
}  // namespace crashlab::testing
