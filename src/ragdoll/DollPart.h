#pragma once
// One body of the doll: a rigid body with its collider, its sprites and (except for the hip) a
// hinge to the body it hangs from. It turns contacts into damage, shows hits (a red flash, blood,
// a sound), breaks bones (a bone picture, a crack and, for the core of the body, a short slow
// motion) and notices when its hinge has been torn away. It reports each of these to its doll
// through OnHit, OnBoneBreak and OnTear; the doll scores them. Props that cut, stab or crush call
// Damage directly. Hard landings of its body raise dust.
//
// A bone break is a single hit above the doll's partBreakForce; the part stays attached. A tear is
// the loss of the hinge, which the physics layer removes when it is overloaded.
#include <cstdint>
#include <vector>

#include "levels/GroundDetector.h"
#include "levels/ICanShowDust.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace crashlab {

class AudioSource;
class Collider;
class Doll;
class GameObject;
class HingeJoint;
class Rigidbody;
class SpriteRenderer;
struct ContactPoint;

class DollPart : public GroundDetector, public ICanShowDust {
  public:
    // Sprites with this object name keep their own colour and draw order.
    static constexpr std::string_view kKeepLookName = "rrr";

    float partDamageMulti = 1;
    std::vector<Ref<SpriteRenderer>> listSprite;  // the direct children's sprites but the bone
    Ref<GameObject> boneSpite;                    // the broken-bone picture, hidden normally
    Ref<HingeJoint> partHingeJoint;               // none for the hip
    Ref<AudioSource> hitAudio;
    Ref<AudioSource> boneBreakAudio;
    Ref<Rigidbody> rigidbody;
    float boneShowTime = 0.5f;  // game seconds the bone shows and the slow motion lasts
    float hitTime = 2;          // seconds the hit colour takes to fade
    Color hitColor = Color::FromRGBA8(171, 34, 39);
    Color baseColor;
    float lerping = 0;        // fade time left
    bool teared = true;       // lost its hinge, or never had one
    Ref<DollPart> connected;  // the part at the other end of the hinge

    Event<int32_t, DollPart*> OnHit;
    Event<int32_t, DollPart*> OnBoneBreak;
    Event<DollPart*> OnTear;

    Doll* doll() const { return doll_.get(); }
    // The doll's threshold at or below which hits are ignored (0 without a doll).
    int32_t minDamage() const;

    void setPart(Doll* doll, float damageMulti, Color color, int orderInLayer,
                 int32_t jointBreakForce);
    void setColor(Color color);
    // The first child's audio source becomes the hit sound, the second's the bone-break sound.
    void setAudioComponent(GameObject* audioObject);
    void ChangePitch(float pitch);
    // Drives the hinge towards `angle` degrees; the two-argument form holds the present angle.
    // A part without a hinge ignores both.
    void SetSpring(float springForce, float damper, float angle);
    void SetSpring(float springForce, float damper);
    // An attitude spring in flight: no damper, stepped implicitly (HingeJoint::implicitSpring) so
    // a stiff one swings the limb instead of being capped.
    void SetFlightSpring(float springForce, float angle);

    void Damage(int32_t damage, Vector3 position);
    void showHit();
    void showBone();
    // Every part of the doll stops colliding with `collider` (a blade stuck in the doll).
    void IgnoreCollider(Collider* collider);

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Update() override;

  private:
    Routine coroShowBone();
    bool NameIsTorn() const;
    static Vector3 HitSurfacePoint(const ContactPoint& contact);

    Ref<Doll> doll_;
    Ref<Rigidbody> connectedBody_;  // kept to find `connected` once every part exists
    RoutineHandle boneDisplay_;
};

}  // namespace crashlab
