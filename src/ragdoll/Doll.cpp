/*
 * Collects the doll's bodies on Awake, launches them, and through the run turns their motion into
 * points, totals and limb springs. StartSimulate frees the posed bodies, then either grips a
 * vehicle or pushes the doll off. Each FixedUpdate refreshes the grounding, scores flight and
 * flips, and ends in CheckState, which picks an attitude; updateDollBehavior applies it on a
 * change, except that falling only raises a flag and Update then drives the limbs. Part events
 * come in through subscriptions and fill the break and tear lists, which CheckState reads to let a
 * badly hurt doll relax.
 */
#include "ragdoll/Doll.h"

#include <algorithm>
#include <cmath>

#include "levels/GameTimeService.h"
#include "levels/Ground.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "ragdoll/DollAnima.h"
#include "ragdoll/DollPart.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/RunLink.h"
#include "ragdoll/Vehicle.h"
#include "ragdoll/VehiclePart.h"

namespace crashlab {
namespace {

// A standing rider's soles may hover just over the deck while the grips hold them there, so no
// touch joins the doll to its ride; what a grip holds leads on to the ground as a touch would,
// for as long as the grip holds. Without this a rider standing still would score air.
bool GripLeadsToGround(const std::vector<Ref<FixedJoint>>& grips,
                       std::vector<GroundDetector*>& checked) {
    for (const Ref<FixedJoint>& grip : grips) {
        // A broken or destroyed grip stays in the list as an empty reference, so each entry is
        // tested before use.
        Rigidbody* held = grip ? grip->connectedBody() : nullptr;
        if (!held) continue;
        auto* detector = held->gameObject()->GetComponent<GroundDetector>();
        if (detector && detector->CheckForGrounded(checked)) return true;
    }
    return false;
}

constexpr float kPushRadius = 2;        // around pushStart: the parts the launch push reaches
constexpr float kPushScale = 0.25f;     // launch push per unit of pushForce × power
constexpr float kPushSpreadLow = 0.9f;  // the push varies a little from launch to launch
constexpr float kPushSpreadHigh = 1.1f;
constexpr float kGripRadius = 3;         // around a grip point: the vehicle body it holds
constexpr float kNearVehicleRadius = 5;  // around the hip: still riding
constexpr float kLookAheadTime = 0.5f;   // the head's position this far ahead tells of the ground
constexpr float kGroundAheadRadius = 3.2f;
constexpr float kFlyUpSpeed = 3;  // upward hip speed above which the doll rises
constexpr float kAirTick = 0.5f;  // seconds of flight per air score step
constexpr float kFlipAngle = 360;
constexpr float kTearScoreBase = 75;  // a tear scores this × multiplier × (tears so far + 4)

constexpr float kCoreMultiplier = 1.25f;
constexpr float kFootMultiplier = 0.75f;
constexpr int kFarOrder = 0;    // far-side limbs behind the body
constexpr int kNearOrder = 10;  // near-side limbs and the head in front
constexpr int kBodyOrder = 5;

bool Has(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (!Contains(list, name)) list.push_back(name);
}

// With no player data loaded, sound counts as off.
bool SoundOn() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Sound();
}

float DamageMultiplier(std::string_view name) {
    if (name == "Head" || name == "Hip" || name == "Spine" || name == "Chest")
        return kCoreMultiplier;
    if (Has(name, "Foot")) return kFootMultiplier;
    return 1;
}

// "Left" is tested first and wins. LeftArm gets 0, Chest 5, RightFoot and Head 10.
int SortingOrder(std::string_view name) {
    if (Has(name, "Left")) return kFarOrder;
    if (Has(name, "Right") || Has(name, "Head")) return kNearOrder;
    return kBodyOrder;
}

// The doll part a collider belongs to: its own object's, or its body's when it is part of a
// compound shape below the body.
DollPart* PartOf(Collider* collider) {
    if (!collider) return nullptr;
    if (DollPart* part = collider->GetComponent<DollPart>()) return part;
    Rigidbody* body = collider->attachedRigidbody();
    return body ? body->GetComponent<DollPart>() : nullptr;
}

// A body of `vehicle`: its own, or one of its hierarchy's (also after the launch flattened it).
bool BelongsTo(Rigidbody* body, Vehicle* vehicle) {
    // The test on `vehicle` matters: without it, a null vehicle would equal the null found for a
    // body with no Vehicle above it, and the doll could grip scenery.
    return vehicle && body->gameObject()->GetComponentInParent<Vehicle>(true) == vehicle;
}

bool CarriesVehiclePart(Collider* collider) {
    GameObject* go = collider->gameObject();
    if (go->GetComponent<VehiclePart>()) return true;
    // Looks one level up and no further, so a collider two levels below a VehiclePart does not
    // count.
    Transform* parent = go->transform().parent();
    return parent && parent->gameObject()->GetComponent<VehiclePart>();
}

// Target angles of the two held attitudes, in degrees.
struct AttitudeAngles {
    std::string_view part;
    float flyUp;
    float groundDefend;
};
// Rows are looked up by part name, so their order is free. The hip has no row and keeps the spring
// of the attitude before.
constexpr AttitudeAngles kAttitudes[] = {
    {"Spine", 10, -25},      {"Chest", 10, -25},    {"Head", 15, -25},      {"RightArm", 140, 100},
    {"RightHand", 60, 30},   {"LeftArm", 100, 140}, {"LeftHand", 30, 60},   {"RightLeg", -5, 120},
    {"RightKnee", -15, -90}, {"LeftLeg", -20, 120}, {"LeftKnee", -15, -90}, {"LeftFoot", 0, 0},
    {"RightFoot", 0, 0},
};

}  // namespace

