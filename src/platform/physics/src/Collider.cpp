/*
 * Ties collider components to the physics world that is current when they are constructed. Setters
 * store the value and mark the world dirty instead of touching the simulation themselves. Getters
 * that depend on the simulation call Refresh or Sync on the world before reading from it. Without
 * simulation state a collider still keeps its settings, and those getters return a fallback.
 */
#include "platform/physics/Collider.h"

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"

namespace crashlab {

// The world is remembered so that the destructor releases from the one registered with, even if
// Current() has changed since; with no world, both steps are skipped.
Collider::Collider(Kind kind) : kind_(kind) {
    world_ = physics::World::Current();
    if (world_) world_->Register(*this);
}

Collider::~Collider() {
    if (world_) world_->Release(*this);
}

// A non-null state_ implies a world, which is why world_ is used here without a check of its own.
void Collider::ShapeChanged() {
    if (!state_) return;
    state_->shapeDirty = true;
    world_->MarkDirty();
}

void Collider::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (world_) world_->MarkDirty();
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (world_) world_->MarkDirty();
}

// Friction takes the same path as a geometry change, so even an equal value sets shapeDirty.
void Collider::SetFriction(float value) {
    friction_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!state_) return nullptr;
    world_->Refresh();
    return physics::World::BodyOf(*this);
}

Bounds Collider::bounds() const {
    if (!state_) return {};
    world_->Sync();
    return world_->ColliderBounds(*state_);
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    // With no state the query point itself comes back, so a distance measured to the result is 0.
    if (!state_) return position;
    world_->Sync();
    return world_->ClosestPoint(*state_, position);
}

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}
void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}
void PolygonCollider::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}
void PolygonCollider::SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
}
void PolygonCollider::SetDepth(float d) {
    depth_ = d;
    ShapeChanged();
}
void ChainCollider::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}
void ChainCollider::SetThickness(float t) {
    thickness_ = t;
    ShapeChanged();
}
void ChainCollider::SetDepth(float d) {
    depth_ = d;
    ShapeChanged();
}

// In a compound shape the body may sit on an ancestor, so this can differ from the hit collider's
// own transform.
Transform* RaycastHit::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

}  // namespace crashlab
