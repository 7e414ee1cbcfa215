#pragma once
// A named object in a scene: tag, layer, active flag, a Transform and components.
// Objects are owned by the engine; game code holds raw pointers for the moment or Ref<> handles
// across frames (a destroyed object reads as empty through every Ref at once).
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace crashlab {

struct Scene;

class GameObject final : public Object {
  public:
    // A new active object at the root of the active scene, or below `parent` (local pose zero).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* scene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object, then its ancestors. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject* go = t->gameObject();
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (auto* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // This object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(
            [&](GameObject& go) {
                if (!found) found = go.GetComponent<T>();
                return !found;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(
            [&](GameObject& go) {
                for (T* c : go.GetComponents<T>()) out.push_back(c);
                return true;
            },
            includeInactive);
        return out;
    }

    // Depth-first walk of this object and its descendants, in child order. Inactive objects (and
    // everything under them) are skipped unless includeInactive. The visitor returns false to stop.
    template <class F>
    bool Walk(F&& visit, bool includeInactive = true) const {
        auto* self = const_cast<GameObject*>(this);
        if (!includeInactive && !self->activeInHierarchy()) return true;
        return WalkFrom(*self, visit, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Engine use: a destroyed object or one of its destroyed ancestors.
    bool destroyPending() const { return destroyPending_; }

  private:
    friend class Engine;
    friend class Transform;
    explicit GameObject(std::string n);
    ~GameObject() override;

    template <class F>
    static bool WalkFrom(GameObject& go, F& visit, bool includeInactive) {
        if (!visit(go)) return false;
        // Index loop: a visitor may add children while we walk.
        for (size_t i = 0; i < go.transform_->children_.size(); ++i) {
            GameObject& child = *go.transform_->children_[i]->gameObject();
            if (!includeInactive && !child.activeSelf_) continue;
            if (!WalkFrom(child, visit, includeInactive)) return false;
        }
        return true;
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // set on root objects only
    bool activeSelf_ = true;
    bool destroyPending_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace crashlab
