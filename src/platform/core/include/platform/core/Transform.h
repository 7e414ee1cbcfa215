#pragma once
// Position, rotation and scale relative to a parent, and the ordered children. Transform is the
// first component of every GameObject.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace crashlab {

class Transform final : public Component {
  public:
    Transform() = default;

    // Local pose
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }

    // World pose
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerLocal) {
        SetLocalRotation(localRotation_ * Quaternion::Euler(eulerLocal));
    }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }

    // Hierarchy
    Transform* parent() const { return parent_; }
    // Keeping the world pose (default) or keeping the local pose as it is.
    bool SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;
    // Direct child by name, or a path of names below this transform ("Arm/Hand").
    Transform* Find(std::string_view path) const;
    // Depth-first search of all descendants by name.
    Transform* FindDeep(std::string_view name, bool includeInactive = true) const;
    // Names of the ancestors below `root` (exclusive) and this one, joined by "/".
    std::string PathFrom(const Transform* root) const;

  private:
    friend class GameObject;
    friend class Engine;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace crashlab
