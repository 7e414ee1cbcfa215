#include "levels/Ground.h"

#include <cmath>

#include "levels/CustomizeManager.h"
#include "levels/ICanShowDust.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {
namespace {

// A staying contact must hit a quarter harder than a new one to raise dust again.
constexpr float kStayFactor = 1.25f;

}  // namespace

void Ground::UpdateColorGround() {
    if (!isUpdateColor || !PlayerPersistentData::gInstance()) return;
    auto* renderer = GetComponent<SpriteRenderer>();
    const crashlab::GroundColor* chosen = CustomizeManager::GroundColor();
    // "The level's own" leaves the ground as its level drew it.
    if (renderer && chosen && !chosen->levelOwn) renderer->color = chosen->color;
}

void Ground::Start() {
    if (PlayerPersistentData::gInstance())
        colorChange_ =
            CustomizeManager::onChangeGroundColor.Subscribe([this] { UpdateColorGround(); });
    UpdateColorGround();
    particleService = ParticleService::instance();
}

void Ground::OnDestroy() {
    if (colorChange_) CustomizeManager::onChangeGroundColor.Unsubscribe(colorChange_);
    colorChange_ = {};
}

void Ground::OnCollisionEnter(const Collision& collision) {
    DustIfHard(collision, minForceToParticle);
}

void Ground::OnCollisionStay(const Collision& collision) {
    DustIfHard(collision, minForceToParticle * kStayFactor);
}

void Ground::DustIfHard(const Collision& collision, float threshold) {
    if (!collision.rigidbody || !collision.gameObject ||
        !collision.gameObject->GetComponent<ICanShowDust>())
        return;
    const float impact = std::trunc(collision.relativeVelocity.magnitude() +
                                    collision.rigidbody->velocity().magnitude());
    ParticleService* particles = particleService.get();
    if (impact >= threshold && particles && !collision.contacts.empty())
        particles->showDustParticle(collision.contacts.front().point);
}

}  // namespace crashlab
