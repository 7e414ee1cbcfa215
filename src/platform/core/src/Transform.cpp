/*
 * Keeps a tree of transforms and converts between local and world space by walking it. World
 * values are computed from the local ones through the parent chain on each call, so a change to a
 * parent shows in its descendants at once. Parent and child links are plain pointers that
 * SetParent keeps in step, while objects without a parent are listed in a scene's roots instead.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab {

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then translate: with scale 2, no rotation and position (5,0,0), local
    // (1,0,0) becomes (7,0,0) in the parent's space.
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the ancestors first, outermost to innermost, then this transform's own steps in the
    // reverse order of TransformPoint.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity.
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return Vector3::Scale({inv(localScale_.x), inv(localScale_.y), inv(localScale_.z)}, p);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // Normalizing keeps rounding errors from building up over repeated sets.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // A per-axis product that ignores rotations, so it is only approximate under rotated ancestors
    // with uneven scales.
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Without a parent the order comes from the scene's root list; 0 also stands for "not
        // listed".
        if (Scene* s = gameObject()->scene()) {
            auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
            return it == s->roots.end() ? 0 : static_cast<int>(it - s->roots.begin());
        }
        return 0;
    }
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Root objects are not reordered here.
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // The index counts positions after this child is taken out. In [A, B, C], moving A to 9 clamps
    // to 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that.
    // A null ancestor gives false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // Each path part goes down one level and takes the first child with that name. There is no
        // backtracking if a later part is then missing.
        for (Transform* c : t->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // t is still this only when the path was empty, which counts as not found.
    return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform* Transform::FindDeep(std::string_view name, bool includeInactive) const {
    Transform* found = nullptr;
    for (Transform* c : children_) {
        c->gameObject()->Walk(
            [&](GameObject& go) {
                if (go.name == name) found = &go.transform();
                return !found;
            },
            includeInactive);
        if (found) break;
    }
    return found;
}

std::string Transform::PathFrom(const Transform* root) const {
    std::vector<const Transform*> chain;
    // Stops before root, so root's own name is left out. If root is null or not an ancestor, the
    // path starts at the topmost parent.
    for (const Transform* t = this; t && t != root; t = t->parent_) chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->gameObject()->name;
    }
    return path;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // Covers both the transform itself and its descendants; either would close a loop and make the
    // parent walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject()->name +
                   "' cannot become a child of itself or of its own descendant");
        return false;
    }
    Engine* engine = Engine::Current();
    GameObject* go = gameObject();
    // The active state, world pose and scene are read before the links change, because they may
    // depend on the old parent.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = go->scene();

    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::find(c.begin(), c.end(), this));
        parent_ = nullptr;
    } else if (engine) {
        engine->RemoveRoot(go);
    }
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        go->scene_ = nullptr;
    } else if (engine) {
        engine->MoveToRoot(go, scene ? scene : &engine->activeScene());
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3. A zero
        // parent axis keeps the undivided value.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new parent may switch the object on or off in the hierarchy; the subtree is refreshed
    // only when that happened.
    if (engine && wasActive != go->activeInHierarchy()) engine->RefreshSubtree(*go);
    return true;
}

}  // namespace crashlab
