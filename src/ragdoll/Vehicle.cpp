/*
 * Collects the vehicle's bodies in Awake, gives their parts the joint limits in Start, and frees
 * and drives them in startEngine. That order matters: startEngine picks its wheels out of the
 * parts list that Awake filled. Both ways of stopping end in StopNow, which acts once per start
 * because running_ guards it. Game time changes are passed on to the parts for their sounds.
 */
#include "ragdoll/Vehicle.h"

#include <algorithm>
#include <string>

#include "levels/GameTimeService.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/VehiclePart.h"
#include "ragdoll/VehicleWheel.h"

namespace crashlab {
namespace {

bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

}  // namespace

VehiclePart* Vehicle::PartToPush() const {
    return parts.empty() ? nullptr : parts.front().get();
}

void Vehicle::Awake() {
    rbs_.clear();
    parts.clear();
    totalMass_ = 0;
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) {
        rbs_.emplace_back(body);
        // Counted before the tag check, so tagged cargo adds to the total mass although it gets no
        // part.
        totalMass_ += body->mass();
        GameObject* go = body->gameObject();
        if (go->CompareTag(kCustomItemTag)) continue;
        // A template may carry the part itself, to tune it; otherwise the name decides.
        VehiclePart* part = go->GetComponent<VehiclePart>();
        if (!part) {
            // Matches "Wheel" anywhere in the name, with that capital: "FrontWheel" becomes a
            // wheel, "wheel" a plain part.
            if (go->name.find("Wheel") != std::string::npos)
                part = go->AddComponent<VehicleWheel>();
            else
                part = go->AddComponent<VehiclePart>();
        }
        parts.emplace_back(part);
        if (GameObject* audio = Instantiate(vehicleAudioPrefab, &go->transform()))
            part->setAudioComponent(audio);
    }
}

void Vehicle::Start() {
    for (const Ref<VehiclePart>& part : parts)
        if (part) part->setVehiclePart(breakForce, breakTorque, this);
    if (GameTimeService* time = GameTimeService::instance()) {
        gameTime_ = time;
        gameTimeSubscription_ =
            time->OnGameTimeChange.Subscribe([this](float scale) { OnGameTimeChange(scale); });
    }
}

void Vehicle::OnDestroy() {
    // Uses the service remembered in Start, so the token goes back to the one that issued it even
    // if another is registered by now.
    if (GameTimeService* time = gameTime_.get())
        time->OnGameTimeChange.Unsubscribe(gameTimeSubscription_);
    gameTime_ = nullptr;
}

void Vehicle::ReleaseParts() {
    // Two passes, so no body turns dynamic while another part still hangs below it in the
    // hierarchy. Tagged bodies are not in parts and are left alone.
    for (const Ref<VehiclePart>& part : parts)
        if (part) part->transform().SetParent(&transform(), true);
    for (const Ref<VehiclePart>& part : parts)
        if (part && part->rigidbody) part->rigidbody->SetIsKinematic(false);
}

void Vehicle::startEngine(float amount, Doll* /*doll*/) {
    engineAmount = amount;
    timeFromeStart = Time::time();
    ReleaseParts();
    wheels.clear();
    for (const Ref<VehiclePart>& part : parts)
        if (auto* wheel = dynamic_cast<VehicleWheel*>(part.get())) wheels.emplace_back(wheel);
    for (const Ref<VehicleWheel>& wheel : wheels)
        if (wheel) wheel->startWheel(targetVelocity, amount);
    running_ = true;
    if (allowSound && engineAudio) {
        AudioSource& audio = *engineAudio;
        audio.SetVolume(1);
        audio.SetClip(vehicleEngine);
        audio.SetLoop(true);
        audio.SetPitch(kStartPitch);
        // The sound setting decides just whether playback starts; clip, loop and pitch are set
        // either way.
        if (SoundOn()) audio.Play();
    }
}

void Vehicle::stopEngine() {
    if (!running_) return;
    // A request in the first second is dropped, not postponed, so the caller has to ask again.
    if (Time::time() - timeFromeStart < kStopGuard) return;
    StopNow();
}

void Vehicle::ForceStopEngine() {
    if (running_) StopNow();
}

void Vehicle::StopNow() {
    // Off before the actions run, so one that asks again finds the engine stopped.
    running_ = false;
    onStopEngine.Invoke();
    for (const Ref<VehicleWheel>& wheel : wheels)
        if (wheel) wheel->stopWheel();
    if (engineAudio) engineAudio->Stop();
}

void Vehicle::Update() {
    if (!allowSound || !engineAudio || !running_) return;
    timeRun += Time::deltaTime();
    // At full power the pitch is 1 + 0.2 * 5 = 2 after 5 s and reaches the default limit of 4
    // after 15 s; at half power that takes 30 s.
    engineAudio->SetPitch(std::clamp(1 + kPitchPerSecond * engineAmount * timeRun, 0.0f, maxPitch));
}

void Vehicle::OnGameTimeChange(float timeScale) {
    for (const Ref<VehiclePart>& part : parts)
        if (part) part->ChangePitch(timeScale);
}

}  // namespace crashlab
