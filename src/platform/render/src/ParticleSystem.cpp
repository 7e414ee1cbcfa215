/*
 * Simulates and draws the particles of one component. Update passes the frame time to Simulate,
 * which moves and collides the living particles, drops the expired ones, emits new ones for the
 * time that passed and finally tells listeners about hits. Play, Stop and Clear steer this through
 * two flags: emitting_ says whether the cycle still makes particles, while playing_ lasts until
 * the remaining ones are gone too. Positions are in world or local space by simulationSpace, so
 * Collide and Draw convert local ones. The collision query is shared by all systems.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/CameraView.h"
#include "platform/render/Canvas.h"

namespace crashlab {
namespace {

// The scene's colliders, through the physics layer's ray query. Triggers are not surfaces.
std::optional<ParticleHit> PhysicsQuery(Vector3 from, Vector3 to, int layerMask) {
    const Vector3 move = to - from;
    const float length = move.magnitude();
    // Without movement there is no direction to cast along, and the division below would be by
    // zero.
    if (length <= 0) return std::nullopt;
    auto hit =
        Physics::Raycast(from, move / length, length, layerMask, QueryTriggerInteraction::Ignore);
    if (!hit || !hit->collider) return std::nullopt;
    return ParticleHit{hit->point, hit->normal, hit->collider->gameObject()};
}

// One query for the whole program, made on first use. Returning a reference lets SetCollisionQuery
// replace it in place.
ParticleCollisionQuery& Query() {
    static ParticleCollisionQuery query = PhysicsQuery;
    return query;
}

// A hit particle is put back this far in front of the surface, so that it does not hit the same
// surface again from behind in the next step.
constexpr float kSurfaceGap = 0.01f;

// Flat round particles are drawn as one textured quad each, from a white disc picture tinted by
// the particle's colour: far cheaper than a polygon with a smooth edge, and as smooth.
const Sprite& Disc() {
    // The radius of 31.5 leaves half a pixel free on each side, so the smooth edge is not cut off
    // by the picture's border. The sprite is made once and kept.
    static const Sprite disc = *Sprite::FromSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
        "<circle cx='32' cy='32' r='31.5' fill='#ffffff'/></svg>",
        64);
    return disc;
}

// Angles run from the x axis towards the y axis: 0 is +x and 90 is +y.
Vector3 DirectionAt(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r), 0};
}

}  // namespace

// An empty function brings the physics query back.
void ParticleSystem::SetCollisionQuery(ParticleCollisionQuery query) {
    Query() = query ? std::move(query) : PhysicsQuery;
}

const ParticleCollisionQuery& ParticleSystem::collisionQuery() {
    return Query();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    if (withChildren) {
        // The list must include this system itself, because nothing more is done for it here.
        // Passing false keeps the calls from spreading again.
        for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>()) s->Play(false);
        return;
    }
    // A system that is still emitting is not restarted. One that was stopped but still has
    // particles in the air does start anew, and those particles stay.
    if (playing_ && emitting_) return;
    // Each play starts a new sequence: the same one every time for a fixed seed.
    random_.InitState(useAutoRandomSeed ? Random::Global().NextUInt32() : randomSeed);
    seeded_ = true;
    time_ = 0;
    emitCarry_ = 0;
    delayLeft_ = std::max(startDelay, 0.0f);
    playing_ = emitting_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (withChildren) {
        for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>())
            s->Stop(false, behavior);
        return;
    }
    // Living particles fly on after a plain stop; Simulate clears playing_ when the last one has
    // expired.
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren) {
        for (ParticleSystem* s : GetComponentsInChildren<ParticleSystem>()) s->Clear(false);
        return;
    }
    particles_.clear();
    // While emission goes on, an empty system still counts as playing.
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    // Emit may be called before any Play, so the generator is seeded here once. Later calls
    // continue the same sequence.
    if (!seeded_) {
        random_.InitState(useAutoRandomSeed ? Random::Global().NextUInt32() : randomSeed);
        seeded_ = true;
    }
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Pick(MinMax range) {
    // A fixed value draws no random number, so turning a range into a constant shifts everything
    // drawn after it for the same seed.
    return range.min == range.max ? range.min : random_.Range(range.min, range.max);
}

// The order of the random draws is part of the result: with a fixed seed, reordering them changes
// how every later particle looks.
void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped without a random draw; older ones are not replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vector3 offset, direction;
    switch (shape) {
        case ParticleEmitShape::Point:
            direction = DirectionAt(random_.Range(0.0f, 360.0f));
            break;
        case ParticleEmitShape::Circle: {
            const auto d = random_.insideUnitCircle();
            offset = Vector3{d[0], d[1], 0} * shapeRadius;
            // Particles fly straight out from the centre. Too close to it there is no usable
            // direction, so a random angle is drawn.
            direction = offset.sqrMagnitude() > 1e-10f ? offset.normalized()
                                                       : DirectionAt(random_.Range(0.0f, 360.0f));
            break;
        }
        case ParticleEmitShape::Cone:
            // Starts on a line along x, 2 * shapeRadius long, and heads around +y: a shapeAngle of
            // 25 gives directions from 65 to 115 degrees.
            offset = {random_.Range(-shapeRadius, shapeRadius), 0, 0};
            direction = DirectionAt(90 + random_.Range(-shapeAngle, shapeAngle));
            break;
    }
    const float speed = Pick(startSpeed);
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        const Quaternion rotation = t.rotation();
        // Scale moves the starting point but not the speed: the velocity is only rotated. From
        // here on the particle no longer follows the object.
        p.position = t.position() + rotation * Vector3::Scale(offset, t.lossyScale());
        p.velocity = rotation * direction * speed;
    } else {
        // Left in local space, so the particle moves along with the object; the transform is
        // applied when colliding and drawing.
        p.position = offset;
        p.velocity = direction * speed;
    }
    // The lower limit keeps age / lifetime in Draw from dividing by zero.
    p.lifetime = std::max(Pick(startLifetime), 1e-4f);
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(startAngularVelocity);
    p.color = startColorMax ? Color::Lerp(startColor, *startColorMax, random_.value()) : startColor;
    particles_.push_back(p);
}

// Checks the stretch from `from` to the particle's new position, both in simulation space. The
// query works in world space, so local points go out through the transform and the result comes
// back.
void ParticleSystem::Collide(Particle& p, Vector3 from) {
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Vector3 worldFrom = local ? transform().TransformPoint(from) : from;
    const Vector3 worldTo = local ? transform().TransformPoint(p.position) : p.position;
    if ((worldTo - worldFrom).sqrMagnitude() < 1e-12f) return;
    const auto hit = Query()(worldFrom, worldTo, collidesWith);
    if (!hit) return;
    // Recorded before the bounce, so listeners get the velocity of the impact, in world space.
    events_.push_back({hit->point, hit->normal,
                       local ? transform().TransformDirection(p.velocity) : p.velocity,
                       hit->gameObject});
    const Vector3 n = hit->normal.normalized();
    const Vector3 rest = hit->point + n * kSurfaceGap;
    // The rest of this step's movement is given up: the particle waits at the surface until the
    // next step.
    p.position = local ? transform().InverseTransformPoint(rest) : rest;
    const Vector3 nLocal = local ? transform().InverseTransformDirection(n) : n;
    // Mirrors the velocity at the surface, then scales all of it. (3, -4) on a floor with normal
    // (0, 1) becomes (3, 4), and with bounce 0.5 it is (1.5, 2).
    p.velocity = (p.velocity - nLocal * (2 * Vector3::Dot(p.velocity, nLocal))) * bounce;
    // The loss is a share of the full lifetime: 0.25 of 4 seconds adds 1 second of age. A particle
    // pushed past its end is removed in the same step.
    p.age += lifetimeLoss * p.lifetime;
}

void ParticleSystem::Simulate(float dt) {
    // Events describe the latest step only, and even a step of no time empties them.
    events_.clear();
    if (dt <= 0) return;

    const bool collide = collision && Query();
    // Limited at zero because strong drag in a long step would otherwise reverse the movement:
    // drag 20 over 0.1 seconds gives -1.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // The velocity is updated first and the position then uses the new one.
        p.velocity = (p.velocity + gravity * dt) * keep;
        const Vector3 from = p.position;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (collide) Collide(p, from);
    }
    // Comes before emission, so expired particles free their places under maxParticles. New ones
    // are first moved in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            // Only what the delay leaves over is emitted for: with 0.04 left of the delay, a step
            // of 0.1 emits for 0.06.
            const float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        // One stretch of the cycle at a time: bursts and the rate belong to the cycle they fall
        // in. Doubles, and an end once less than a microsecond is left, so that rounding cannot
        // leave a sliver of time that never gets used up.
        const double length = std::max(duration, 1e-3f);
        double at = time_, left = step;
        while (left > 1e-6 && emitting_) {
            // With a duration of 1, a time of 0.9 and a step of 0.3, a looping system handles 0.9
            // to 1 and then 0 to 0.2.
            const double to = std::min(at + left, length);
            // Fractions carry over between steps: at 10 per second and steps of 0.016, each adds
            // 0.16 and the seventh reaches 1.12, which emits one and keeps 0.12.
            emitCarry_ += rateOverTime * (to - at);
            // Float sums of equal steps fall a hair short of whole numbers.
            const int count = static_cast<int>(std::floor(emitCarry_ + 1e-6));
            emitCarry_ = std::max(0.0, emitCarry_ - count);
            Emit(count);
            // The start counts and the end does not, so a burst on the border of two stretches
            // fires once, in the later one.
            for (const ParticleBurst& b : bursts)
                if (b.time >= at && b.time < to) Emit(b.count);
            left -= to - at;
            at = to;
            if (at >= length - 1e-6) {
                at = 0;
                if (!looping) emitting_ = false;
            }
        }
        time_ = emitting_ ? static_cast<float>(at) : duration;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Last, because listeners run code of their own and no loop over the particles may be under
    // way then.
    Report();
}

void ParticleSystem::Report() {
    if (events_.empty() || !sendCollisionMessages) return;
    std::vector<ParticleCollisionListener*> listeners;
    // Listeners are collected before any is called, so a call that adds or removes components does
    // not disturb this loop.
    for (const auto& c : gameObject()->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        auto* l = dynamic_cast<ParticleCollisionListener*>(c.get());
        if (l && b && !b->IsRemoved() && b->isActiveAndEnabled()) listeners.push_back(l);
    }
    if (listeners.empty()) return;
    // Held as handles: a listener may destroy what a later event names.
    std::vector<std::pair<Ref<GameObject>, Vector3>> hits;
    // Works on a copy of the events, so a listener may cause events_ to change during the calls.
    for (const ParticleCollisionEvent& e : events_)
        hits.emplace_back(Ref<GameObject>(e.other), e.intersection);
    for (auto& [other, point] : hits)
        for (ParticleCollisionListener* l : listeners)
            if (GameObject* go = other.get()) l->OnParticleCollision(*go, point);
}

int ParticleSystem::GetCollisionEvents(GameObject* other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    // A null `other` selects every event of the latest step.
    for (const ParticleCollisionEvent& e : events_)
        if (!other || e.other == other) out.push_back(e);
    return static_cast<int>(out.size());
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles_.empty() || particleSprite.empty()) return;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const ShapeStyle style = particleSprite.style();
    // Outlines and bands need the real shape; the plain disc has neither.
    const bool disc =
        particleSprite.shape() == SpriteShape::Circle && !style.outline && !style.bands;
    const Sprite& sprite = disc ? Disc() : particleSprite;
    const Vector2 spriteSize = sprite.size();
    // The longer side gets the particle's size: a 2 by 1 sprite at size 3 is scaled by 1.5 and
    // comes out 3 by 1.5.
    const float spriteExtent = std::max(std::max(spriteSize.x, spriteSize.y), 1e-4f);
    // Pictures are rasterised once for the largest particle of the frame.
    float raster = 0;
    if (sprite.shape() == SpriteShape::Image) {
        for (const Particle& p : particles_) {
            const float t = p.age / p.lifetime;
            // Size goes linearly from its start value to sizeOverLifetimeEnd times it: with an end
            // of 0, a quarter of the way leaves 0.75.
            const float size = p.size * (1 + (sizeOverLifetimeEnd - 1) * t);
            const Vector3 at = local ? transform().TransformPoint(p.position) : p.position;
            raster = std::max(
                raster, size * context.view.PixelsPerUnitAt(context.view.ToCameraSpace(at).z));
        }
        // Whole numbers let small changes in size between frames ask for the same picture again.
        raster = std::ceil(raster);
    }
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const float size = p.size * (1 + (sizeOverLifetimeEnd - 1) * t) / spriteExtent;
        if (size <= 0) continue;
        Color color = p.color;
        if (!colorOverLifetime.empty()) color = color * colorOverLifetime.Evaluate(t);
        if (color.a <= 0) continue;
        const Vector3 at = local ? transform().TransformPoint(p.position) : p.position;
        // A disc looks the same at any angle; drawn upright it is a plain copy.
        const float degrees = disc ? 0 : p.rotation;
        // ux and uy are the ends of the sprite's two unit axes in the world. Projecting them along
        // with the centre gives the map from sprite to canvas, including rotation and perspective
        // size.
        const Vector3 ux = at + Quaternion::AngleAxis(degrees, {0, 0, 1}) * Vector3{size, 0, 0};
        const Vector3 uy = at + Quaternion::AngleAxis(degrees, {0, 0, 1}) * Vector3{0, size, 0};
        const auto o = context.view.WorldToCanvas(at), x = context.view.WorldToCanvas(ux),
                   y = context.view.WorldToCanvas(uy);
        // If any of the three points has no place on the canvas, the map cannot be built and the
        // particle is left out.
        if (!o || !x || !y) continue;
        context.canvas.DrawSprite(sprite, Affine2::FromPoints(*o, *x, *y), color, raster);
    }
}

}  // namespace crashlab
