#pragma once
// The engine: owns every object, runs the frame loop and the lifecycle, the routine scheduler,
// time and scenes. One engine is current at a time (the game's, or a test's).
//
// One frame (Tick):
//   1. advance time from the clock (game time clamped by maximumDeltaTime, times the scale)
//   2. while a physics step of game time is due: pending Starts, FixedUpdate, systems' physics
//      step (simulation, contacts), routines waiting for the physics step
//   3. pending Starts, Update, routines waiting for a frame / seconds / a condition, LateUpdate
//   4. systems' render
//   5. routines waiting for the end of the frame, teardown of destroyed objects, scene loads
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace crashlab {

// Hooks for the engine's subsystems (physics, rendering, audio), called from the frame loop.
class RoutineScheduler;
struct RoutineClock;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
};

class Engine {
  public:
    // With no clock the engine uses the system clock. The new engine becomes current.
    explicit Engine(const Clock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void Tick();
    const TimeState& time() const { return time_; }
    TimeState& mutableTime() { return time_; }
    // The scheduler itself is internal to core (objects start and stop their routines on it).
    RoutineScheduler& scheduler() { return *scheduler_; }
    // Routines running or waiting, engine-owned ones included.
    size_t RoutineCount() const;

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // A subsystem the engine owns (the physics world, ...): made on first use with `T(Engine&)`,
    // registered with AddSystem, destroyed after every object has been torn down.
    template <class T>
    T& GetOrCreateSystem() {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return *t;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        ownedSystems_.push_back(std::move(made));
        AddSystem(&ref);
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : ownedSystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);

    // Engine-owned routine (no behaviour): dies with the engine or when stopped.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);

    // ---- objects --------------------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent);
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void Destroy(GameObject* go, float delaySeconds);
    void OnComponentAdded(Component* c);
    void RefreshSubtree(GameObject& root);
    void SetEnabled(Behaviour& b, bool value);

    // While a build scope is open, new objects and components get no Awake/OnEnable; closing the
    // outermost scope wakes every object built inside it, in hierarchy order.
    void BeginBuild();
    void EndBuild();

    // ---- scenes ---------------------------------------------------------------------------
    Scene& activeScene() { return *activeScene_; }
    Scene& keptScene() { return *keptScene_; }
    void MoveToRoot(GameObject* go, Scene* scene);  // detach from parent / scene list
    void RemoveRoot(GameObject* go);
    void KeepAcrossScenes(GameObject* go);
    void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::shared_ptr<AsyncOperation> QueueSceneLoad(const std::string& name, int buildIndex,
                                                   bool async);
    std::vector<Scene*> loadedScenes() { return {activeScene_.get(), keptScene_.get()}; }

    // Every live object of the loaded scenes, depth first.
    template <class F>
    void ForEachObject(F&& visit, bool includeInactive = false) {
        for (Scene* s : loadedScenes()) {
            auto roots = s->roots;
            for (GameObject* r : roots)
                if (!r->Walk(visit, includeInactive)) return;
        }
    }

    size_t ObjectCount() const { return objectCount_; }
    size_t BehaviourCount() const;

  private:
    struct SceneDef {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    void RefreshBehaviour(Behaviour& b);
    void RunPendingStarts();
    template <class F>
    void ForEachBehaviourOn(F&& fn);
    void Teardown();
    void TeardownObject(GameObject* go);
    void DeleteTree(GameObject* go);
    void ProcessSceneLoads();
    void ActivateScene(const SceneDef& def);
    void CompactBehaviours();
    RoutineClock GameClock() const;

    const Clock* clock_;
    std::unique_ptr<Clock> ownClock_;
    double lastClock_ = 0;
    TimeState time_;
    std::unique_ptr<RoutineScheduler> scheduler_;  // the engine's own; internal to core
    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;

    std::vector<Behaviour*> behaviours_;
    size_t behaviourHoles_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<GameObject*> pendingDestroyObjects_;
    std::vector<Component*> pendingDestroyComponents_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> builtRoots_;
    size_t objectCount_ = 0;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> keptScene_;
    std::vector<SceneDef> sceneDefs_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;
    bool inTick_ = false;
    Engine* previous_ = nullptr;
};

// Shorthands on the current engine.
void Destroy(GameObject* go);
void Destroy(Component* c);
void Destroy(GameObject* go, float delaySeconds);

// RAII build scope (see Engine::BeginBuild).
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// All live components of type T in the loaded scenes (active objects unless includeInactive).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (Engine* e = Engine::Current())
        e->ForEachObject(
            [&](GameObject& go) {
                for (T* c : go.GetComponents<T>()) out.push_back(c);
                return true;
            },
            includeInactive);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
// First active object with that name in the loaded scenes.
GameObject* FindGameObject(std::string_view name);

}  // namespace crashlab
