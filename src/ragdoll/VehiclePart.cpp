#include "ragdoll/VehiclePart.h"

#include <algorithm>
#include <limits>

#include "levels/ParticleService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/RunLink.h"
#include "ragdoll/Vehicle.h"

namespace crashlab {
namespace {

bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

AudioSource* AudioOfChild(GameObject* object, int index) {
    Transform& t = object->transform();
    if (t.childCount() <= index) return nullptr;
    return t.GetChild(index)->gameObject()->GetComponent<AudioSource>();
}

}  // namespace

void VehiclePart::Awake() {
    partJoint = GetComponent<Joint>();
    rigidbody = GetComponent<Rigidbody>();
}

void VehiclePart::setVehiclePart(float breakForce, float breakTorque, Vehicle* v) {
    vehicle_ = v;
    listSprite.clear();
    for (Transform* child : transform().children())
        if (auto* sprite = child->gameObject()->GetComponent<SpriteRenderer>())
            listSprite.emplace_back(sprite);
    partJoint = GetComponent<Joint>();
    rigidbody = GetComponent<Rigidbody>();
    if (Rigidbody* body = rigidbody.get()) body->SetMaxAngularVelocity(kMaxAngularVelocity);
    if (Joint* joint = partJoint.get()) {
        joint->SetBreakForce(breakForce);
        joint->SetBreakTorque(breakTorque);
    }
    Transform* above = transform().parent();
    if (!above || !above->gameObject()->GetComponent<Joint>()) corePart = true;
}

void VehiclePart::setAudioComponent(GameObject* audioObject) {
    if (!audioObject) return;
    hitAudio = AudioOfChild(audioObject, 0);
    crashAudio = AudioOfChild(audioObject, 1);
}

void VehiclePart::ChangePitch(float pitch) {
    if (!hitAudio || !crashAudio) return;
    hitAudio->SetPitch(pitch);
    crashAudio->SetPitch(pitch);
}

int32_t VehiclePart::BreakPoints(float force, float mass) {
    const float above =
        std::clamp(force / kForceUnit - kFreeForceUnits, 0.0f, std::numeric_limits<float>::max());
    // In double, so a force near the float limit saturates instead of overflowing.
    const double points =
        (kForcePoints * static_cast<double>(above) + kMassPoints * static_cast<double>(mass)) * 100;
    return RoundToInt(points);
}

void VehiclePart::AddScore(int64_t amount, SCORE_TYPE type) {
    if (RunLink* run = RunLink::current.get()) run->addScore(amount, type);
}

void VehiclePart::OnJointBreak(float breakForce) {
    Vehicle* v = vehicle();
    if (corePart && v) v->stopEngine();
    if (v) ++v->totalBreaks;
    if (ParticleService* effects = ParticleService::instance();
        effects && effects->isActiveAndEnabled())
        effects->showGearParticle(transform().position());
    const float mass = rigidbody ? rigidbody->mass() : 0;
    AddScore(BreakPoints(breakForce, mass), SCORE_TYPE::VEHICLE);
    if (SoundOn() && v && v->allowSound && crashAudio) crashAudio->Play();
}

void VehiclePart::OnCollisionEnter(const Collision& collision) {
    GroundDetector::OnCollisionEnter(collision);
    const Vehicle* v = vehicle();
    if (collision.relativeVelocity.magnitude() > minDamageToSound && SoundOn() && v &&
        v->allowSound && hitAudio)
        hitAudio->Play();
}

}  // namespace crashlab