// ---- properties -------------------------------------------------------------------------------

bool Doll::holdVehicle() const {
    // Asks for a live joint rather than a non-empty list, because broken grips leave empty entries
    // behind.
    return std::any_of(holderJoints.begin(), holderJoints.end(),
                       [](const Ref<FixedJoint>& joint) { return static_cast<bool>(joint); });
}

Transform* Doll::TransformToFollow() {
    DollPart* spine = PartNamed("Spine");
    return spine ? &spine->transform() : nullptr;
}

bool Doll::IsAlive() const {
    return !Contains(listBreakPart, "Head");
}

DollPart* Doll::PartNamed(std::string_view name) const {
    // The map compares std::string keys only, hence the temporary string made from the view.
    auto it = parts.find(std::string(name));
    return it == parts.end() ? nullptr : it->second.get();
}

DollPart* Doll::getPart(const std::string& name) const {
    auto it = parts.find(name);
    if (it == parts.end()) {
        Log::Error("Doll: no part named " + name);
        return nullptr;
    }
    return it->second.get();
}

DollPart* Doll::findPart(const std::string& name) const {
    // Should two bodies share a name, this returns the earlier one, while `parts` holds the later.
    for (const Ref<DollPart>& part : partOrder_)
        if (part && part->gameObject()->name == name) return part.get();
    return nullptr;
}

// ---- creation ---------------------------------------------------------------------------------

