/*
 * Drops meteors from repeating timers set up in `Start`. The timers tick whether or not a run is
 * on, and `spawnMeteor` skips the ticks outside one.
 */
#include "props/MeteorShower.h"

#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "props/PropSupport.h"
#include "ragdoll/RunLink.h"

namespace crashlab {

void MeteorShower::Start() {
    // Clears earlier timers, which would otherwise add to the new ones.
    CancelInvoke();
    // Each timer draws its interval once and keeps it, so timers of 0.4 s and 0.7 s drift apart.
    for (int32_t i = 0; i < numSpawn; ++i)
        InvokeRepeating([this] { spawnMeteor(); }, 1, Random::Range(0.25f, 0.75f));
}

void MeteorShower::spawnMeteor() {
    const RunLink* run = RunLink::current.get();
    if (!run || !run->IsSimulating()) return;
    const Vector3 at = transform().position();
    GameObject* meteor =
        Instantiate(meteorPrefab, {at.x + Random::Range(boundLeft, boundRight), at.y, 0},
                    Quaternion::identity(), nullptr);
    if (!meteor) return;
    const float scale = Random::Range(0.75f, 1.0f);
    meteor->transform().SetLocalScale(meteor->transform().localScale() * scale);
    PropActivity::Note(*this, "fired");
}

}  // namespace crashlab
