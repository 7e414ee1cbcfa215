// Collider shapes as Bullet primitives, the mass properties they give a body, and geometric
// helpers on them (bounds, closest point).
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>

#include "PhysicsWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace crashlab::physics {

namespace {

constexpr float kMargin = 0.04f;  // Bullet's usual collision margin
// Lower limit for half extents and radii, so a zero size or scale still gives a shape with some
// volume.
constexpr float kMinExtent = 1e-4f;

// Positive when b lies counter-clockwise of a: (1, 0) and (0, 1) give 1. Zero when both lie on one
// line through the origin.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Convex hull of points in the plane, counter-clockwise (monotone chain).
std::vector<Vector2> Hull2D(std::vector<Vector2> pts) {
    // The chain walks the points in this order, and unique() only removes equal points that are
    // neighbours.
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> h(pts.size() * 2);
    size_t k = 0;
    // Lower chain, left to right. Points that make no strict left turn are dropped, so (0,0),
    // (1,0), (2,0) end as two corners, which BuildPieces treats as no polygon.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], pts[i] - h[k - 2]) <= 0) --k;
        h[k++] = pts[i];
    }
    // Upper chain, right to left. t keeps the end of the lower chain from being popped.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 1] - h[k - 2], pts[i - 1] - h[k - 2]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The upper chain ends on the point the lower one began with; that repeat is dropped.
    h.resize(k - 1);
    return h;
}

// Takes ownership of the raw shape. The centroid is in the collider's frame; inertiaZ is per unit
// mass about a z axis through that centroid.
ShapePiece Piece(btCollisionShape* shape, btTransform local, float volume, btVector3 centroid,
                 float inertiaZ) {
    ShapePiece p;
    p.shape.reset(shape);
    p.local = local;
    p.volume = volume;
    p.centroid = centroid;
    p.inertiaZ = inertiaZ;
    return p;
}

btTransform At(Vector3 offset) {
    return btTransform(btQuaternion::getIdentity(), ToBt(offset));
}

void AddBox(std::vector<ShapePiece>& out, Vector3 size, const btTransform& local) {
    Vector3 half{std::max(size.x * 0.5f, kMinExtent), std::max(size.y * 0.5f, kMinExtent),
                 std::max(size.z * 0.5f, kMinExtent)};
    auto* box = new btBoxShape(ToBt(half));
    // The margin lies inside a box; keep it from eating thin boxes.
    box->setMargin(std::min(kMargin, 0.25f * std::min({half.x, half.y, half.z})));
    const float sx = half.x * 2, sy = half.y * 2, sz = half.z * 2;
    out.push_back(Piece(box, local, sx * sy * sz, local.getOrigin(), (sx * sx + sy * sy) / 12));
}

}  // namespace

