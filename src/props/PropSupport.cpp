/*
 * Gives props their shared checks and small calculations, and keeps one process-wide list of what
 * they did. Note adds to that list, Deeds reads it and Clear empties it, so a new run starts with
 * a blank record only after Clear.
 */
#include "props/PropSupport.h"

#include <cmath>

#include "levels/ParticleService.h"
#include "levels/Prop.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {

namespace {
// A function-local static is built on first use, so it does not depend on the start-up order of
// other globals.
std::vector<PropDeed>& DeedList() {
    static std::vector<PropDeed> deeds;
    return deeds;
}
}  // namespace

bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

void PlayOnceIfSound(AudioSource* source, const std::shared_ptr<const AudioClip>& clip) {
    if (source && clip && SoundOn()) source->PlayOneShot(clip);
}

// The threshold avoids dividing by a length near zero, which would blow rounding noise up into a
// direction.
Vector3 SafeNormalized(Vector3 v) {
    const float length = v.magnitude();
    return length <= 0.00001f ? Vector3::zero() : v * (1.0f / length);
}

// A relative speed of 5 against a body moving at 3 gives 8; without a rigidbody it stays 5.
float ContactImpact(const Collision& collision) {
    float impact = collision.relativeVelocity.magnitude();
    if (collision.rigidbody) impact += collision.rigidbody->velocity().magnitude();
    return impact;
}

ParticleService* LiveParticles() {
    ParticleService* particles = ParticleService::instance();
    return particles && particles->isActiveAndEnabled() ? particles : nullptr;
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(float value) {
    return static_cast<int32_t>(std::nearbyint(value));  // the default rounding mode: to even
}

// Named by the catalogue prop it belongs to when there is one (the slot's copy "Saw1"), else by
// the level piece itself.
void PropActivity::Note(const Component& who, std::string_view deed) {
    const Prop* prop = who.GetComponentInParent<Prop>(true);
    const std::string name = prop ? prop->gameObject()->name : who.gameObject()->name;
    for (const PropDeed& known : DeedList())
        if (known.prop == name && known.deed == deed) return;
    DeedList().push_back({name, std::string(deed)});
}

// Returns the live list, not a copy, so later calls to Note or Clear change what the caller sees.
const std::vector<PropDeed>& PropActivity::Deeds() {
    return DeedList();
}

void PropActivity::Clear() {
    DeedList().clear();
}

}  // namespace crashlab
