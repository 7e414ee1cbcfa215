/*
 * Turns particle hits into blood splats. A collision is first reduced to one per object and frame,
 * then Splat either places a new mark or enlarges one already near the point. New marks join a
 * list shared by all effects, which destroys the oldest once the cap is passed.
 */
#include "ragdoll/BloodSpatterSurface.h"

#include <deque>

#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace crashlab {
namespace {

// Every splat still standing, oldest first, whichever effect made it.
std::deque<Ref<GameObject>>& LiveSplats() {
    static std::deque<Ref<GameObject>> splats;
    return splats;
}

void KeepSplat(GameObject& splat) {
    auto& live = LiveSplats();
    // Splats destroyed elsewhere are dropped first, so they do not count towards the cap.
    std::erase_if(live, [](const Ref<GameObject>& s) { return !s; });
    live.emplace_back(&splat);
    while (live.size() > static_cast<size_t>(BloodSpatterSurface::kMaxSplats)) {
        if (GameObject* oldest = live.front().get()) Destroy(oldest);
        live.pop_front();
    }
}

void Recolor(GameObject& splat, Color color) {
    if (auto* renderer = splat.GetComponentInChildren<SpriteRenderer>(true))
        renderer->color = color;
}

}  // namespace

void BloodSpatterSurface::Start() {
    _part = GetComponent<ParticleSystem>();
    collisionEvents.clear();
    // Growth is measured against the first template's scale, whichever template a splat came from.
    // With no usable template, _baseSize keeps its earlier value.
    if (!spatter.empty())
        if (const Template* first = spatter.front().Get()) _baseSize = first->root().scale;
}

void BloodSpatterSurface::OnParticleCollision(GameObject& other, Vector3 point) {
    // The list of handled objects is valid for one frame only and is emptied at the first hit of
    // the next.
    if (Time::frameCount() != handledFrame_) {
        handledFrame_ = Time::frameCount();
        handledThisFrame_.clear();
    }
    // Many particles can strike the same object in a frame; only the first makes a splat.
    for (const Ref<GameObject>& done : handledThisFrame_)
        if (done.get() == &other) return;
    handledThisFrame_.emplace_back(&other);

    ParticleSystem* part = _part.get();
    Vector3 p = point;
    // The recorded intersection is preferred; the point passed in serves when there are no events.
    if (part && part->GetCollisionEvents(&other, collisionEvents) > 0)
        p = collisionEvents.front().intersection;
    Splat(p);
}

void BloodSpatterSurface::Splat(Vector3 p) {
    ParticleSystem* part = _part.get();
    const Color color = part ? part->startColor : Color::white();
    // The search radius is the minimum spacing, so a new splat appears only where no bloodLayer
    // collider is within it.
    const std::vector<Collider*> found =
        Physics::OverlapCircle({p.x, p.y}, spatterSpacing, kMaxFound, bloodLayer);

    if (found.empty()) {
        if (spatter.empty()) return;
        const int pick = Random::Range(0, static_cast<int>(spatter.size()));
        const int degrees = Random::Range(1, 360);  // 1 to 359
        GameObject* splat = Instantiate(spatter[static_cast<size_t>(pick)], p,
                                        Quaternion::Euler(0, 0, static_cast<float>(degrees)));
        if (!splat) return;
        Transform& t = splat->transform();
        // Varies the size by up to a fifth either way: splatterSize 1 gives 0.8 to 1.2 times the
        // template's scale.
        t.SetLocalScale(t.localScale() * (splatterSize * Random::Range(0.8f, 1.2f)));
        Recolor(*splat, color);
        KeepSplat(*splat);
        return;
    }

    Transform& existing = found.front()->transform();
    // Only x is tested, and before growing, so the last growth may pass the limit by up to one
    // increment. At the limit the colour stays as well.
    if (existing.localScale().x < kMaxGrowth * _baseSize.x) {
        existing.SetLocalScale(existing.localScale() + _baseSize * kGrowth);
        Recolor(*existing.gameObject(), color);
    }
}

}  // namespace crashlab
