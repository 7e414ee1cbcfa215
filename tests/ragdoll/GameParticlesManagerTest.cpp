// Impact effects: the presets with their templates, places and lifetimes in game time, the
// generic spawn, the bleeding of a severed limb, and ResetParticles in the middle of it all.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ParticlesFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace crashlab::testing {
namespace {

// Drives the particle manager with small templates written to a scratch folder and compares two
// records of what it spawned. EffectProbe::made gains a Ref for each probe object and keeps it
// after the object dies, so it gives totals and shows deaths. The manager's own list holds the
// effects it still tracks and has to empty as lifetimes end. Time is advanced by stepping frames
// until enough game time has passed, so the checks sit a little before and after the moments that
// matter.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(ParticlesTest, PresetsSpawnTheirTemplateUnderTheManagerForTheirLifetime) {
    using Show = void (GameParticlesManager::*)(Vector3);
    // The offset is what the preset adds to the position it is given; of these cases lightning
    // alone has one.
    struct Case {
        const char* name;
        TemplateRef GameParticlesManager::*field;
        Show show;
        double lifetime;
        Vector3 offset;
    };
    const Case cases[] = {
        {"blood",
         &GameParticlesManager::bloodParticlePrefab,
         &GameParticlesManager::showBloodParticle,
         3,
         {}},
        {"dust",
         &GameParticlesManager::dustParticlePrefab,
         &GameParticlesManager::showDustParticle,
         2,
         {}},
        {"gear",
         &GameParticlesManager::gearParticlePrefab,
         &GameParticlesManager::showGearParticle,
         1,
         {}},
        {"meteor",
         &GameParticlesManager::meteorParticle,
         &GameParticlesManager::showMeteorParticle,
         1.5,
         {}},
        {"explode",
         &GameParticlesManager::explodeParticle,
         &GameParticlesManager::showExplodeParticle,
         5,
         {}},
        {"pumpkin",
         &GameParticlesManager::explodePumpkinParticle,
         &GameParticlesManager::showExplodePumpkinParticle,
         5,
         {}},
        {"small",
         &GameParticlesManager::exploSmallParticle,
         &GameParticlesManager::showExplodeSmallParticle,
         1,
         {}},
        {"star",
         &GameParticlesManager::exploStarParticle,
         &GameParticlesManager::showExplodeStarParticle,
         1,
         {}},
        {"lightning",
         &GameParticlesManager::lightingParticle,
         &GameParticlesManager::showLightningParticle,
         1,
         {0, 30, 0}},
    };
    // The manager is moved and tilted so that an effect placed in its local space, or inheriting
    // its rotation, would miss the world values checked below.
    manager->transform().SetPosition({100, 0, 0});
    manager->transform().SetEulerAngles({0, 0, 45});
    // Each template carries a rotation of 10 degrees, so the zero rotation expected below has to
    // come from the spawn and not from the file.
    for (const Case& c : cases) {
        (manager->*c.field) = Effect(c.name, R"("rotation": [0, 0, 10])");
        // Makes index 0 this case's effect; the dead Refs of earlier cases would otherwise still
        // be in front.
        EffectProbe::made.clear();
        (manager->*c.show)({2, 3, 0});
        ASSERT_EQ(EffectProbe::made.size(), 1u) << c.name;
        GameObject* effect = EffectProbe::made[0].get();
        EXPECT_EQ(effect->name, c.name);
        EXPECT_EQ(effect->transform().parent(), &manager->transform()) << c.name;
        // For lightning this is (2, 33, 0), for the others the point passed in.
        ExpectNear(effect->transform().position(), Vector3{2, 3, 0} + c.offset, c.name);
        ExpectNear(effect->transform().eulerAngles(), {0, 0, 0}, c.name);
        ASSERT_EQ(manager->instantiatedPaticles.size(), 1u);
        EXPECT_EQ(manager->instantiatedPaticles[0].get(), effect);

        // Brackets the end: dust is looked at after about 1.95 and 2.05 seconds. A run overshoots
        // by less than one frame, about 0.017 seconds, which the 0.05 margin covers.
        RunGameSeconds(c.lifetime - 0.05);
        EXPECT_TRUE(EffectProbe::made[0]) << c.name << " still alive";
        RunGameSeconds(0.1);
        EXPECT_FALSE(EffectProbe::made[0]) << c.name << " removed after its lifetime";
        EXPECT_TRUE(manager->instantiatedPaticles.empty()) << c.name;
    }
}

