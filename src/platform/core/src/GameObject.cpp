/*
 * Gives game objects their component list and active state, and lets behaviours start and stop
 * timed routines. Work that reaches beyond the object goes through Engine::Current(), which
 * creates objects, is told of added components and active changes, and supplies the scheduler for
 * coroutines and invokes. With no engine running, Create returns null and starting a routine
 * returns an empty handle, while plain state such as the active flag still changes.
 */
#include "platform/core/GameObject.h"

#include "RoutineScheduler.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace crashlab {

// ---- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    // The raw pointer stays valid because components_ owns the Transform from here on. It is
    // inserted directly, since AddComponent refuses a Transform, and going in first makes it the
    // last one released.
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Last added first, the Transform last: a component may still read its object's pose (or
    // that of components added before it) while it is released.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("GameObject::Create called with no engine running");
        return nullptr;
    }
    return e->CreateObject(std::move(name), parent);
}

// Walks from this object up to the root, so one inactive ancestor makes the result false. A
// pending destroy is checked on this object only.
bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return !destroyPending_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // A child switched on under an inactive parent stores its flag but causes no refresh, because
    // its effective state stays false.
    const bool parentActive =
        !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = value;
    // Only a change of the effective state reaches the behaviours below.
    if (parentActive && !destroyPending_)
        if (Engine* e = Engine::Current()) e->RefreshSubtree(*this);
}

Scene* GameObject::scene() const {
    // Only the root's scene_ is read; a child's own value plays no part.
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

// Takes ownership, so a refused Transform is deleted on return. The back pointer is set before the
// engine is told, because Component's accessors dereference it.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("AddComponent: '" + name + "' already has a Transform");
        return nullptr;
    }
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::Current()) e->OnComponentAdded(raw);
    return raw;
}

// ---- Component -------------------------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

// ---- Behaviour -------------------------------------------------------------------------------

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    if (Engine* e = Engine::Current())
        e->SetEnabled(*this, value);
    else
        enabled_ = value;
}

bool Behaviour::isActiveAndEnabled() const {
    return on_ && IsAlive();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e || !IsAlive() || !gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + name() +
                     "' is inactive or destroyed");
        return {};
    }
    return e->scheduler().Start(std::move(routine), this, false);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (Engine* e = Engine::Current()) e->scheduler().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->scheduler().StopOwned(this, true, false);
}

bool Behaviour::IsRunning(RoutineHandle handle) const {
    Engine* e = Engine::Current();
    return e && e->scheduler().IsRunning(handle);
}

namespace {
// fn is held by value so that it lives in the coroutine frame; a reference could dangle before the
// delay ends.
Routine InvokeAfter(std::function<void()> fn, float delay) {
    co_await WaitForSeconds(delay);
    fn();
}
Routine InvokeEvery(std::function<void()> fn, float delay, float period) {
    co_await WaitForSeconds(delay);
    for (;;) {
        fn();
        if (period > 0)
            co_await WaitForSeconds(period);
        else
            co_await NextFrame();
    }
}
}  // namespace

// The final true marks the routine as an invoke, which CancelInvoke and IsInvoking select and
// StopAllCoroutines passes over. Unlike StartCoroutine, a refusal is silent.
RoutineHandle Behaviour::Invoke(std::function<void()> fn, float delay) {
    Engine* e = Engine::Current();
    if (!e || !IsAlive() || !gameObject()->activeInHierarchy()) return {};
    return e->scheduler().Start(InvokeAfter(std::move(fn), delay), this, true);
}

RoutineHandle Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    Engine* e = Engine::Current();
    if (!e || !IsAlive() || !gameObject()->activeInHierarchy()) return {};
    return e->scheduler().Start(InvokeEvery(std::move(fn), delay, period), this, true);
}

void Behaviour::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->scheduler().StopOwned(this, false, true);
}

bool Behaviour::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->scheduler().HasOwned(this, false, true);
}

}  // namespace crashlab