void Doll::Awake() {
    // Leaves each body free to move in x and y and to turn about z. The flags are added to the
    // body's own constraints, so a lock set in the content survives.
    constexpr auto kPlaneLock = RigidbodyConstraints::FreezePositionZ |
                                RigidbodyConstraints::FreezeRotationX |
                                RigidbodyConstraints::FreezeRotationY;
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>(true)) {
        body->SetConstraints(body->constraints() | kPlaneLock);
        GameObject* go = body->gameObject();
        DollPart* part = go->GetComponent<DollPart>();
        if (!part) part = go->AddComponent<DollPart>();
        PartSubscription subscription{part, {}, {}, {}};
        // The handlers capture `this`, so the tokens are kept for OnDestroy to unsubscribe with
        // before the doll is gone.
        subscription.hit =
            part->OnHit.Subscribe([this](int32_t damage, DollPart* p) { OnPartHit(damage, p); });
        subscription.bone = part->OnBoneBreak.Subscribe(
            [this](int32_t damage, DollPart* p) { OnPartBreak(damage, p); });
        subscription.tear = part->OnTear.Subscribe([this](DollPart* p) { OnPartTear(p); });
        // Stored as a copy, so this must follow the three Subscribe calls that fill in the tokens.
        partSubscriptions_.push_back(subscription);
        if (GameObject* audio = Instantiate(dollAudioPrefab, &go->transform()))
            part->setAudioComponent(audio);
        DontGoThroughThings* guard = go->GetComponent<DontGoThroughThings>();
        if (!guard) guard = go->AddComponent<DontGoThroughThings>();
        // Set on a guard that came with the content too, replacing whatever mask it had.
        guard->layerMask = groundLayer;
        parts[go->name] = part;
        partOrder_.emplace_back(part);
    }
    // Only valid after the loop has filled `parts`. It is null when no body is named "Hip", which
    // is why later uses test it.
    hip = PartNamed("Hip");
    checkGD.clear();
    holderJoints.clear();
    anima = GetComponent<DollAnima>();
    if (ouch) ouch->SetClip(ouchClip);
    if (scream) scream->SetClip(screamClip);
}

void Doll::Start() {
    // Starting as grounded makes the first step in the air count as a take-off, which sets
    // startAirTime and airCount afresh.
    isGrounded = true;
    onVehicle = false;
    state = DOLL_SIMULATE_STATE::RELAX;
    for (const Ref<DollPart>& ref : partOrder_) {
        DollPart* part = ref.get();
        if (!part) continue;
        const std::string& name = part->gameObject()->name;
        // LeftLeg, for example, gets multiplier 1, alterColor and order 0; Head gets 1.25,
        // mainColor and order 10.
        part->setPart(this, DamageMultiplier(name), Has(name, "Left") ? alterColor : mainColor,
                      SortingOrder(name), partJointBreakForce);
    }
    if (GameTimeService* time = GameTimeService::instance()) {
        // The service is remembered so that OnDestroy unsubscribes from the same object that
        // issued the token.
        gameTime_ = time;
        gameTimeSubscription_ =
            time->OnGameTimeChange.Subscribe([this](float scale) { OnGameTimeChange(scale); });
    }
    if (const GameFlowData* flow = GameFlowData::Instance())
        currentPlayMode = flow->currentPlayMode;
}

void Doll::OnDestroy() {
    // A part may be gone before the doll is, so each reference is tested before its events are
    // touched.
    for (const PartSubscription& s : partSubscriptions_)
        if (DollPart* part = s.part.get()) {
            part->OnHit.Unsubscribe(s.hit);
            part->OnBoneBreak.Unsubscribe(s.bone);
            part->OnTear.Unsubscribe(s.tear);
        }
    partSubscriptions_.clear();
    if (GameTimeService* time = gameTime_.get())
        time->OnGameTimeChange.Unsubscribe(gameTimeSubscription_);
    gameTime_ = nullptr;
}

// ---- poses ------------------------------------------------------------------------------------

void Doll::loadPose(const std::string& prefix, int32_t index, bool isCheckSaved) {
    // With the check on, an index counts only for the prefix it was saved under: asking for pose 3
    // of another prefix gives pose 0.
    if (isCheckSaved && prefix != savedPrefix) index = 0;
    savedPrefix = prefix;
    currentPose = index;
    if (anima) anima->playPose(savedPrefix, currentPose);
}