// Bakes the scale into sizes and offsets, since Bullet frames carry only position and rotation.
// Callers pass a scale without negative parts. The old shapes are dropped at once, so
// ReconcileColliders unbinds the collider before it calls this.
void World::BuildPieces(ColliderState& c, Vector3 scale) {
    c.pieces.clear();
    c.builtScale = scale;
    c.shapeDirty = false;
    const Collider& k = *c.comp;
    const float pi = Mathf::PI;
    switch (k.kind()) {
        case Collider::Kind::Box: {
            auto& b = static_cast<const BoxCollider&>(k);
            Vector3 size = Vector3::Scale(b.size(), scale);
            size = {std::abs(size.x), std::abs(size.y), std::abs(size.z)};
            AddBox(c.pieces, size, At(Vector3::Scale(b.center(), scale)));
            break;
        }
        case Collider::Kind::Sphere: {
            auto& s = static_cast<const SphereCollider&>(k);
            // A sphere cannot stretch, so the largest axis scale counts: radius 0.5 under scale
            // (1, 3, 2) becomes 1.5.
            float r =
                std::max(std::abs(s.radius()) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            btTransform local = At(Vector3::Scale(s.center(), scale));
            c.pieces.push_back(Piece(new btSphereShape(r), local, 4.0f / 3 * pi * r * r * r,
                                     local.getOrigin(), 0.4f * r * r));
            break;
        }
        case Collider::Kind::Capsule: {
            auto& s = static_cast<const CapsuleCollider&>(k);
            const int dir = std::clamp(s.direction(), 0, 2);
            const float axisScale = dir == 0 ? scale.x : dir == 1 ? scale.y : scale.z;
            const float radialScale = dir == 0   ? std::max(scale.y, scale.z)
                                      : dir == 1 ? std::max(scale.x, scale.z)
                                                 : std::max(scale.x, scale.y);
            const float r = std::max(std::abs(s.radius()) * radialScale, kMinExtent);
            // The height includes both caps and is at least the two radii, while Bullet wants the
            // cylinder alone: height 2 with radius 0.5 leaves 1.
            const float h = std::max(std::abs(s.height()) * axisScale, 2 * r);
            const float cyl = h - 2 * r;
            btCollisionShape* shape =
                dir == 0   ? static_cast<btCollisionShape*>(new btCapsuleShapeX(r, cyl))
                : dir == 1 ? static_cast<btCollisionShape*>(new btCapsuleShape(r, cyl))
                           : static_cast<btCollisionShape*>(new btCapsuleShapeZ(r, cyl));
            const float vc = pi * r * r * cyl, vs = 4.0f / 3 * pi * r * r * r;
            float j;  // per unit mass, about z
            if (dir == 2)
                j = (vc * r * r / 2 + vs * 0.4f * r * r) / (vc + vs);
            else
                j = (vc * (cyl * cyl / 12 + r * r / 4) +
                     vs * (0.4f * r * r + cyl * cyl / 2 + 3 * cyl * r / 8)) /
                    (vc + vs);
            btTransform local = At(Vector3::Scale(s.center(), scale));
            c.pieces.push_back(Piece(shape, local, vc + vs, local.getOrigin(), j));
            break;
        }
        case Collider::Kind::Polygon: {
            auto& s = static_cast<const PolygonCollider&>(k);
            std::vector<Vector2> pts;
            for (Vector2 p : s.points())
                pts.push_back({(p.x + s.offset().x) * scale.x, (p.y + s.offset().y) * scale.y});
            // A concave outline is filled out to its hull. The counter-clockwise result makes the
            // area below positive, whichever way the points were listed.
            std::vector<Vector2> hull = Hull2D(pts);
            const float depth = std::max(std::abs(s.depth()) * scale.z, 2 * kMinExtent);
            if (hull.size() < 3) {
                Log::Warning("PolygonCollider on '" + k.name() +
                             "' needs three points that are not in a line; using a small box");
                Vector2 at = pts.empty() ? Vector2{} : pts[0];
                AddBox(c.pieces, {0.01f, 0.01f, depth}, At({at.x, at.y, 0}));
                break;
            }
            // Area, centroid and polar moment of the outline.
            float area = 0, cx = 0, cy = 0, jo = 0;
            // Sums over the triangles from the origin to each edge. The unit square with a corner
            // at the origin gives area 1, centroid 0.5 and jo 2/3.
            for (size_t i = 0; i < hull.size(); ++i) {
                Vector2 a = hull[i], b = hull[(i + 1) % hull.size()];
                const float cr = Cross(a, b);
                area += cr / 2;
                cx += (a.x + b.x) * cr / 6;
                cy += (a.y + b.y) * cr / 6;
                jo += cr * (a.x * a.x + a.x * b.x + b.x * b.x + a.y * a.y + a.y * b.y + b.y * b.y) /
                      12;
            }
            cx /= area;
            cy /= area;
            // Moves the moment from the origin to the centroid: 2/3 - 0.5 = 1/6 for that square,
            // the same as AddBox gives.
            const float j = jo / area - (cx * cx + cy * cy);
            std::vector<float> coords;
            for (Vector2 p : hull)
                for (float z : {-depth / 2, depth / 2}) coords.insert(coords.end(), {p.x, p.y, z});
            // Shrink the hull by the margin Bullet adds around it, so the outline stays true.
            btConvexHullComputer computer;
            float shift = computer.compute(coords.data(), 3 * sizeof(float),
                                           static_cast<int>(coords.size() / 3), kMargin, 0.25f);
            auto* shape = new btConvexHullShape();
            // The margin is the amount really shrunk, which is less than kMargin for thin
            // outlines. If shrinking fails, the unshrunk points are used with a tiny margin.
            if (shift > 0 && computer.vertices.size() >= 4) {
                for (int i = 0; i < computer.vertices.size(); ++i)
                    shape->addPoint(computer.vertices[i], false);
                shape->setMargin(shift);
            } else {
                for (size_t i = 0; i < coords.size(); i += 3)
                    shape->addPoint(btVector3(coords[i], coords[i + 1], coords[i + 2]), false);
                shape->setMargin(0.001f);
            }
            // Points were added without updating the bounds, and the bounds include the margin, so
            // this comes after both.
            shape->recalcLocalAabb();
            c.pieces.push_back(Piece(shape, btTransform::getIdentity(), area * depth,
                                     btVector3(cx, cy, 0), std::max(j, 0.0f)));
            break;
        }
        case Collider::Kind::Chain: {
            auto& s = static_cast<const ChainCollider&>(k);
            const float thick = std::max(std::abs(s.thickness()) * scale.y, 2 * kMinExtent);
            const float depth = std::max(std::abs(s.depth()) * scale.z, 2 * kMinExtent);
            const auto& pts = s.points();
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                Vector2 a{pts[i].x * scale.x, pts[i].y * scale.y};
                Vector2 b{pts[i + 1].x * scale.x, pts[i + 1].y * scale.y};
                Vector2 d = b - a;
                const float len = d.magnitude();
                // Repeated points have no direction, and the division below needs a length.
                if (len < 1e-6f) continue;
                Vector2 dir = d / len;
                Vector2 left{-dir.y, dir.x};
                // The points mark the surface and the box hangs on the right of the direction of
                // travel. From (0, 0) to (4, 0) with thickness 1 it is centred on (2, -0.5), so
                // its top is at y = 0.
                Vector2 mid = (a + b) * 0.5f - left * (thick / 2);
                btTransform local(btQuaternion(btVector3(0, 0, 1), std::atan2(dir.y, dir.x)),
                                  btVector3(mid.x, mid.y, 0));
                AddBox(c.pieces, {len, thick, depth}, local);
            }
            if (c.pieces.empty()) {
                Log::Warning("ChainCollider on '" + k.name() + "' has no segment");
                AddBox(c.pieces, {0.01f, 0.01f, depth}, btTransform::getIdentity());
            }
            break;
        }
    }
    // The shapes keep the state's address. World holds each state by unique_ptr, so a growing list
    // does not move it.
    for (auto& p : c.pieces) p.shape->setUserPointer(&c);
}

