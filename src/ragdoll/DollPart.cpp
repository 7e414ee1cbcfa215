/*
 * Turns collisions and direct damage calls into flashes, blood, broken bones and sounds, and
 * notices when a hinge is gone. A contact runs from OnCollisionEnter into Damage, which compares
 * the amount with the doll's two thresholds and raises the events; Update later fades the flash
 * and polls the hinge. Awake must have gathered the sprites and the hinge before setPart can
 * colour them and set break limits. Until setPart names a doll, damage has no effect.
 */
#include "ragdoll/DollPart.h"

#include <algorithm>
#include <string>

#include "levels/GameTimeService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/Doll.h"
#include "ragdoll/GameParticlesManager.h"

namespace crashlab {
namespace {

constexpr float kBloodTime = 3;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

bool SlowOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Slow();
}

// The core of the body: breaking one of these slows time, the first time only.
bool IsCorePart(const std::string& name) {
    return name == "Head" || name == "Hip" || name == "Spine" || name == "Chest";
}

// Gives null when there are too few children or the child has no audio source; the callers test
// for that, so the sound is then simply left out.
AudioSource* AudioOfChild(GameObject* object, int index) {
    Transform& t = object->transform();
    if (t.childCount() <= index) return nullptr;
    return t.GetChild(index)->gameObject()->GetComponent<AudioSource>();
}

}  // namespace

int32_t DollPart::minDamage() const {
    const Doll* d = doll();
    return d ? d->minDamage : 0;
}

void DollPart::Awake() {
    for (Transform* child : transform().children()) {
        GameObject* go = child->gameObject();
        // A part nested below this one (before the launch flattens the doll) is not a sprite of
        // this part, whatever it carries itself.
        if (go->GetComponent<Rigidbody>()) continue;
        auto* sprite = go->GetComponent<SpriteRenderer>();
        if (!sprite) continue;
        // The match is on any name containing "bone", in lower case. If several children match,
        // each is hidden but only the last is kept for display.
        if (go->name.find("bone") != std::string::npos) {
            boneSpite = go;
            go->SetActive(false);
        } else {
            listSprite.emplace_back(sprite);
        }
    }
    rigidbody = GetComponent<Rigidbody>();
    partHingeJoint = GetComponent<HingeJoint>();
    if (HingeJoint* hinge = partHingeJoint.get()) {
        // The flag starts out true, so a part that never had a hinge does not report a tear in
        // Update.
        teared = false;
        // The body is remembered apart from its DollPart, which may not exist yet; Start uses it
        // to look again.
        connectedBody_ = hinge->connectedBody();
        if (Rigidbody* other = connectedBody_.get()) connected = other->GetComponent<DollPart>();
    }
}

void DollPart::Start() {
    GroundDetector::Start();
    // The part this one hangs from may have been given its behaviour after this one woke.
    if (!connected)
        if (Rigidbody* other = connectedBody_.get()) connected = other->GetComponent<DollPart>();
}

void DollPart::setPart(Doll* owner, float damageMulti, Color color, int orderInLayer,
                       int32_t jointBreakForce) {
    doll_ = owner;
    partDamageMulti = damageMulti;
    // Kept as well as applied, because Update fades the hit flash back to this colour.
    baseColor = color;
    if (HingeJoint* hinge = partHingeJoint.get()) {
        hinge->SetBreakForce(static_cast<float>(jointBreakForce));
        hinge->SetBreakTorque(static_cast<float>(jointBreakForce));
    }
    for (const Ref<SpriteRenderer>& sprite : listSprite)
        if (sprite && sprite->name() != kKeepLookName) sprite->sortingOrder = orderInLayer;
    setColor(baseColor);
}

void DollPart::setColor(Color color) {
    for (const Ref<SpriteRenderer>& sprite : listSprite)
        if (sprite && sprite->name() != kKeepLookName) sprite->color = color;
}

void DollPart::setAudioComponent(GameObject* audioObject) {
    if (!audioObject) return;
    hitAudio = AudioOfChild(audioObject, 0);
    boneBreakAudio = AudioOfChild(audioObject, 1);
}

void DollPart::ChangePitch(float pitch) {
    if (hitAudio) hitAudio->SetPitch(pitch);
    if (boneBreakAudio) boneBreakAudio->SetPitch(pitch);
}

void DollPart::SetSpring(float springForce, float damper, float angle) {
    HingeJoint* hinge = partHingeJoint.get();
    if (!hinge) return;
    hinge->SetSpring(JointSpring{springForce, damper, angle});
    // SetFlightSpring may have left the hinge in implicit mode, so the mode is set each time and
    // not assumed.
    hinge->SetImplicitSpring(false);
    hinge->SetUseSpring(true);
}

void DollPart::SetFlightSpring(float springForce, float angle) {
    HingeJoint* hinge = partHingeJoint.get();
    if (!hinge) return;
    hinge->SetSpring(JointSpring{springForce, 0, angle});
    hinge->SetImplicitSpring(true);
    hinge->SetUseSpring(true);
}