void Doll::nextPose() {
    ++currentPose;
    // Wraps at the end: with poses 0 to 3, stepping on from 3 tries 4, finds none and returns to
    // 0.
    if (!anima || !anima->checkHasPose(savedPrefix, currentPose)) currentPose = 0;
    if (anima) anima->playPose(savedPrefix, currentPose);
}

void Doll::prevPose() {
    --currentPose;
    if (!anima) {
        currentPose = 0;
        return;
    }
    // Stepping back from 0 gives -1, which is no pose, so the last one is taken: a maximum of 4
    // gives index 3.
    if (!anima->checkHasPose(savedPrefix, currentPose))
        currentPose = anima->getMaxPose(savedPrefix) - 1;
    anima->playPose(savedPrefix, currentPose);
}

// ---- launch -----------------------------------------------------------------------------------

void Doll::StartSimulate(float amount, Vehicle* v) {
    if (anima) anima->disable();
    // The joints hold the body together from now on; the pose hierarchy would only make every
    // part follow its parent's transform.
    for (const Ref<DollPart>& part : partOrder_)
        if (part) part->transform().SetParent(&transform(), true);
    // Bodies must be dynamic before the push below, since an impulse does not move a kinematic
    // body.
    for (const Ref<DollPart>& part : partOrder_)
        if (part && part->rigidbody) part->rigidbody->SetIsKinematic(false);
    // Set before startHoldVehicle, which reads it for the grip strength and to tell the ride's
    // bodies from others; without it no grip would be made.
    holdingVehicle = v;
    if (v) {
        startHoldVehicle();
        v->startEngine(amount, this);
        onVehicle = true;
    } else {
        AddArrowForce(amount);
        // A ride does not set this; its flight is timed from the step in which FixedUpdate sees it
        // leave the ground.
        startAirTime = Time::time();
    }
    // The run time limit and the first second without a rest check are both counted from here.
    startSimulateTime = Time::time();
}

void Doll::AddArrowForce(float amount) {
    if (!pushStart || !pushEnd) return;
    const Vector3 at = pushStart->transform().position();
    const std::vector<Collider*> found = Physics::OverlapSphere(at, kPushRadius);
    if (found.empty()) return;
    // Drawn once per launch, so every part in reach gets the same impulse and the push does not
    // tear at the joints by chance.
    const float r = Random::Range(kPushSpreadLow, kPushSpreadHigh);
    // The distance between the two markers scales the push as well. With pushForce 100, amount 0.8
    // and r 1, the factor is 100 × 0.8 × 0.25 = 20, so markers 2 units apart give an impulse of
    // 40.
    const Vector3 impulse =
        (pushEnd->transform().position() - at) * (r * pushForce * amount * kPushScale);
    for (Collider* collider : found)
        if (DollPart* part = PartOf(collider); part && part->rigidbody)
            part->rigidbody->AddForceAtPosition(impulse, at, ForceMode::Impulse);
    // Reached only when the search found something; the early returns leave the marker showing.
    pushStart->SetActive(false);
}

void Doll::startHoldVehicle() {
    const float holdMultiple = holdingVehicle ? holdingVehicle->holdMultiple : 1.0f;
    for (const Ref<Transform>& ref : Holders) {
        Transform* holder = ref.get();
        // The joint goes on the holder's parent, the hand or foot itself, so a holder without one
        // is skipped.
        if (!holder || !holder->parent()) continue;
        // The first body of the ride in reach. The ground, a kit or a prop may lie nearer a
        // hand or a foot than the vehicle does; a grip on one of those would hold the doll to
        // the level, or to itself.
        Rigidbody* body = nullptr;
        for (Collider* collider : Physics::OverlapSphere(holder->position(), kGripRadius)) {
            if (PartOf(collider)) continue;
            Rigidbody* candidate = collider->attachedRigidbody();
            if (!candidate || !BelongsTo(candidate, holdingVehicle.get())) continue;
            body = candidate;
            break;
        }
        if (!body) continue;
        auto* joint = holder->parent()->gameObject()->AddComponent<FixedJoint>();
        // The joint sits on the holder's parent, so the holder's local position is already in the
        // joint's own space.
        joint->SetAnchor(holder->localPosition());
        joint->SetConnectedBody(body);
        // A holderBreakForce of 1000 on a vehicle with holdMultiple 1.5 gives a limit of 1500,
        // used for force and torque alike.
        joint->SetBreakForce(holderBreakForce * holdMultiple);
        joint->SetBreakTorque(holderBreakForce * holdMultiple);
        joint->enablePreprocessing = false;
        // The hand or foot still touches what it holds, so a doll riding a vehicle rests on the
        // ground through it; a joined pair that never touches would make every ride a flight.
        joint->SetEnableCollision(true);
        holderJoints.emplace_back(joint);
        onVehicle = true;
    }
}

