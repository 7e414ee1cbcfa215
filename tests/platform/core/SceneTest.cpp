// Scene loading, objects kept across scenes and the three single-instance kinds.
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Singletons.h"

namespace crashlab::testing {
namespace {

// Registers three scenes by name and build index. Each builder creates one object with its own
// name, so a test can tell from FindGameObject which scene was built. None is loaded yet, so the
// active scene is still "Untitled" when a test begins.
class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        SceneManager::RegisterScene("startup", 0,
                                    [](Scene&) { GameObject::Create("StartupThing"); });
        SceneManager::RegisterScene("menu", 1, [](Scene&) { GameObject::Create("MenuThing"); });
        SceneManager::RegisterScene("gameplay", 2, [](Scene&) { GameObject::Create("GameThing"); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameKeepingKeptObjects) {
    // The return value only says that the request was accepted. The scene changes at the end of
    // the next frame.
    ASSERT_TRUE(SceneManager::LoadScene("menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");  // not yet: end of frame
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    ASSERT_NE(FindGameObject("MenuThing"), nullptr);

    GameObject* holder = GameObject::Create("Holder");
    // Placed under a parent so the test can show the detaching. The holder stays at the origin, so
    // the local position (3, 4, 0) is also the world position expected after it.
    GameObject* kept = GameObject::Create("Kept", &holder->transform());
    kept->transform().SetLocalPosition({3, 4, 0});
    DontDestroyOnLoad(kept);
    EXPECT_EQ(kept->transform().parent(), nullptr) << "kept objects are detached first";
    EXPECT_EQ(kept->transform().position(), Vector3(3, 4, 0));

    // Refs can still be asked about objects that went away with their scene, which the raw
    // pointers could not.
    Ref<GameObject> menuThing = FindGameObject("MenuThing"), holderRef = holder, keptRef = kept;
    ASSERT_TRUE(SceneManager::LoadScene(2));
    Frame();
    EXPECT_FALSE(menuThing);
    EXPECT_FALSE(holderRef);
    EXPECT_TRUE(keptRef);
    EXPECT_NE(FindGameObject("GameThing"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "gameplay");
}

TEST_F(SceneTest, AsyncLoadReportsProgressAndCanHoldActivation) {
    auto op = SceneManager::LoadSceneAsync("menu");
    ASSERT_TRUE(op);
    // Must be set before the load reaches 0.9, or the new scene would be activated.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        Frame();
        progress.push_back(op->progress);
    }
    // Progress grows by 0.45 a frame and stops at 0.9 for as long as activation is held. The value
    // 1.0 appears only once the scene is active.
    EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(FindGameObject("MenuThing"), nullptr);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_NE(FindGameObject("MenuThing"), nullptr);
}

// The operation is taken by value, so the routine and its condition share ownership until the load
// is done. The flag is a reference and must outlive the routine.
Routine AwaitLoad(std::shared_ptr<AsyncOperation> op, bool& done) {
    co_await WaitUntil([op] { return op->isDone; });
    done = true;
}

TEST_F(SceneTest, ARoutineOnAKeptObjectCanAwaitTheLoad) {
    struct Overlay : Behaviour {};
    GameObject* overlay = GameObject::Create("Overlay");
    // Without this the overlay would be destroyed with the old scene, and its routine would die
    // before it could see the load finish.
    DontDestroyOnLoad(overlay);
    bool done = false;
    overlay->AddComponent<Overlay>()->StartCoroutine(
        AwaitLoad(SceneManager::LoadSceneAsync("gameplay"), done));
    Frames(2);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnError) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(42));
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    // One error for each of the three refusals. The asynchronous call reports failure with a null
    // pointer instead of an operation.
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
}

// ---- single instances ------------------------------------------------------------------------

struct FlowData : GameSingleton<FlowData> {
    // Static, so the count spans all instances and would carry over between tests. The test that
    // uses it resets it first.
    static inline int loads = 0;
    void LoadOnceTime() override { ++loads; }
};
struct Prefs : Singleton<Prefs> {};
struct Controller : MonoSingleton<Controller> {};

TEST_F(SceneTest, GameSingletonFirstWinsIsDetachedAndKept) {
    FlowData::loads = 0;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* first = GameObject::Create("Flow", &parent->transform());
    first->AddComponent<FlowData>();
    EXPECT_EQ(FlowData::Instance(), first->GetComponent<FlowData>());
    EXPECT_EQ(first->transform().parent(), nullptr);

    // The Ref is taken before the component is added, because adding it already destroys this
    // object.
    Ref<GameObject> second = GameObject::Create("Flow2");
    second->AddComponent<FlowData>();
    EXPECT_FALSE(second) << "a later instance destroys its own object";
    // The rejected second instance did not run its one-time loading.
    EXPECT_EQ(FlowData::loads, 1);

    SceneManager::LoadScene("menu");
    Frame();
    EXPECT_EQ(FlowData::Instance(), first->GetComponent<FlowData>());
    Destroy(first);
    // No frame has run since Destroy, so Instance goes empty at once and does not wait for the
    // teardown.
    EXPECT_EQ(FlowData::Instance(), nullptr) << "a destroyed registration reads as empty";
}

TEST_F(SceneTest, SingletonIsKeptOnlyWithItsFlagAndMonoSingletonDiesWithItsScene) {
    {
        // Holds back Awake until the flag is set. Outside a scope, Awake would run inside
        // AddComponent and see the flag still off.
        BuildScope scope;
        GameObject::Create("Prefs")->AddComponent<Prefs>()->dontDestroyOnLoad = true;
    }
    GameObject::Create("Controller")->AddComponent<Controller>();
    ASSERT_NE(Prefs::gInstance(), nullptr);
    ASSERT_NE(Controller::Instance(), nullptr);
    SceneManager::LoadScene("menu");
    Frame();
    EXPECT_NE(Prefs::gInstance(), nullptr);
    EXPECT_EQ(Controller::Instance(), nullptr);
    // Removes the kept instance first, so that the one added next does not meet an earlier
    // registration.
    Destroy(Prefs::gInstance()->gameObject());

    GameObject::Create("Prefs")->AddComponent<Prefs>();  // flag off: dies with the scene
    SceneManager::LoadScene("gameplay");
    Frame();
    EXPECT_EQ(Prefs::gInstance(), nullptr);
}

}  // namespace
}  // namespace crashlab::testing