void DollPart::SetSpring(float springForce, float damper) {
    // The angle is read once, at the call, and stays the target however far the limb moves
    // afterwards.
    if (HingeJoint* hinge = partHingeJoint.get()) SetSpring(springForce, damper, hinge->angle());
}

void DollPart::OnCollisionEnter(const Collision& collision) {
    // This override hides the base handler, which must still run, even for a part that has no
    // doll.
    GroundDetector::OnCollisionEnter(collision);
    if (!doll()) return;
    // The fraction is dropped: a speed of 12.7 with a multiplier of 1.5 gives 19.05, so 19 damage.
    const int32_t damage = TruncToInt(collision.relativeVelocity.magnitude() * partDamageMulti);
    Damage(damage, collision.contacts.empty() ? transform().position()
                                              : HitSurfacePoint(collision.contacts.front()));
}

// The contact point lies midway between the two surfaces, so after a fast landing it sits inside
// the ground, and blood shown there would start (and stay) in the soil. The hit is shown just
// outside the other party's surface instead, where its droplets fly off and land.
Vector3 DollPart::HitSurfacePoint(const ContactPoint& contact) {
    constexpr float kClearance = 0.05f;
    // Separation is negative when the surfaces overlap: -0.2 gives 0.1 to reach the surface plus
    // the clearance, 0.15 in all. With a gap, only the clearance is left.
    const float outside = std::max(-contact.separation / 2, 0.0f) + kClearance;
    return contact.point + contact.normal.normalized() * outside;
}

bool DollPart::NameIsTorn() const {
    const Doll* d = doll();
    return d && Contains(d->listTearedPart, gameObject()->name);
}

void DollPart::Damage(int32_t damage, Vector3 position) {
    Doll* d = doll();
    if (!d) return;
    // Both thresholds must be exceeded, not just met. With minDamage 10 and partBreakForce 50, a
    // hit of 10 does nothing, 50 flashes and bleeds, and 51 also breaks the bone.
    if (NameIsTorn() || damage <= d->minDamage) return;
    showHit();
    OnHit(damage, this);
    // A handler may have destroyed the doll (the run's end, a reset).
    d = doll();
    if (!d) return;
    if (ParticleService* effects = ParticleService::instance();
        effects && effects->isActiveAndEnabled())
        effects->showParticle(d->bloodPrefab, position, Vector3::zero(), nullptr, kBloodTime);
    if (damage <= d->partBreakForce) return;
    // Asked again because the OnHit handlers have run since the first test and may have listed
    // this part as torn.
    if (NameIsTorn()) return;
    // Comes before the event because showBone consults listBreakPart: a handler that added this
    // name first would cancel the slow motion of a first break.
    showBone();
    OnBoneBreak(damage, this);
}

void DollPart::showHit() {
    setColor(hitColor);
    // Each hit starts the fade over at full strength, but a hit sound already playing is left to
    // finish.
    lerping = hitTime;
    const Doll* d = doll();
    if (SoundOn() && d && d->allowSound && hitAudio && !hitAudio->isPlaying()) hitAudio->Play();
}

void DollPart::showBone() {
    const Doll* d = doll();
    const std::string& name = gameObject()->name;
    if (IsCorePart(name) && d && !Contains(d->listBreakPart, name) && SlowOn())
        if (GameTimeService* time = GameTimeService::instance()) time->slowTime(boneShowTime);
    // A new break restarts the display, so the bone stays a full boneShowTime after the last one.
    if (boneDisplay_) StopCoroutine(boneDisplay_);
    boneDisplay_ = StartCoroutine(coroShowBone());
    if (SoundOn() && d && d->allowSound && boneBreakAudio) boneBreakAudio->Play();
}

Routine DollPart::coroShowBone() {
    if (GameObject* bone = boneSpite.get()) bone->SetActive(true);
    co_await WaitForSeconds(boneShowTime);
    // The bone is looked up again, since it may have been destroyed during the wait.
    if (GameObject* bone = boneSpite.get()) bone->SetActive(false);
    // Clears the handle so that the next break does not try to stop a routine that has ended.
    boneDisplay_ = {};
}

void DollPart::IgnoreCollider(Collider* collider) {
    if (Doll* d = doll()) d->IngnoreCollider(collider);
}

void DollPart::Update() {
    if (!teared && !partHingeJoint) {
        // Set before the event so that the tear is reported once only.
        teared = true;
        OnTear(this);
        // Fetched after OnTear, whose handlers may have destroyed the doll. The effect goes to the
        // part at the other end of the lost hinge.
        const Doll* d = doll();
        if (GameParticlesManager* effects = GameParticlesManager::instance();
            d && effects && effects->isActiveAndEnabled() && connected)
            effects->showTearParticle(d->bloodTearPrefab, &connected->transform());
    }
    if (lerping > 0) {
        lerping -= Time::deltaTime();
        // With hitTime 2 and 1 second left, t is 0.5, halfway between the colours. The last step
        // can take lerping below 0; the clamp makes t exactly 0, so the fade ends on baseColor.
        const float t = Clamp01(lerping / hitTime);
        setColor(Color::Lerp(baseColor, hitColor, t));
    }
}

}  // namespace crashlab