// Only the joints are destroyed here. Update notices that no grip is left, then hides the eject
// button and stops the engine.
void Doll::eject() {
    for (const Ref<FixedJoint>& joint : holderJoints)
        if (joint) Destroy(joint.get());
    if (hip && hip->rigidbody)
        hip->rigidbody->AddForce(Vector3::up() * kEjectImpulse, ForceMode::Impulse);
}

void Doll::RandomPushUp() {
    const float x = Random::Range(-1.0f, 1.0f);
    if (hip && hip->rigidbody)
        hip->rigidbody->AddForce(Vector3{x, 1, 0}.normalized() * kRandomPushUpImpulse,
                                 ForceMode::Impulse);
}

void Doll::ShowBoneAll() {
    for (const Ref<DollPart>& part : partOrder_)
        if (part) part->showBone();
}

void Doll::FreezeDoll() {
    for (const Ref<DollPart>& part : partOrder_)
        if (part && part->rigidbody) part->rigidbody->SetIsKinematic(true);
}

void Doll::NoVelocity() {
    // Clears linear velocity only; a spinning part keeps its spin.
    for (const Ref<DollPart>& part : partOrder_)
        if (part && part->rigidbody) part->rigidbody->SetVelocity(Vector3::zero());
}

void Doll::IngnoreCollider(Collider* collider) {
    if (!collider) return;
    // Collisions are ignored pair by pair, so every collider of every part has to be matched with
    // the given one.
    for (const Ref<DollPart>& part : partOrder_)
        if (part)
            for (Collider* own : part->GetComponents<Collider>())
                Physics::IgnoreCollision(own, collider);
}

// ---- sounds -----------------------------------------------------------------------------------

void Doll::Scream() {
    if (!allowSound || !SoundOn() || !scream || scream->isPlaying()) return;
    if (Contains(listTearedPart, "Head")) return;
    scream->Play();
}

void Doll::ScreamOnce() {
    Scream();
    // Also reaches a scream that was already playing, which then ends after its current pass.
    // Nothing in the doll turns looping back on.
    if (scream) scream->SetLoop(false);
}

void Doll::StopScream() {
    if (scream && scream->isPlaying()) scream->Stop();
}

void Doll::OnGameTimeChange(float timeScale) {
    // Pitch follows the game's time scale, so sounds drop in slow motion together with the
    // movement.
    if (scream) scream->SetPitch(timeScale);
    if (ouch) ouch->SetPitch(timeScale);
    for (const Ref<DollPart>& part : partOrder_)
        if (part) part->ChangePitch(timeScale);
}

// ---- part events ------------------------------------------------------------------------------

void Doll::AddScore(int64_t amount, SCORE_TYPE type) {
    // Points that arrive while there is no current run are dropped.
    if (RunLink* run = RunLink::current.get()) run->addScore(amount, type);
}

void Doll::OnPartHit(int32_t damage, DollPart* part) {
    const std::string& name = part->gameObject()->name;
    // Sound settings decide only about the cry; the damage below is scored for any part, heard or
    // not.
    if (SoundOn() && (name == "Head" || name == "Chest") && allowSound && ouch) ouch->Play();
    AddScore(damage, SCORE_TYPE::DAMAGE);
}

