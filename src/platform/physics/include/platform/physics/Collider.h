#pragma once
// Collision shapes as components. A collider with no Rigidbody on its object or an ancestor is
// static; one on the object of a body, or on any object below it (up to the next body), is part of
// that body's compound shape. The object's layer (GameObject::layer) picks its row of the layer
// collision matrix. Shapes follow the object's lossy scale. Changes take effect at the next physics
// step or query.
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace crashlab {

class Rigidbody;
namespace physics {
class World;
struct ColliderState;
}  // namespace physics

class Collider : public Component {
  public:
    enum class Kind { Box, Sphere, Capsule, Polygon, Chain };

    ~Collider() override;

    Kind kind() const { return kind_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Sliding friction coefficient of this collider's object (per body, the body's first collider).
    float friction() const { return friction_; }
    void SetFriction(float value);

    // The body this collider moves with (nullptr when static or not yet simulated).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as the simulation last placed it.
    Bounds bounds() const;
    // The point on (or in) the collider nearest to `position`.
    Vector3 ClosestPoint(Vector3 position) const;

  protected:
    explicit Collider(Kind kind);
    void ShapeChanged();

  private:
    friend class physics::World;
    Kind kind_;
    bool enabled_ = true;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    physics::World* world_ = nullptr;
    physics::ColliderState* state_ = nullptr;
};

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 s);

  private:
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(Kind::Sphere) {}
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);

  private:
    Vector3 center_{};
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    // Total length, end cap to end cap (at least 2 × radius).
    float height() const { return height_; }
    void SetHeight(float h);
    // Long axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

  private:
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A convex polygon in the object's x-y plane, extruded along z by `depth` (centred on z = 0).
// Points may wind either way; a concave outline is replaced by its convex hull.
class PolygonCollider final : public Collider {
  public:
    PolygonCollider() : Collider(Kind::Polygon) {}
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 o);
    float depth() const { return depth_; }
    void SetDepth(float d);

  private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Vector2 offset_{};
    float depth_ = 1.0f;
};

// Ground as a polyline in the object's x-y plane. Each segment becomes a box `thickness` thick
// whose top face lies on the segment; the solid side is to the right of the direction of travel
// (points listed left to right give ground below the line). Meant for static scenery.
class ChainCollider final : public Collider {
  public:
    ChainCollider() : Collider(Kind::Chain) {}
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    float thickness() const { return thickness_; }
    void SetThickness(float t);
    float depth() const { return depth_; }
    void SetDepth(float d);

  private:
    std::vector<Vector2> points_;
    float thickness_ = 1.0f;
    float depth_ = 1.0f;
};

}  // namespace crashlab
