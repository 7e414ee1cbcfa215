#include "ui/MenuBackdrop.h"

#include "ui/MenuController.h"

#include "gameplay/GameplayScene.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "ragdoll/Doll.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {
namespace {

// Gentle enough that the doll stays seated, fast enough to arrive within a couple of seconds.
constexpr float kStartPower = 0.55f;
constexpr float kSettleSeconds = 0.3f;
constexpr float kHoldSeconds = 12;     // real seconds at the mark before the next ride
constexpr float kMaxRideSeconds = 20;  // real seconds for a ride to reach the mark

TemplateLibrary& BackdropTemplates() {
    static TemplateLibrary library;
    return library;
}

}  // namespace

void MenuBackdrop::Start() {
    if (!spawner || rider.Doll) return;
    // Started here once the pair has settled in the world, as a run is launched after its set-up.
    spawner->_startVehicleImmediately = false;
    StartCoroutine(Ride());
}

Routine MenuBackdrop::Ride() {
    // Ride after ride: held at the mark for a while, then the pair goes and a new one comes in.
    // A pair left at the mark would drift on at a hundredth of the speed, and its joints, judged
    // over steps a hundredth as long, would break one by one: a wrecked car behind the menu.
    while (spawner && spawner->TrySpawnById(dollId, vehicleId, 0, rider)) {
        co_await WaitForSeconds(kSettleSeconds);
        Doll* doll = rider.Doll.get();
        Vehicle* vehicle = rider.Vehicle.get();
        if (!doll || !vehicle) co_return;
        for (Rigidbody* body : vehicle->GetComponentsInChildren<Rigidbody>(true))
            body->SetIsKinematic(false);
        doll->StartSimulate(kStartPower, vehicle);
        // A ride that never reaches the mark (its doll thrown off on the way) goes too.
        const float slow = spawner->slowTimeScale;
        const float giveUp = Time::unscaledTime() + kMaxRideSeconds;
        co_await WaitUntil(
            [slow, giveUp] { return Time::timeScale() <= slow || Time::unscaledTime() > giveUp; });
        co_await WaitForSecondsRealtime(kHoldSeconds);
        spawner->Despawn(rider);
        rider = {};
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(MenuController::kStepSeconds);
    }
}

MenuBackdrop* BuildMenuBackdrop(Transform* parent) {
    GameObject* root = Instantiate(TemplateRef("menu/backdrop", &BackdropTemplates()), parent);
    if (!root) {
        Log::Error("menu: no backdrop (template \"menu/backdrop\")");
        return nullptr;
    }
    SetRunLayerRules();
    Transform* spawn = root->transform().Find("Spawn");
    Transform* mark = root->transform().Find("Mark");
    auto* api = root->AddComponent<VehicleDollSpawnApi>();
    api->_spawnPoint = spawn;
    api->_spawnParent = &root->transform();
    api->_passPointA = mark;
    api->_vehicleStartAmount = kStartPower;
    api->_startVehicleImmediately = false;
    auto* backdrop = root->AddComponent<MenuBackdrop>();
    backdrop->spawner = api;
    return backdrop;
}

}  // namespace crashlab