void Doll::OnPartBreak(int32_t damage, DollPart* part) {
    AddScore(damage, SCORE_TYPE::BONEBREAK);
    const std::string& name = part->gameObject()->name;
    // The list holds a name once, while the totals below count every break event, so they can
    // exceed its size.
    AddOnce(listBreakPart, name);
    ++totalBoneBreaks;
    // Each test on its own: a name could match more than one.
    if (Has(name, "Head")) ++totalHeadBreaks;
    // Chest counts with the spine, Hand with the arms, Knee and Foot with the legs. A broken hip
    // shows up in totalBoneBreaks alone.
    if (Has(name, "Spine")) ++totalSpineBreak;
    if (Has(name, "Chest")) ++totalSpineBreak;
    if (Has(name, "Arm")) ++totalArmBreak;
    if (Has(name, "Hand")) ++totalArmBreak;
    if (Has(name, "Leg")) ++totalLegBreak;
    if (Has(name, "Knee")) ++totalLegBreak;
    if (Has(name, "Foot")) ++totalLegBreak;
}

void Doll::OnPartTear(DollPart* part) {
    const std::string& name = part->gameObject()->name;
    if (name == "Head") StopScream();
    AddOnce(listTearedPart, name);
    // Counted after the part was added, so the first tear has n = 1. At multiplier 1 it scores 75
    // × 5 = 375 and the second 75 × 6 = 450; a head torn first, at 1.25, scores 469.
    const float n = static_cast<float>(listTearedPart.size());
    AddScore(RoundToInt(part->partDamageMulti * kTearScoreBase * (n + 4)), SCORE_TYPE::DISMEMBER);
    ++totalDismemberments;
}

// ---- the run ----------------------------------------------------------------------------------

bool Doll::Simulating() const {
    const RunLink* run = RunLink::current.get();
    return run && run->IsSimulating();
}

void Doll::FixedUpdate() {
    if (!Simulating()) return;
    RunLink* run = RunLink::current.get();
    const float now = Time::time();
    const float step = Time::deltaTime();
    const float elapsed = now - startSimulateTime;
    // Returns at once after ending the game, so the step past the limit adds no score, distance or
    // air time.
    if (currentPlayMode == PlayMode::Normal && elapsed > kRunTimeLimit) {
        run->endGame();
        return;
    }
    Rigidbody* hipBody = hip ? hip->rigidbody.get() : nullptr;
    const Vector3 hipVelocity = hipBody ? hipBody->velocity() : Vector3::zero();
    const float hipSpeed = hipVelocity.magnitude();
    // A doll that has just been launched may still be slower than kRestSpeed, so the end countdown
    // is left alone for the first second.
    if (elapsed > 1) {
        if (hipSpeed < kRestSpeed)
            run->startCountEndGame();
        else
            run->stopCountEndgame();
    }

    // Emptied before every search: it holds raw pointers recorded in the step before. The hip's
    // search and the grips' then share it.
    checkGD.clear();
    const bool wasGrounded = isGrounded;
    isGrounded =
        hip && (hip->CheckForGrounded(checkGD) || GripLeadsToGround(holderJoints, checkGD));
    // Each take-off restarts the series. A flight of about 1.6 seconds scores 100, 200 and 300,
    // one award each time half a second has passed; after a landing the next flight begins at 100
    // again.
    if (wasGrounded && !isGrounded) {
        startAirTime = now;
        airCount = 0;
    } else if (!wasGrounded && !isGrounded && now - startAirTime > kAirTick) {
        startAirTime = now;
        AddScore(int64_t{STICK_AIR_SCORE} * (airCount + 1), SCORE_TYPE::AIR);
        ++airCount;
        // The threshold is drawn anew at each award and is at least 2, so the first award never
        // brings a scream and later ones do so by chance.
        if (airCount == Random::Range(2, 4)) Scream();
    }
    if (!isGrounded) TotalAirTime += step;

    // The hip's turning rate is summed once per step as it stands (rad/s, not scaled by the
    // step): that sum is what a flip is counted against.
    if (hipBody) rotation += hipBody->angularVelocity().z;
    // A hip turning at a steady 6 rad/s adds 6 per step and passes 360 on the 61st. Turns the
    // other way subtract, and the excess is dropped when the sum returns to 0.
    if (std::abs(rotation) > kFlipAngle) {
        rotation = 0;
        // Flips pay more as they add up: 200, then 400, then 600. The count is not reset by a
        // landing.
        AddScore(RoundToInt(static_cast<float>(STICK_FLIP_SCORE) * (TotalFlipCount + 1)),
                 SCORE_TYPE::FLIP);
        TotalFlipCount += 1;
    }

    // Sums speed over time, so this is the length of the hip's path, not how far it ended from the
    // start.
    TotalDistance += hipSpeed * step;
    maxVelocity = std::max(maxVelocity, hipSpeed);
    // Comes last so that the attitude is chosen from this step's isGrounded.
    CheckState();
}

