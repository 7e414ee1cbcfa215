#include "props/CoinIngame.h"

#include <algorithm>

#include "levels/Level.h"
#include "levels/ParticleService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UIWidget.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "props/PropSupport.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Kit.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {
namespace {

std::vector<CoinIngame::Pickup>& PickedList() {
    static std::vector<CoinIngame::Pickup> picked;
    return picked;
}

// A doll's or vehicle's own collider; a kit worn by the doll, or anything else, is not.
bool IsRider(const Collider& other) {
    const GameObject* object = other.gameObject();
    if (!object || object->GetComponentInParent<Kit>(true)) return false;
    return object->GetComponentInParent<Doll>(true) || object->GetComponentInParent<Vehicle>(true);
}

}  // namespace

int32_t CoinIngame::Payout() const {
    return levelOrder * 10 + 100;
}

void CoinIngame::Start() {
    if (!mainCamera) mainCamera = Camera::main();
    if (!buttonCoin)
        for (UIWidget* widget : FindObjectsOfType<UIWidget>())
            if (widget->gameObject()->CompareTag(kCounterTag)) {
                buttonCoin = widget->gameObject();
                break;
            }
}

void CoinIngame::OnTriggerEnter(Collider& other) {
    if (flying || paid_ || !IsRider(other)) return;
    // Coins belong to normal play; a test play of a level's copy takes none.
    if (const GameFlowData* flow = GameFlowData::Instance();
        flow && flow->currentPlayMode != PlayMode::Normal)
        return;
    CollectCoin();
}

void CoinIngame::CollectCoin() {
    flying = true;
    if (PlayerPersistentData::gInstance() && SoundOn() && collectSound) collectSound->Play();
    velocity = startSpeed;
    if (starParticle) starParticle->Play();
    if (ParticleService* particles = LiveParticles())
        particles->showExplodeStarParticle(transform().position());
}

void CoinIngame::FixedUpdate() {
    if (!flying || !renderCoin || !renderCoin->activeSelf()) return;
    // Without a counter or a camera (a scene without the run screen) there is nowhere to fly
    // to, and a coin that never arrives would never pay: it pays where it was touched.
    const auto* counter = buttonCoin ? buttonCoin->GetComponent<UIWidget>() : nullptr;
    if (!counter || !mainCamera) {
        Done();
        return;
    }
    // The counter's centre as the camera takes screen points (y up): its rectangle runs y down,
    // and taken as it is the coin flew to the counter's mirror image at the foot of the screen.
    const Vector3 target = mainCamera->ScreenToWorldPoint(counter->ScreenPointOfCentre());
    const Vector3 at = transform().position();
    const Vector3 d{target.x - at.x, target.y - at.y, -at.z};
    if (d.magnitude() < kArriveDistance) {
        Done();
        return;
    }
    transform().SetPosition(at + SafeNormalized(d) *
                                     (velocity * Time::fixedDeltaTime() * speedMultiplier));
    velocity = std::clamp(velocity * speedIncrease, 0.0f, maxSpeed);
}

void CoinIngame::Done() {
    if (paid_) return;
    paid_ = true;
    flying = false;
    if (renderCoin) renderCoin->SetActive(false);
    const int32_t paid = Payout();
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance()) data->AddCoin(paid);
    const Level* level = GetComponentInParent<Level>(true);
    PickedList().push_back({level ? level->levelName : std::string(), coinIndex, paid});
    onCollectCoin(coinIndex);
    if (SoundOn() && collectSound2) collectSound2->Play();
    Destroy(gameObject(), 1);
}

const std::vector<CoinIngame::Pickup>& CoinIngame::Picked() {
    return PickedList();
}

void CoinIngame::ClearPicked() {
    PickedList().clear();
}

}  // namespace crashlab
