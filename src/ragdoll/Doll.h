#pragma once
// The crash-test doll: fourteen rigid bodies (DollParts) on hinges, posed by an animation before
// the launch and simulated from it. It keeps the run's totals (air time, flips, distance, top
// speed, bone breaks, dismemberments), turns air time and flips into points, drives its limbs
// through a few spring attitudes, and tells the game controller when it has come to rest.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/TemplateRef.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/InstantiateObject.h"
#include "progression/ShopType.h"
#include "ragdoll/ScoreType.h"

namespace crashlab {

class AudioClip;
class AudioSource;
class Collider;
class DollAnima;
class DollPart;
class FixedJoint;
class GameObject;
class GameTimeService;
class GroundDetector;
class Transform;
class Vehicle;

enum class DOLL_SIMULATE_STATE : int32_t {
    ON_VEHICLE = 0,
    GROUND_DEFEND = 1,
    FLY_UP = 2,
    FLY_DOWN = 3,
    RELAX = 4,
};

class Doll : public InstantiateObject {
  public:
    static constexpr int32_t STICK_AIR_SCORE = 100;
    static constexpr int32_t STICK_FLIP_SCORE = 200;
    static constexpr float kRunTimeLimit = 90;  // seconds of game time, Normal play only
    static constexpr float kRestSpeed = 7;      // hip speed below which the run winds down
    static constexpr float kEjectImpulse = 450;
    static constexpr float kRandomPushUpImpulse = 1200;

    Ref<DollAnima> anima;
    Color mainColor{1, 1, 1, 1};
    Color alterColor{1, 1, 1, 1};
    std::map<std::string, Ref<DollPart>> parts;
    int32_t partBreakForce = 0;
    int32_t partJointBreakForce = 0;
    int32_t minDamage = 0;
    float pushForce = 0;
    std::vector<std::string> listTearedPart;
    std::vector<std::string> listBreakPart;
    Ref<DollPart> hip;
    Ref<GameObject> pushStart;
    Ref<GameObject> pushEnd;
    std::vector<Ref<Transform>> Holders;
    Ref<AudioSource> scream;
    Ref<AudioSource> ouch;
    float startAirTime = 0;
    int32_t airCount = 0;
    float rotation = 0;
    float maxVelocity = 0;
    float TotalAirTime = 0;
    float TotalFlipCount = 0;
    float TotalDistance = 0;
    bool isGrounded = false;
    bool onVehicle = false;
    std::vector<Ref<FixedJoint>> holderJoints;
    std::vector<GroundDetector*> checkGD;
    float relaxVelocity = 6;
    bool flyingDown = false;
    float flyDownPhase = 0;
    float flyDownPhaseTime = 0.6f;
    float springForce = 0;
    // The attitude springs' strength in the air (FLY_UP, FLY_DOWN), N·m per radian, stepped
    // implicitly; 0 keeps springForce and Bullet's own spring there too. Resting, riding and
    // GROUND_DEFEND (on or just above the ground) stay on springForce.
    float flightSpringForce = 0;
    DOLL_SIMULATE_STATE state = DOLL_SIMULATE_STATE::RELAX;
    int32_t currentPose = 0;
    int32_t groundLayer = -1;  // layer mask
    float holderBreakForce = 0;
    float startSimulateTime = 0;
    Ref<Vehicle> holdingVehicle;
    TemplateRef bloodPrefab;
    TemplateRef bloodTearPrefab;
    TemplateRef dollAudioPrefab;
    std::shared_ptr<const AudioClip> ouchClip;
    std::shared_ptr<const AudioClip> screamClip;
    bool allowSound = true;
    PlayMode currentPlayMode = PlayMode::Normal;
    int32_t totalBoneBreaks = 0;
    int32_t totalHeadBreaks = 0;
    int32_t totalSpineBreak = 0;
    int32_t totalArmBreak = 0;
    int32_t totalLegBreak = 0;
    int32_t totalDismemberments = 0;
    std::string savedPrefix;

    // ---- read-only properties -------------------------------------------------------------
    bool holdVehicle() const;        // a grip joint still exists
    Transform* TransformToFollow();  // the "Spine" part
    bool IsAlive() const;            // the head's bone is unbroken
    int32_t TearedCount() const { return static_cast<int32_t>(listTearedPart.size()); }

    // ---- set-up and launch ----------------------------------------------------------------
    void loadPose(const std::string& prefix, int32_t index, bool isCheckSaved);
    void nextPose();
    void prevPose();
    void StartSimulate(float amount, Vehicle* v);
    void eject();
    void RandomPushUp();
    void ShowBoneAll();
    void FreezeDoll();
    void NoVelocity();
    void IngnoreCollider(Collider* collider);
    // The part registered under `name`; null (with an error in the log) for a name it does not
    // hold. findPart searches the parts by object name and is quietly null when absent.
    DollPart* getPart(const std::string& name) const;
    DollPart* findPart(const std::string& name) const;
    void ScreamOnce();
    void StopScream();

    // ---- part and game-time handlers ------------------------------------------------------
    void OnPartHit(int32_t damage, DollPart* part);
    void OnPartBreak(int32_t damage, DollPart* part);
    void OnPartTear(DollPart* part);
    void OnGameTimeChange(float timeScale);

    // ---- the run ----------------------------------------------------------------------------
    // Plays the scream unless sound is off, it already plays or the head is gone.
    void Scream();
    // Picks the body attitude from the doll's situation; only while the run is simulating.
    void CheckState();
    // Sets the joint springs of an attitude (FLY_DOWN's are driven every frame instead).
    void updateDollBehavior(DOLL_SIMULATE_STATE newState);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct PartSubscription {
        Ref<DollPart> part;
        EventToken hit, bone, tear;
    };

    void startHoldVehicle();
    void AddArrowForce(float amount);
    bool Simulating() const;
    void AddScore(int64_t amount, SCORE_TYPE type);
    DollPart* PartNamed(std::string_view name) const;  // quiet lookup in `parts`
    void SetSpring(std::string_view name, float spring, float angle);
    // Sets a flight attitude's spring on the named part: flightSpringForce when set.
    void SetFlightSpring(std::string_view name, float angle);
    void FlailFlyingDown();

    std::vector<Ref<DollPart>> partOrder_;  // the parts in hierarchy order, the hip first
    std::vector<PartSubscription> partSubscriptions_;
    Ref<GameTimeService> gameTime_;
    EventToken gameTimeSubscription_;
};

}  // namespace crashlab
