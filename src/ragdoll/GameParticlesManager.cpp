/*
 * Runs each effect as a coroutine, ShowFor, which makes the object, lists it in
 * instantiatedPaticles, waits out its lifetime and destroys it. The fixed effects reach it through
 * Preset and showParticle, and the tear coroutine calls showParticle once per step, so every spawn
 * follows the same path. ResetParticles relies on the list, since a stopped coroutine no longer
 * destroys what it made.
 */
#include "ragdoll/GameParticlesManager.h"

#include <algorithm>

#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"

namespace crashlab {

GameParticlesManager* GameParticlesManager::instance() {
    return dynamic_cast<GameParticlesManager*>(ParticleService::instance());
}

void GameParticlesManager::showParticle(const TemplateRef& effect, Vector3 position, Vector3 euler,
                                        Transform* parent, float aliveTime) {
    // An effect with no template set is skipped before a coroutine is started for it.
    if (effect.empty()) return;
    StartCoroutine(ShowFor(effect, position, euler, parent ? parent : &transform(), aliveTime));
}

// Template and parent are taken by value: the coroutine goes on after the caller has returned,
// when references to the caller's objects could have ended.
Routine GameParticlesManager::ShowFor(TemplateRef effect, Vector3 position, Vector3 euler,
                                      Ref<Transform> parent, float aliveTime) {
    GameObject* made = Instantiate(effect, position, Quaternion::Euler(euler));
    if (!made) co_return;  // the library has logged why
    if (Transform* under = parent.get()) made->transform().SetParent(under, true);
    Ref<GameObject> spawned = made;
    instantiatedPaticles.push_back(spawned);
    co_await WaitForSeconds(aliveTime);
    // Removed by value, not from the front, because lifetimes differ: a 1 s lightning made after a
    // 3 s blood effect finishes first.
    std::erase(instantiatedPaticles, spawned);
    // Effects die with their parent too; a destroyed one reads empty here.
    if (GameObject* alive = spawned.get()) Destroy(alive);
}

void GameParticlesManager::Preset(const TemplateRef& effect, Vector3 position, float aliveTime) {
    showParticle(effect, position, {0, 0, 0}, nullptr, aliveTime);
}

void GameParticlesManager::showBloodParticle(Vector3 position) {
    Preset(bloodParticlePrefab, position, kBloodTime);
}
void GameParticlesManager::showDustParticle(Vector3 position) {
    Preset(dustParticlePrefab, position, kDustTime);
}
void GameParticlesManager::showGearParticle(Vector3 position) {
    Preset(gearParticlePrefab, position, kGearTime);
}
void GameParticlesManager::showMeteorParticle(Vector3 position) {
    Preset(meteorParticle, position, kMeteorTime);
}
void GameParticlesManager::showExplodeParticle(Vector3 position) {
    Preset(explodeParticle, position, kExplodeTime);
}
void GameParticlesManager::showExplodePumpkinParticle(Vector3 position) {
    Preset(explodePumpkinParticle, position, kExplodeTime);
}
void GameParticlesManager::showExplodeSmallParticle(Vector3 position) {
    Preset(exploSmallParticle, position, kSmallEffectTime);
}
void GameParticlesManager::showExplodeStarParticle(Vector3 position) {
    Preset(exploStarParticle, position, kSmallEffectTime);
}
void GameParticlesManager::showLightningParticle(Vector3 position) {
    Preset(lightingParticle, position + Vector3{0, kLightningHeight, 0}, kSmallEffectTime);
}

Routine GameParticlesManager::coroShowTear(TemplateRef effect, Ref<Transform> part) {
    // Float steps as the effect was tuned: 0.04 added 76 times first reaches 3.
    float elapsed = 0;
    while (elapsed < kTearDuration) {
        // Looked up again on each step, since the part can be destroyed during the wait.
        Transform* from = part.get();
        if (!from) co_return;
        // Counts steps, not measured time, so a part that survives gives the same number of
        // effects at any frame rate.
        elapsed += kTearStep;
        const Transform* point = from->childCount() > 2 ? from->GetChild(2) : from;
        // Each effect lives 1 s and a new one comes every 0.04 s, so about 25 overlap. With no
        // parent given they go under the manager and outlast the part.
        showParticle(effect, point->position(), from->eulerAngles(), nullptr, kTearEffectTime);
        co_await WaitForSeconds(kTearStep);
    }
}

void GameParticlesManager::showTearParticle(const TemplateRef& effect, Transform* part) {
    StartCoroutine(coroShowTear(effect, part));
}

void GameParticlesManager::ResetParticles() {
    // Must come first: a tear coroutine left running would go on adding effects after the list is
    // emptied.
    StopAllCoroutines();
    const std::vector<Ref<GameObject>> alive = std::move(instantiatedPaticles);
    instantiatedPaticles.clear();
    for (const Ref<GameObject>& effect : alive)
        if (GameObject* go = effect.get()) Destroy(go);
}

}  // namespace crashlab