void Doll::CheckState() {
    if (!Simulating()) return;
    Rigidbody* hipBody = hip ? hip->rigidbody.get() : nullptr;
    const Vector3 hipVelocity = hipBody ? hipBody->velocity() : Vector3::zero();

    bool nearVehicle = false;
    if (onVehicle) {
        if (DollPart* hipPart = PartNamed("Hip"))
            for (Collider* collider :
                 Physics::OverlapSphere(hipPart->transform().position(), kNearVehicleRadius))
                if (CarriesVehiclePart(collider)) {
                    nearVehicle = true;
                    break;
                }
        // This is one-way: nothing in CheckState sets onVehicle again, so drifting back to the
        // vehicle does not restore the riding attitude, and the search is skipped from here on.
        if (!nearVehicle) onVehicle = false;
    }

    DOLL_SIMULATE_STATE next;
    // Tested before everything else, so a broken or lost head or a torn torso relaxes the doll
    // even on a vehicle or in the air.
    if (Contains(listBreakPart, "Head") || Contains(listTearedPart, "Head") ||
        Contains(listTearedPart, "Chest") || Contains(listTearedPart, "Spine")) {
        next = DOLL_SIMULATE_STATE::RELAX;
    } else if (nearVehicle && !holderJoints.empty()) {
        // The list keeps its entries when grips break, so this asks whether the doll ever gripped
        // the ride; nearVehicle is what ends the riding attitude.
        next = DOLL_SIMULATE_STATE::ON_VEHICLE;
    } else {
        bool groundAhead = isGrounded;
        if (!groundAhead)
            if (DollPart* head = PartNamed("Head")) {
                // At a hip velocity of (10, -8) the search is centred 5 units ahead of the head
                // and 4 below it, so the doll braces before it lands.
                const Vector3 ahead = head->transform().position() + hipVelocity * kLookAheadTime;
                for (Collider* collider : Physics::OverlapSphere(ahead, kGroundAheadRadius))
                    if (collider->GetComponent<Ground>()) {
                        groundAhead = true;
                        break;
                    }
            }
        // With the default relaxVelocity of 6, a hip speed of 8 near the ground braces and 4
        // relaxes. Away from the ground, rising at 3 or slower already counts as falling.
        if (groundAhead)
            next = hipVelocity.magnitude() > relaxVelocity ? DOLL_SIMULATE_STATE::GROUND_DEFEND
                                                           : DOLL_SIMULATE_STATE::RELAX;
        else
            next = hipVelocity.y > kFlyUpSpeed ? DOLL_SIMULATE_STATE::FLY_UP
                                               : DOLL_SIMULATE_STATE::FLY_DOWN;
    }
    // Springs are set only on a change, so a steady attitude does not rewrite every joint each
    // step.
    if (next != state) {
        state = next;
        updateDollBehavior(state);
    }
}

