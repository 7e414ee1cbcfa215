/*
 * Runs the frame loop and manages the lifetime of objects, behaviours and scenes. Tick advances
 * the clocks, runs the physics steps that are due, updates behaviours and routines, renders, and
 * then deletes what was destroyed and activates queued scenes. Destroy only marks and detaches, so
 * the memory stays until Teardown frees it. RefreshBehaviour decides when Awake and OnEnable run
 * and queues Start, which RunPendingStarts calls before the next update pass. The free functions
 * and SceneManager at the end forward to the current engine.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "RoutineScheduler.h"
#include "platform/core/Log.h"

namespace crashlab {

namespace {
// Engines form a stack: the constructor remembers the one before and the destructor restores it,
// so they must be destroyed in the reverse order of creation.
Engine* g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

// With a null clock the engine makes and owns a SystemClock. A clock passed in is only borrowed
// and must outlive the engine.
Engine::Engine(const Clock* clock)
    : clock_(clock), scheduler_(std::make_unique<RoutineScheduler>()) {
    if (!clock_) {
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
    // Read here so that the first Tick measures from construction and not from the clock's zero.
    lastClock_ = clock_->Now();
    // An active scene exists from the start, so objects can be created before any scene is loaded.
    activeScene_ = std::make_unique<Scene>(Scene{"Untitled", -1, {}, true});
    keptScene_ = std::make_unique<Scene>(Scene{"DontDestroyOnLoad", -1, {}, true});
    previous_ = g_current;
    g_current = this;
    SetCurrentScheduler(scheduler_.get());
}

Engine::~Engine() {
    // Routines stop before the objects they may refer to are torn down.
    scheduler_->StopAll();
    // OnDestroy handlers may create objects; keep tearing down until nothing is left.
    for (int round = 0; round < 8; ++round) {
        // Stays false when a round finds no roots, which ends the loop early. The limit of eight
        // rounds keeps handlers that go on creating objects from holding up the shutdown forever.
        bool any = false;
        for (Scene* s : loadedScenes()) {
            // A copy, because Destroy erases each root from s->roots while this loop runs.
            auto roots = s->roots;
            for (GameObject* r : roots) {
                Destroy(r);
                any = true;
            }
        }
        Teardown();
        scheduler_->StopAll();
        if (!any) break;
    }
    // Owned systems go last: components release their parts in them while being torn down.
    while (!ownedSystems_.empty()) {
        // Taken off the call list before it is deleted, so systems_ never holds a dangling
        // pointer. The newest owned system goes first.
        RemoveSystem(ownedSystems_.back().get());
        ownedSystems_.pop_back();
    }
    // Restored only now, so the handlers run above could still reach this engine through
    // Engine::Current().
    g_current = previous_;
    SetCurrentScheduler(previous_ ? previous_->scheduler_.get() : nullptr);
}

size_t Engine::RoutineCount() const {
    return scheduler_->Count();
}

// No behaviour owns a routine started here, so disabling or destroying an object does not stop it.
RoutineHandle Engine::StartRoutine(Routine r) {
    return scheduler_->Start(std::move(r), nullptr, false);
}

void Engine::StopRoutine(RoutineHandle h) {
    scheduler_->Stop(h);
}

// Adding a system twice has no effect. The order of adding is the order in which Tick calls the
// systems.
void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// Inside a physics step game time is the step's own time, so waits begun in FixedUpdate are
// measured from that step even when one frame runs several.
RoutineClock Engine::GameClock() const {
    return {time_.inFixedTimeStep ? time_.fixedTime : time_.frameTime, time_.realtime};
}

// Calls fn on behaviours that are switched on, started and alive. Destroyed ones leave null slots
// that are closed up only at the end of Tick, so an index stays valid through a pass even if fn
// adds behaviours and the vector reallocates.
template <class F>
void Engine::ForEachBehaviourOn(F&& fn) {
    // Behaviours added during the pass wait for the next one (they have not started yet).
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->on_ && b->started_ && b->IsAlive()) fn(*b);
    }
}

// ---- frame loop ------------------------------------------------------------------------------

void Engine::Tick() {
    inTick_ = true;
    const double now = clock_->Now();
    // A clock that steps back counts as no time passed.
    const double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    time_.realtime += raw;
    time_.unscaledDeltaTime = static_cast<float>(raw);
    time_.unscaledTime += raw;
    // Only game time is clamped. With the default limit of 1/3 s and scale 1, a hitch of 2 s adds
    // 2 s to realtime and unscaledTime but 1/3 s to frameTime, which is 20 physics steps of 1/60
    // s.
    const double clamped = std::min(raw, static_cast<double>(time_.maximumDeltaTime));
    time_.deltaTime = static_cast<float>(clamped * time_.timeScale);
    time_.frameTime += time_.deltaTime;
    time_.accumulator += time_.deltaTime;

    // Physics steps. Scale and step length are read afresh for every step, so a change made in
    // FixedUpdate applies to the very next step.
    for (;;) {
        const float step = time_.fixedDeltaTime;
        // A hair of tolerance so float rounding never drops a step that is due.
        if (time_.accumulator + step * 1e-4 < step) break;
        // Because of the tolerance the remainder can fall just below zero, by at most a
        // ten-thousandth of a step; the next frame's time makes up for it.
        time_.accumulator -= step;
        time_.fixedTime += step;
        ++time_.fixedStepCount;
        // Must be set before GameClock() is called, which picks the step's time by this flag.
        time_.inFixedTimeStep = true;
        scheduler_->SetClock(GameClock());
        // Start runs before a behaviour's first FixedUpdate, including for behaviours created in
        // the previous step.
        RunPendingStarts();
        ForEachBehaviourOn([](Behaviour& b) { b.FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(step);
        // Runs after the systems have stepped, so a routine waiting for the fixed update sees the
        // results of this step.
        scheduler_->RunPass(WaitKind::FixedUpdate, GameClock());
        time_.inFixedTimeStep = false;
    }

    // The flag is clear again, so routines started from here on measure from the frame's time.
    scheduler_->SetClock(GameClock());
    // Needed again here: the frame may have had no physics step, and the last step may have queued
    // new starts.
    RunPendingStarts();
    ForEachBehaviourOn([](Behaviour& b) { b.Update(); });
    scheduler_->RunFramePass(GameClock());
    ForEachBehaviourOn([](Behaviour& b) { b.LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    scheduler_->RunPass(WaitKind::EndOfFrame, GameClock());
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
    // The order matters. Destroyed objects go before a new scene is built, and the list is
    // compacted last, when both have made their holes and no pass is using its indices.
    Teardown();
    ProcessSceneLoads();
    CompactBehaviours();
    ++time_.frameCount;
    inTick_ = false;
}

// Unlike the update passes this does not ask for started_, so a behaviour can be told of a pause
// before its Start has run.
void Engine::SetApplicationPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->on_ && b->IsAlive())
            b->OnApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = behaviours_[i]; b && b->on_ && b->IsAlive())
            b->OnApplicationFocus(focused);
}

// ---- lifecycle -------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    // The engine owns the object through this raw pointer; DeleteTree frees it.
    auto* go = new GameObject(std::move(name));
    ++objectCount_;
    // A parent that is null or no longer alive is not used, and the object becomes a root of the
    // active scene.
    if (parent && parent->IsAlive()) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        // A child of an inactive or destroyed parent starts out as its parent's subtree does.
    } else {
        MoveToRoot(go, activeScene_.get());
    }
    if (buildDepth_ > 0) builtRoots_.push_back(go);
    return go;
}

// Components that are not behaviours have no lifecycle calls and are left alone. For a behaviour,
// updateIndex_ records its slot so that tearing it down can clear the slot without a search.
// Outside a build, Awake and OnEnable may run before this returns.
void Engine::OnComponentAdded(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->updateIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    if (buildDepth_ > 0) {
        GameObject* go = c->gameObject();
        // Comparing with the last entry alone avoids most repeats when components are added in a
        // row. A repeat that slips in is harmless, since RefreshBehaviour acts only on a change of
        // state.
        if (builtRoots_.empty() || builtRoots_.back().get() != go) builtRoots_.push_back(go);
        return;
    }
    RefreshBehaviour(*b);
}

// Builds nest. Until the outermost one ends, lifecycle calls are held back, so a builder can
// connect its objects before an Awake sees them.
void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    // An unmatched call does nothing, and an inner one only lowers the depth: from 2 to 1 returns
    // here, from 1 to 0 goes on.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Taken out of the member first, because an Awake below may open a build of its own and fill
    // builtRoots_ again.
    auto built = std::move(builtRoots_);
    builtRoots_.clear();
    for (auto& ref : built) {
        GameObject* go = ref.get();
        // An earlier Awake in this loop may have destroyed the object, in which case its reference
        // reads null.
        if (!go) continue;
        // Indexed with the size read afresh, since Awake may add components to this same object.
        for (size_t i = 0; i < go->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) RefreshBehaviour(*b);
    }
}

void Engine::RefreshSubtree(GameObject& root) {
    if (buildDepth_ > 0) {
        // Records each object of the subtree and not just its root, because EndBuild refreshes the
        // listed objects without walking below them.
        root.Walk([&](GameObject& go) {
            builtRoots_.push_back(&go);
            return true;
        });
        return;
    }
    root.Walk([&](GameObject& go) {
        for (size_t i = 0; i < go.components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) RefreshBehaviour(*b);
        return true;
    });
}

void Engine::SetEnabled(Behaviour& b, bool value) {
    b.enabled_ = value;
    if (buildDepth_ == 0) RefreshBehaviour(b);
}

// Brings a behaviour in line with its object's active state and its own enabled flag. On an active
// object a new enabled behaviour gets Awake, then OnEnable, and a queued Start; a disabled one
// gets Awake alone. Calling it again without a change does nothing.
void Engine::RefreshBehaviour(Behaviour& b) {
    GameObject* go = b.gameObject_;
    if (!b.IsAlive() || b.removed_ || go->destroyPending_) return;
    bool active = go->activeInHierarchy();
    if (active && !b.awoken_) {
        // Set before the call, so a refresh triggered from inside Awake cannot run Awake a second
        // time.
        b.awoken_ = true;
        b.Awake();
        if (!b.IsAlive()) return;  // Awake may destroy its own object (a losing singleton)
        // Read again, because Awake may have deactivated the object.
        active = go->activeInHierarchy();
    }
    const bool shouldBeOn = active && b.enabled_;
    if (shouldBeOn && !b.on_) {
        b.on_ = true;
        b.OnEnable();
        // startQueued_ keeps a behaviour that is switched off and on before its Start from being
        // queued twice.
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            pendingStart_.push_back(&b);
        }
    } else if (!shouldBeOn && b.on_) {
        // Cleared before OnDisable, so a refresh from inside that handler does not come back here.
        // The behaviour's routines are stopped before the handler runs.
        b.on_ = false;
        scheduler_->StopOwned(&b, true, true);
        b.OnDisable();
    }
}

void Engine::RunPendingStarts() {
    // Repeats until the queue stays empty: behaviours created by a Start are themselves started in
    // the same call, before the coming update pass.
    while (!pendingStart_.empty()) {
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : list) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared even when the start is skipped below; otherwise a later enable could not
            // queue it again.
            b->startQueued_ = false;
            if (b->started_ || !b->on_) continue;  // re-queued when enabled again
            b->started_ = true;
            b->Start();
        }
    }
}

// Marks the whole subtree and stops its routines at once, but leaves OnDisable, OnDestroy and the
// deletion to Teardown. Null and repeated calls do nothing.
void Engine::Destroy(GameObject* go) {
    if (!go || go->destroyPending_) return;
    go->Walk([&](GameObject& o) {
        o.destroyPending_ = true;
        o.MarkDestroyed();
        for (auto& c : o.components_) {
            c->MarkDestroyed();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_->StopOwned(b, true, true);
        }
        return true;
    });
    // Gone from the hierarchy at once: walks, child counts and finds no longer see it.
    if (Transform* p = go->transform_->parent_) {
        std::erase(p->children_, go->transform_);
        go->transform_->parent_ = nullptr;
    } else {
        RemoveRoot(go);
    }
    // Only the top object is queued, as TeardownObject covers its subtree. A child destroyed
    // earlier in the frame has already been detached and queued by itself, so it is not deleted
    // twice.
    pendingDestroyObjects_.push_back(go);
}

void Engine::Destroy(Component* c) {
    // Nothing to do when the whole object is already going, since its teardown includes this
    // component.
    if (!c || c->removed_ || !c->gameObject_ || c->gameObject_->destroyPending_) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a Transform cannot be removed from '" + c->gameObject_->name + "'");
        return;
    }
    c->removed_ = true;
    c->MarkDestroyed();
    if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_->StopOwned(b, true, true);
    pendingDestroyComponents_.push_back(c);
}

namespace {
// Holds a Ref and not a plain pointer, because the object may be destroyed by other means during
// the wait. The delay is game time and so stands still at time scale 0.
Routine DestroyLater(Ref<GameObject> target, float delay) {
    co_await WaitForSeconds(delay);
    if (GameObject* go = target.get()) Engine::Current()->Destroy(go);
}
}  // namespace

void Engine::Destroy(GameObject* go, float delaySeconds) {
    if (!go || go->destroyPending_) return;
    // A delay of zero or less marks the object at once instead of waiting for a routine pass.
    if (delaySeconds <= 0) return Destroy(go);
    StartRoutine(DestroyLater(go, delaySeconds));
}

void Engine::Teardown() {
    // Handlers may destroy more, so this repeats until both queues are empty. Components go before
    // objects: if a component and then its object are destroyed in one frame, deleting the object
    // first would leave a dangling pointer in the component list.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (Component* c : comps) {
            GameObject* go = c->gameObject_;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->on_) {
                    b->on_ = false;
                    b->OnDisable();
                }
                // OnDestroy is called only if Awake has run, so the two stay paired.
                if (b->awoken_) b->OnDestroy();
                // The slot is cleared, not erased, which keeps the other behaviours' updateIndex_
                // correct.
                behaviours_[b->updateIndex_] = nullptr;
                ++behaviourHoles_;
            }
            // Erasing the owning pointer deletes the component; c must not be used after this.
            std::erase_if(go->components_,
                          [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (GameObject* go : objs) TeardownObject(go);
    }
}

void Engine::TeardownObject(GameObject* root) {
    // On each object all behaviours are disabled before the first OnDestroy, and nothing is freed
    // until the handlers of the whole subtree have run, so they can still reach each other.
    root->Walk([&](GameObject& go) {
        for (size_t i = 0; i < go.components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get()); b && b->on_) {
                b->on_ = false;
                b->OnDisable();
            }
        for (size_t i = 0; i < go.components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get()); b && b->awoken_) {
                b->awoken_ = false;  // OnDestroy runs once
                b->OnDestroy();
            }
        return true;
    });
    DeleteTree(root);
}

// Frees the subtree with the children first, clearing the behaviours' slots. It calls no handlers,
// so TeardownObject must have run them already.
void Engine::DeleteTree(GameObject* go) {
    auto children = go->transform_->children_;
    for (Transform* c : children) DeleteTree(c->gameObject());
    for (auto& c : go->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            behaviours_[b->updateIndex_] = nullptr;
            ++behaviourHoles_;
        }
    delete go;
    --objectCount_;
}

void Engine::CompactBehaviours() {
    // Compacts only when at least a quarter of the slots are empty, to spread the cost: of 100
    // slots, 24 holes are left alone and 25 are closed up.
    if (behaviourHoles_ == 0 || behaviourHoles_ * 4 < behaviours_.size()) return;
    std::erase(behaviours_, nullptr);
    // Each index must follow its behaviour's move, or a later teardown would clear another
    // behaviour's slot.
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->updateIndex_ = i;
    behaviourHoles_ = 0;
}

size_t Engine::BehaviourCount() const {
    return behaviours_.size() - behaviourHoles_;
}

// ---- scenes ----------------------------------------------------------------------------------

void Engine::MoveToRoot(GameObject* go, Scene* scene) {
    // Does not remove the object from an earlier root list, so an object that has one needs
    // RemoveRoot first.
    go->scene_ = scene;
    scene->roots.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
    if (Scene* s = go->scene_) std::erase(s->roots, go);
    go->scene_ = nullptr;
}

void Engine::KeepAcrossScenes(GameObject* go) {
    if (!go || go->destroyPending_) return;
    // Scenes list only roots, so a child is detached first, keeping its world pose. Its own
    // children come along with it.
    if (go->transform_->parent_) go->transform_->SetParent(nullptr, true);
    // Already kept, so it is not moved again.
    if (go->scene_ == keptScene_.get()) return;
    RemoveRoot(go);
    MoveToRoot(go, keptScene_.get());
}

void Engine::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
    // Registering a name again replaces the earlier builder. Build indices are not checked for
    // repeats; a lookup by index takes the first match.
    std::erase_if(sceneDefs_, [&](const SceneDef& d) { return d.name == name; });
    sceneDefs_.push_back({name, buildIndex, std::move(builder)});
}

bool Engine::HasScene(const std::string& name) const {
    return std::any_of(sceneDefs_.begin(), sceneDefs_.end(),
                       [&](const SceneDef& d) { return d.name == name; });
}

std::shared_ptr<AsyncOperation> Engine::QueueSceneLoad(const std::string& name, int buildIndex,
                                                       bool async) {
    auto it = std::find_if(sceneDefs_.begin(), sceneDefs_.end(), [&](const SceneDef& d) {
        // An empty name means the lookup goes by build index.
        return name.empty() ? d.buildIndex == buildIndex : d.name == name;
    });
    if (it == sceneDefs_.end()) {
        Log::Error(name.empty() ? "Scene with build index " + std::to_string(buildIndex) +
                                      " couldn't be loaded: no such scene"
                                : "Scene '" + name + "' couldn't be loaded: no such scene");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->name = it->name;
    op->buildIndex = it->buildIndex;
    // A plain load starts at 0.9 and skips the staged progress, so it can activate at the end of
    // the current frame. An asynchronous one starts from 0.
    op->progress = async ? 0.0f : 0.9f;
    pendingLoads_.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    while (!pendingLoads_.empty()) {
        auto op = pendingLoads_.front();
        // Builders are quick, so progress is staged over two frames for screens that show it.
        if (op->progress < 0.9f) {
            // From 0 the first frame reaches 0.45 and returns; the second reaches 0.9 and goes on
            // to activation.
            op->progress = std::min(0.9f, op->progress + 0.45f);
            if (op->progress < 0.9f) return;
        }
        // The held load stays at the front of the queue, so loads queued after it wait too.
        if (!op->allowSceneActivation) return;
        // Removed before activation, because the builder may queue further loads into this vector.
        pendingLoads_.erase(pendingLoads_.begin());
        auto it = std::find_if(sceneDefs_.begin(), sceneDefs_.end(),
                               [&](const SceneDef& d) { return d.name == op->name; });
        if (it == sceneDefs_.end()) {
            op->failed = true;
            op->isDone = true;
            continue;
        }
        SceneDef def = *it;  // the builder may register scenes
        ActivateScene(def);
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void Engine::ActivateScene(const SceneDef& def) {
    // A copy, as Destroy changes the root list. Objects kept across scenes are listed in
    // keptScene_ and are not touched.
    auto roots = activeScene_->roots;
    for (GameObject* r : roots) Destroy(r);
    // Run at once, so the old scene's OnDestroy handlers finish before the new builder starts.
    Teardown();
    activeScene_ = std::make_unique<Scene>(Scene{def.name, def.buildIndex, {}, true});
    // Holds back Awake until the builder has returned and the scene's objects all exist.
    BeginBuild();
    def.builder(*activeScene_);
    EndBuild();
}

// ---- shorthands ------------------------------------------------------------------------------

void Destroy(GameObject* go) {
    // Does nothing when there is no current engine, like the other shorthands that test for one.
    if (Engine* e = Engine::Current()) e->Destroy(go);
}
void Destroy(Component* c) {
    if (Engine* e = Engine::Current()) e->Destroy(c);
}
void Destroy(GameObject* go, float delaySeconds) {
    if (Engine* e = Engine::Current()) e->Destroy(go, delaySeconds);
}

BuildScope::BuildScope() {
    if (Engine* e = Engine::Current()) e->BeginBuild();
}
BuildScope::~BuildScope() {
    if (Engine* e = Engine::Current()) e->EndBuild();
}

GameObject* FindGameObject(std::string_view name) {
    GameObject* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachObject(
            [&](GameObject& go) {
                // Returning false after a match asks the walk to stop, so the first object with
                // this exact name is kept.
                if (go.name == name) found = &go;
                return !found;
            },
            false);
    return found;
}

void SceneManager::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
    if (Engine* e = Engine::Current()) e->RegisterScene(name, buildIndex, std::move(builder));
}
bool SceneManager::HasScene(const std::string& name) {
    Engine* e = Engine::Current();
    return e && e->HasScene(name);
}
bool SceneManager::LoadScene(const std::string& name) {
    Engine* e = Engine::Current();
    // True means that the load was queued, not that the scene is there yet.
    return e && e->QueueSceneLoad(name, -1, false) != nullptr;
}
bool SceneManager::LoadScene(int buildIndex) {
    Engine* e = Engine::Current();
    return e && e->QueueSceneLoad("", buildIndex, false) != nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Engine* e = Engine::Current();
    // Null when there is no engine or no scene of that name, so callers must check before reading
    // progress.
    return e ? e->QueueSceneLoad(name, -1, true) : nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Engine* e = Engine::Current();
    return e ? e->QueueSceneLoad("", buildIndex, true) : nullptr;
}
Scene& SceneManager::GetActiveScene() {
    // Needs a current engine, as a reference has no empty value to return. The Scene is replaced
    // when another one is activated, so the reference must not be kept across a load.
    return Engine::Current()->activeScene();
}

void DontDestroyOnLoad(GameObject* go) {
    if (Engine* e = Engine::Current()) e->KeepAcrossScenes(go);
}

}  // namespace crashlab
