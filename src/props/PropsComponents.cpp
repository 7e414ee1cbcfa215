/*
 * Tells the component registry which prop types exist and which of their members can be reached by
 * name. Each Register call returns a builder, and the chained calls bind a string to a data
 * member, a getter and setter pair, or a method. Two local templates hold the bindings that
 * related types have in common, and they return the builder so that a type can add its own
 * afterwards. The strings are separate from the C++ names, so renaming a member does not require
 * changing its string.
 */
#include "props/PropsComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/TweenTransform.h"

#include "props/Arrow.h"
#include "props/ArrowShower.h"
#include "props/Bomb.h"
#include "props/BounceWhenHit.h"
#include "props/Boxing.h"
#include "props/BrickWall.h"
#include "props/CoinIngame.h"
#include "props/ExplodingBlade.h"
#include "props/Explosive.h"
#include "props/Fan.h"
#include "props/MeteorShower.h"
#include "props/Missile.h"
#include "props/PinWheel.h"
#include "props/Piston.h"
#include "props/Saw.h"
#include "props/Steam.h"
#include "props/TNT.h"
#include "props/Turret.h"
#include "ragdoll/Kit.h"

namespace crashlab {

namespace {

// X must derive from Explosive, because the member pointers name Explosive while the builder is
// for X. This lets Explosive, Meteor and ExplodingBlade share one list.
template <class X>
ComponentTypeBuilder<X> ExplosiveFields(ComponentTypeBuilder<X> builder) {
    // The names are case-sensitive C++ strings: "blowUp" binds a data member, while "BlowUp" binds
    // the method.
    return builder.Field("triggerForce", &Explosive::triggerForce)
        .Field("blowForce", &Explosive::blowForce)
        .Field("blowRadius", &Explosive::blowRadius)
        .Field("shakeDuration", &Explosive::shakeDuration)
        .Field("explosionClip", &Explosive::explosionClip)
        .Field("onNormalTime", &Explosive::onNormalTime)
        .Field("onSlowTime", &Explosive::onSlowTime)
        .Field("blowUp", &Explosive::blowUp)
        .Action("BlowUp", &Explosive::BlowUp);
}

// Turret is abstract because Fire is pure virtual, so it is not registered itself; its fields
// reach the registry through the two concrete turrets.
template <class X>
ComponentTypeBuilder<X> TurretFields(ComponentTypeBuilder<X> builder) {
    // The shared object fields go in first, and the returned builder carries on with the turret's
    // own.
    return AddInstantiateObjectFields(builder)
        .Field("arrowPrefab", &Turret::arrowPrefab)
        .Field("aimer", &Turret::aimer)
        .Field("arrowCount", &Turret::arrowCount)
        .Field("delayShoot", &Turret::delayShoot)
        .Field("canAttack", &Turret::canAttack)
        .Field("barrel", &Turret::barrel)
        .Field("canSimulate", &Turret::canSimulate);
}

}  // namespace

void RegisterPropsComponents(ComponentRegistry& registry) {
    // Speed goes through the accessors rather than a member pointer, so a loaded value passes
    // through SetSpeed like one set at run time.
    registry.Register<Fan>("Fan")
        .Property("speedMultipli", &Fan::GetSpeed, &Fan::SetSpeed)
        .Field("joint", &Fan::joint);
    // A rotateSide left at 0 is replaced by a random side in Saw::Awake. The audio source and hit
    // clip are not bound, since Awake fills them in.
    registry.Register<Saw>("Saw")
        .Field("rotator", &Saw::rotator)
        .Field("rotateSide", &Saw::rotateSide)
        .Field("rotateSpeed", &Saw::rotateSpeed)
        .Field("torqueHit", &Saw::torqueHit)
        .Field("speedMultipli", &Saw::speedMultipli);
    // With random set, Piston::Start overwrites time and delay, so the values given here count
    // only when random is false. originScale is left out because Awake measures it.
    registry.Register<Piston>("Piston")
        .Field("mover", &Piston::mover)
        .Field("amount", &Piston::amount)
        .Field("time", &Piston::time)
        .Field("delay", &Piston::delay)
        .Field("random", &Piston::random)
        .Field("speedMultipli", &Piston::speedMultipli);
    // The setter clamps the multiplier to 1..10, so 0 becomes 1 and 12 becomes 10. A plain field
    // binding would bypass that.
    registry.Register<PistonVer2>("PistonVer2")
        .Field("mover", &PistonVer2::mover)
        .Field("amount", &PistonVer2::amount)
        .Field("time", &PistonVer2::time)
        .Field("delay", &PistonVer2::delay)
        .Property("speedMultipli", &PistonVer2::speedMultipli, &PistonVer2::SetSpeedMultipli);
    AddInstantiateObjectFields(registry.Register<Steam>("Steam"))
        .Field("windForce", &Steam::windForce);
    AddInstantiateObjectFields(registry.Register<Boxing>("Boxing"))
        .Field("punchForce", &Boxing::punchForce)
        .Field("glove", &Boxing::glove);
    registry.Register<BounceWhenHit>("BounceWhenHit").Field("force", &BounceWhenHit::force);
    registry.Register<BrickWall>("BrickWall").Field("rigids", &BrickWall::rigids);
    // The PinWheel constructor sets useCount to 3, which stands unless a bound value replaces it.
    AddInstantiateObjectFields(registry.Register<PinWheel>("PinWheel"))
        .Field("fan", &PinWheel::fan)
        .Field("launchDuration", &PinWheel::launchDuration)
        .Field("launchForce", &PinWheel::launchForce)
        .Field("useCount", &Kit::useCount)
        .Field("partToAttach", &Kit::partToAttach)
        .Field("localAttachPosition", &Kit::localAttachPosition)
        .Action("Detach", &Kit::Detach);

    // These three types differ only in what follows the shared list: ExplodingBlade adds its
    // speed, the others add nothing.
    ExplosiveFields(registry.Register<Explosive>("Explosive"));
    ExplosiveFields(registry.Register<Meteor>("Meteor"));
    ExplosiveFields(registry.Register<ExplodingBlade>("ExplodingBlade"))
        .Field("speed", &ExplodingBlade::speed);
    registry.Register<MeteorShower>("MeteorShower")
        .Field("meteorPrefab", &MeteorShower::meteorPrefab)
        .Field("boundLeft", &MeteorShower::boundLeft)
        .Field("boundRight", &MeteorShower::boundRight)
        .Field("numSpawn", &MeteorShower::numSpawn);
    // Needs no fields: TNT::Awake finds the body and collider on its own object and takes the base
    // pose from where the crate stands.
    registry.Register<TNT>("TNT");
    // The Kit members are listed again for PinWheel, Bomb and Missile, as no helper covers them. A
    // new Kit field meant for all three has to be added in each place.
    AddInstantiateObjectFields(registry.Register<Bomb>("Bomb"))
        .Field("triggerForce", &Bomb::triggerForce)
        .Field("blowForce", &Bomb::blowForce)
        .Field("blowRadius", &Bomb::blowRadius)
        .Field("shakeDuration", &Bomb::shakeDuration)
        .Field("explosionClip", &Bomb::explosionClip)
        .Field("useCount", &Kit::useCount)
        .Field("partToAttach", &Kit::partToAttach)
        .Field("localAttachPosition", &Kit::localAttachPosition)
        .Action("Detach", &Kit::Detach);
    AddInstantiateObjectFields(registry.Register<Missile>("Missile"))
        .Field("trailRenderer", &Missile::trailRenderer)
        .Field("launchDuration", &Missile::launchDuration)
        .Field("launchForce", &Missile::launchForce)
        .Field("blowForce", &Missile::blowForce)
        .Field("blowRadius", &Missile::blowRadius)
        .Field("shakeDuration", &Missile::shakeDuration)
        .Field("useCount", &Kit::useCount)
        .Field("partToAttach", &Kit::partToAttach)
        .Field("localAttachPosition", &Kit::localAttachPosition)
        .Action("Detach", &Kit::Detach);
    registry.Register<Arrow>("Arrow").Field("speed", &Arrow::speed);
    registry.Register<ArrowShower>("ArrowShower")
        .Field("arrowPrefab", &ArrowShower::arrowPrefab)
        .Field("arrowCount", &ArrowShower::arrowCount)
        .Field("delayShoot", &ArrowShower::delayShoot)
        .Field("shootRange", &ArrowShower::shootRange);
    // ArrowTurret::Awake sets arrowCount to 10, replacing a value bound before it runs.
    // BladeTurret has no such override, so its own count survives Awake.
    TurretFields(registry.Register<ArrowTurret>("ArrowTurret"));
    TurretFields(registry.Register<BladeTurret>("BladeTurret"));
    // Has no settings; it only reacts to collisions.
    registry.Register<PistonHead>("PistonHead");
    // CollectCoin is bound as an action, so it can be invoked by name as well as from code.
    registry.Register<CoinIngame>("CoinIngame")
        .Field("collectSound", &CoinIngame::collectSound)
        .Field("collectSound2", &CoinIngame::collectSound2)
        .Field("starParticle", &CoinIngame::starParticle)
        .Field("renderCoin", &CoinIngame::renderCoin)
        .Field("startSpeed", &CoinIngame::startSpeed)
        .Field("maxSpeed", &CoinIngame::maxSpeed)
        .Field("speedMultiplier", &CoinIngame::speedMultiplier)
        .Field("speedIncrease", &CoinIngame::speedIncrease)
        .Action("CollectCoin", &CoinIngame::CollectCoin);
}

}  // namespace crashlab