void Doll::SetSpring(std::string_view name, float spring, float angle) {
    if (DollPart* part = PartNamed(name)) part->SetSpring(spring, 0, angle);
}

void Doll::SetFlightSpring(std::string_view name, float angle) {
    if (flightSpringForce <= 0) return SetSpring(name, springForce, angle);
    if (DollPart* part = PartNamed(name)) part->SetFlightSpring(flightSpringForce, angle);
}

void Doll::updateDollBehavior(DOLL_SIMULATE_STATE newState) {
    // Cleared for every attitude, so leaving FLY_DOWN stops the flailing in Update; only the
    // FLY_DOWN case raises it again.
    flyingDown = false;
    switch (newState) {
        case DOLL_SIMULATE_STATE::ON_VEHICLE:
            // Stiffen in whatever posture the ride left the doll.
            for (const Ref<DollPart>& part : partOrder_)
                if (part && part->partHingeJoint) part->SetSpring(2 * springForce, 0);
            break;
        // With a springForce of 200, relaxing pulls the joints towards angle 0 at 150, while
        // riding holds them at 400.
        case DOLL_SIMULATE_STATE::RELAX:
            for (const Ref<DollPart>& part : partOrder_)
                if (part) part->SetSpring(0.75f * springForce, 0, 0);
            break;
        case DOLL_SIMULATE_STATE::FLY_DOWN:
            flyingDown = true;
            // Restarts the cycle, so each fall begins with the same posture.
            flyDownPhase = 0;
            break;
        case DOLL_SIMULATE_STATE::FLY_UP:
            for (const AttitudeAngles& a : kAttitudes) SetFlightSpring(a.part, a.flyUp);
            break;
        case DOLL_SIMULATE_STATE::GROUND_DEFEND:
            for (const AttitudeAngles& a : kAttitudes)
                SetSpring(a.part, springForce, a.groundDefend);
            break;
    }
}

// The limbs swap between two postures every half cycle while the doll falls.
void Doll::FlailFlyingDown() {
    flyDownPhase += Time::deltaTime();
    if (flyDownPhase > flyDownPhaseTime) flyDownPhase = 0;
    // With the default cycle of 0.6 seconds, the first 0.3 have the right leg at 15 and the left
    // at 75; then they swap. Arms and hands alternate the same way, while spine, chest, head,
    // knees and feet hold still.
    const bool h = flyDownPhase < flyDownPhaseTime / 2;
    SetFlightSpring("Spine", -5);
    SetFlightSpring("Chest", -5);
    SetFlightSpring("Head", -10);
    SetFlightSpring("RightArm", h ? 130 : 100);
    SetFlightSpring("RightHand", h ? 45 : 55);
    SetFlightSpring("LeftArm", h ? 100 : 130);
    SetFlightSpring("LeftHand", h ? 55 : 45);
    SetFlightSpring("RightLeg", h ? 15 : 75);
    SetFlightSpring("RightKnee", -10);
    SetFlightSpring("LeftLeg", h ? 75 : 15);
    SetFlightSpring("LeftKnee", -10);
    SetFlightSpring("LeftFoot", -15);
    SetFlightSpring("RightFoot", -15);
}

void Doll::Update() {
    if (!Simulating()) return;
    if (flyingDown) FlailFlyingDown();
    // Covers both ejecting and grips that broke under load. It holds on every frame without a
    // grip, so both calls below are repeated and must bear that.
    if (!holdVehicle()) {
        if (RunLink* run = RunLink::current.get()) run->HideEjectButton();
        if (Vehicle* vehicle = holdingVehicle.get()) vehicle->stopEngine();
    }
}

}  // namespace crashlab