TEST_F(ParticlesTest, LifetimesRunInGameTime) {
    manager->dustParticlePrefab = Effect("dust");
    Time::SetTimeScale(0.5f);
    manager->showDustParticle({});
    // The loop below gives up after 10 real seconds, so an effect that is never removed fails the
    // check instead of hanging the test.
    const double realStart = Time::realtimeSinceStartup();
    while (EffectProbe::made[0] && Time::realtimeSinceStartup() - realStart < 10) Frame();
    EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 4.0, 0.05) << "2 s at half speed";
}

TEST_F(ParticlesTest, GenericSpawnTakesRotationAndParentAndSkipsMissingTemplates) {
    GameObject* doll = GameObject::Create("Doll");
    doll->transform().SetPosition({-4, 1, 0});
    // The position is in world space although a parent is given: under a doll at (-4, 1, 0) the
    // effect's local position becomes (5, 1, 0).
    manager->showParticle(Effect("hit"), {1, 2, 0}, {0, 0, 90}, &doll->transform(), 3);
    ASSERT_EQ(EffectProbe::made.size(), 1u);
    GameObject* effect = EffectProbe::made[0].get();
    EXPECT_EQ(effect->transform().parent(), &doll->transform());
    ExpectNear(effect->transform().position(), {1, 2, 0}, "world position kept");
    ExpectNear(effect->transform().eulerAngles(), {0, 0, 90}, "rotation");

    // Captures from here on, so the count covers just the next two calls: the empty reference is
    // skipped silently, the named one that does not exist logs an error.
    LogCapture log;
    manager->showParticle(TemplateRef(), {}, {}, nullptr, 1);
    manager->showParticle(TemplateRef("effects/none", &library), {}, {}, nullptr, 1);
    EXPECT_EQ(manager->instantiatedPaticles.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the missing file is reported, once";

    // An effect that dies with its parent leaves the list when its lifetime ends.
    Destroy(doll);
    RunGameSeconds(3.1);
    EXPECT_TRUE(manager->instantiatedPaticles.empty());
}

TEST_F(ParticlesTest, ResetRemovesEveryEffectAndNoOldLifetimeEndsLater) {
    manager->dustParticlePrefab = Effect("dust");
    manager->explodeParticle = Effect("explode");
    manager->showDustParticle({});
    manager->showExplodeParticle({});
    // Leaves dust with 1 second to live and the explosion with 4, so both ends are still pending
    // at the reset.
    RunGameSeconds(1);
    // A copy, because the list grows again when the next effect is spawned.
    auto old = EffectProbe::made;
    manager->ResetParticles();
    EXPECT_TRUE(manager->instantiatedPaticles.empty());
    for (const auto& effect : old) EXPECT_FALSE(effect);

    // The rebuilt scene's effect outlives the old ones' ends and stays in the list alone.
    manager->showExplodeParticle({});
    Ref<GameObject> fresh = EffectProbe::made.back();
    // The old ends would have come 1 and 4 seconds after the reset and the new one comes after 5,
    // so 4.5 lies past both old ends and before the new one.
    RunGameSeconds(4.5);
    EXPECT_TRUE(fresh);
    ASSERT_EQ(manager->instantiatedPaticles.size(), 1u);
    EXPECT_EQ(manager->instantiatedPaticles[0].get(), fresh.get());
}

// Adds a tilted body part with three children, the third of which marks where it bleeds, and a
// blood template that carries the probe.
class BleedingTest : public ParticlesTest {
  protected:
    GameObject* part = nullptr;
    TemplateRef blood;

    void SetUp() override {
        ParticlesTest::SetUp();
        blood = Effect("tear");
        part = GameObject::Create("Chest");
        part->transform().SetPosition({0, 5, 0});
        part->transform().SetEulerAngles({0, 0, 30});
        // The order counts: the bleeding point is found as the third child, index 2, not by its
        // name.
        for (const char* name : {"Sprite", "Bone", "BleedPoint"})
            GameObject::Create(name, &part->transform());
        part->transform().GetChild(2)->SetLocalPosition({1, 0, 0});
    }
};

TEST_F(BleedingTest, SpawnsEvery40MillisecondsFor3SecondsAtTheBleedingPoint) {
    manager->showTearParticle(blood, &part->transform());
    // Read before the part is turned below: one unit out at 30 degrees from (0, 5, 0), about
    // (0.87, 5.5, 0).
    const Vector3 point = part->transform().GetChild(2)->position();
    ASSERT_EQ(EffectProbe::made.size(), 1u) << "the first one at once";
    ExpectNear(EffectProbe::made[0]->transform().position(), point, "at the bleeding point");
    ExpectNear(EffectProbe::made[0]->transform().eulerAngles(), {0, 0, 30}, "part's rotation");

    // The part turns while it bleeds: later effects follow.
    part->transform().SetEulerAngles({0, 0, 60});
    // Steps of 10 ms put a spawn on every fourth frame; the default of 1/60 second does not divide
    // 40 ms.
    RunGameSeconds(0.5, 0.01);
    ExpectNear(EffectProbe::made.back()->transform().eulerAngles(), {0, 0, 60}, "turned");
    // At most 25 intervals of 40 ms fit in one second, plus the effect at the edge.
    EXPECT_LE(Alive(), 26u) << "each lives 1 s";
    // The last spawn comes at 3 seconds and lives until 4, so by 4.5 nothing is left.
    RunGameSeconds(4, 0.01);
    // 3 seconds hold 75 intervals of 40 ms, and the first effect at time zero makes 76.
    EXPECT_EQ(EffectProbe::made.size(), 76u);
    EXPECT_TRUE(manager->instantiatedPaticles.empty());
}

TEST_F(BleedingTest, ResetStopsABleedingAtOnceWithItsPendingEffects) {
    manager->showTearParticle(blood, &part->transform());
    RunGameSeconds(1.5, 0.01);
    const size_t made = EffectProbe::made.size();
    EXPECT_GT(Alive(), 20u) << "1 s of effects are pending";
    manager->ResetParticles();
    EXPECT_EQ(Alive(), 0u);
    for (const auto& effect : EffectProbe::made) EXPECT_FALSE(effect);
    // Longer than the 1.5 seconds of bleeding that were left, so a spawn that survived the reset
    // would show.
    RunGameSeconds(3, 0.01);
    EXPECT_EQ(EffectProbe::made.size(), made) << "no spawn after the reset";
}

TEST_F(BleedingTest, EndsWhenThePartIsDestroyedAndFallsBackToThePartWithoutABleedingPoint) {
    GameObject* bare = GameObject::Create("Hand");
    bare->transform().SetPosition({7, 7, 0});
    manager->showTearParticle(blood, &bare->transform());
    ExpectNear(EffectProbe::made.back()->transform().position(), {7, 7, 0}, "no third child");

    manager->showTearParticle(blood, &part->transform());
    RunGameSeconds(0.5, 0.01);
    // Both bleedings are half a second into their 3 seconds here, so each would go on spawning if
    // its part were not destroyed.
    const size_t before = EffectProbe::made.size();
    Destroy(part);
    Destroy(bare);
    RunGameSeconds(1, 0.01);
    EXPECT_EQ(EffectProbe::made.size(), before);
}

TEST_F(ParticlesTest, TheFirstManagerOfASceneIsTheOneRegistered) {
    // Held by a Ref because the manager added next destroys its own object at once; no frame is
    // run before the check.
    Ref<GameObject> second = GameObject::Create("Another");
    second->AddComponent<GameParticlesManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameParticlesManager::instance(), manager);
    EXPECT_EQ(ParticleService::instance(), manager);
    Destroy(manager->gameObject());
    // The refused manager does not step in once the registered one is gone.
    EXPECT_EQ(GameParticlesManager::instance(), nullptr);
}

}  // namespace
}  // namespace crashlab::testing
