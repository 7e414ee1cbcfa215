/*
 * Binds the ragdoll behaviours to the names content uses for them, with member pointers for the
 * values content may set and the methods it may call. RegisterRagdollComponents handles the
 * particle manager and the blood types itself, then passes the same registry on to the doll, doll
 * animation and vehicle registrations, so a single call covers them all. The strings are separate
 * from the C++ names: renaming a member leaves content working as long as its string stays.
 */
#include "ragdoll/RagdollComponents.h"

#include "platform/audio/AudioContent.h"
#include "platform/audio/AudioSource.h"
#include "progression/InstantiateObject.h"
#include "ragdoll/BloodSpatterSurface.h"
#include "ragdoll/BloodSplat.h"
#include "ragdoll/Doll.h"
#include "ragdoll/DollAnimaContent.h"
#include "ragdoll/DollPart.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/GameParticlesManager.h"
#include "ragdoll/VehicleComponents.h"

namespace crashlab {

void RegisterRagdollComponents(ComponentRegistry& registry) {
    // The keys repeat the members' own spelling, as in "lightingParticle" and
    // "exploSmallParticle". Content written with these keys stops matching if a string is
    // respelled. The list of live effects is not bound, because the manager fills it as it spawns.
    registry.Register<GameParticlesManager>("GameParticlesManager")
        .Field("bloodParticlePrefab", &GameParticlesManager::bloodParticlePrefab)
        .Field("dustParticlePrefab", &GameParticlesManager::dustParticlePrefab)
        .Field("gearParticlePrefab", &GameParticlesManager::gearParticlePrefab)
        .Field("meteorParticle", &GameParticlesManager::meteorParticle)
        .Field("explodeParticle", &GameParticlesManager::explodeParticle)
        .Field("explodePumpkinParticle", &GameParticlesManager::explodePumpkinParticle)
        .Field("exploSmallParticle", &GameParticlesManager::exploSmallParticle)
        .Field("exploStarParticle", &GameParticlesManager::exploStarParticle)
        .Field("lightingParticle", &GameParticlesManager::lightingParticle)
        .Action("ResetParticles", &GameParticlesManager::ResetParticles);
    registry.Register<BloodSpatterSurface>("BloodSpatterSurface")
        .Field("spatter", &BloodSpatterSurface::spatter)
        .Field("bloodLayer", &BloodSpatterSurface::bloodLayer)
        .Field("spatterSpacing", &BloodSpatterSurface::spatterSpacing)
        .Field("splatterSize", &BloodSpatterSurface::splatterSize);
    registry.Register<BloodSplat>("BloodSplat").Field("radius", &BloodSplat::radius);
    // Kept as a function of its own, so the doll types can also be registered without the
    // particle, blood and vehicle ones.
    RegisterDollComponents(registry);
    RegisterDollAnima(registry);
    RegisterVehicleComponents(registry);
}

void RegisterDollComponents(ComponentRegistry& registry) {
    // The helper adds the fields shared by every InstantiateObject and returns the registration,
    // so the doll's own fields can be chained after them. A new shared field therefore belongs in
    // the helper, and one that concerns the doll alone belongs here.
    AddInstantiateObjectFields(registry.Register<Doll>("Doll"))
        .Field("mainColor", &Doll::mainColor)
        .Field("alterColor", &Doll::alterColor)
        .Field("partBreakForce", &Doll::partBreakForce)
        .Field("partJointBreakForce", &Doll::partJointBreakForce)
        .Field("minDamage", &Doll::minDamage)
        .Field("pushForce", &Doll::pushForce)
        .Field("pushStart", &Doll::pushStart)
        .Field("pushEnd", &Doll::pushEnd)
        .Field("Holders", &Doll::Holders)
        .Field("scream", &Doll::scream)
        .Field("ouch", &Doll::ouch)
        .Field("relaxVelocity", &Doll::relaxVelocity)
        .Field("flyDownPhaseTime", &Doll::flyDownPhaseTime)
        .Field("springForce", &Doll::springForce)
        .Field("flightSpringForce", &Doll::flightSpringForce)
        .Field("groundLayer", &Doll::groundLayer)
        .Field("holderBreakForce", &Doll::holderBreakForce)
        .Field("bloodPrefab", &Doll::bloodPrefab)
        .Field("bloodTearPrefab", &Doll::bloodTearPrefab)
        .Field("dollAudioPrefab", &Doll::dollAudioPrefab)
        .Field("ouchClip", &Doll::ouchClip)
        .Field("screamClip", &Doll::screamClip)
        .Field("allowSound", &Doll::allowSound)
        .Action("eject", &Doll::eject)
        .Action("RandomPushUp", &Doll::RandomPushUp)
        .Action("ShowBoneAll", &Doll::ShowBoneAll)
        .Action("FreezeDoll", &Doll::FreezeDoll)
        .Action("NoVelocity", &Doll::NoVelocity)
        .Action("ScreamOnce", &Doll::ScreamOnce)
        .Action("StopScream", &Doll::StopScream);
    registry.Register<DollPart>("DollPart")
        .Field("boneShowTime", &DollPart::boneShowTime)
        .Field("hitTime", &DollPart::hitTime)
        .Field("hitColor", &DollPart::hitColor);
    // Just the two tuning values are bound; the extents and previous position are worked out when
    // the behaviour first runs. Without a value from content, layerMask stays -1, which has all 32
    // bits set, so the ray may hit any layer.
    registry.Register<DontGoThroughThings>("DontGoThroughThings")
        .Field("layerMask", &DontGoThroughThings::layerMask)
        .Field("skinWidth", &DontGoThroughThings::skinWidth);
}

}  // namespace crashlab