// Treats the solids as one body of even density, in the body's own frame. Triggers add no mass.
// The results go on to Bullet through BodyMassChanged.
void World::UpdateMassProperties(BodyState& b) {
    float volume = 0;
    btVector3 weighted(0, 0, 0);
    for (ColliderState* c : b.solids)
        for (auto& p : c->pieces) {
            volume += p.volume;
            weighted += (c->relToBody * p.centroid) * p.volume;
        }
    if (b.comExplicit) {
        Vector3 s = b.comp->transform().lossyScale();
        b.com = ToBt(Vector3::Scale(b.comLocal, {std::abs(s.x), std::abs(s.y), std::abs(s.z)}));
    } else {
        b.com = volume > 0 ? weighted / volume : btVector3(0, 0, 0);
    }
    float inertia = 0;  // per unit mass
    if (volume > 0) {
        for (ColliderState* c : b.solids)
            for (auto& p : c->pieces) {
                // Each piece adds its own inertia plus its squared distance from the centre of
                // mass. Two unit cubes centred at x = -1 and x = 1 give 1/6 + 1 each, so about
                // 1.17 in all.
                btVector3 d = c->relToBody * p.centroid - b.com;
                inertia += p.volume / volume * (p.inertiaZ + d.x() * d.x() + d.y() * d.y());
            }
    } else {
        inertia = 1.0f / 6;  // a unit cube
    }
    // Bullet reads zero inertia as a body that cannot be turned, so it stays above zero.
    b.inertiaPerMass = std::max(inertia, 1e-9f);
    BodyMassChanged(b);
}

Bounds World::ColliderBounds(const ColliderState& c) const {
    btTransform frame = ColliderFrame(c);
    if (c.pieces.empty()) return Bounds(FromBt(frame.getOrigin()), {});
    // Inverted bounds, so the first piece sets both ends.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (auto& p : c.pieces) {
        btVector3 a, b;
        p.shape->getAabb(frame * p.local, a, b);
        lo.setMin(a);
        hi.setMax(b);
    }
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

// Measures from a sphere of radius zero to each piece and keeps the nearest result. A position
// inside a piece, or a collider without pieces, gives the position itself.
Vector3 World::ClosestPoint(const ColliderState& c, Vector3 position) const {
    btTransform frame = ColliderFrame(c);
    btSphereShape point(0);
    btTransform at(btQuaternion::getIdentity(), ToBt(position));
    Vector3 best = position;
    float bestDistance = BT_LARGE_FLOAT;
    for (auto& p : c.pieces) {
        // The cast holds because BuildPieces makes only boxes, spheres, capsules and hulls, which
        // are all convex.
        auto* convex = static_cast<const btConvexShape*>(p.shape.get());
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(&point, convex, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = at;
        input.m_transformB = frame * p.local;
        btPointCollector out;
        gjk.getClosestPoints(input, out, nullptr);
        if (!out.m_hasResult) continue;
        if (out.m_distance <= 0) return position;  // inside
        if (out.m_distance < bestDistance) {
            bestDistance = out.m_distance;
            best = FromBt(out.m_pointInWorld);
        }
    }
    return best;
}

}  // namespace crashlab::physics
