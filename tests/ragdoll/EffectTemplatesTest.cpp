// The effect templates that ship in content/templates/effects: every one loads, the manager's
// template names them all, each preset shows particles that end within its lifetime, and the
// blood effect leaves splats on the floor it hits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderContent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Files.h"
#include "ragdoll/BloodSplat.h"
#include "ragdoll/GameParticlesManager.h"
#include "ragdoll/RagdollComponents.h"

namespace crashlab::testing {
namespace {

// Checks the effect templates of the real content folder against the code that plays them. SetUp
// fills the registry with render and ragdoll components before a test asks the library for a
// template. The tests then load the files by name, or instantiate the manager's own template, call
// its show methods and step frames while watching the list of effects the manager keeps. Lifetimes
// are waited out by counting 60 frames to a second.
class EffectTemplatesTest : public EngineTest {
  protected:
    ComponentRegistry registry;
    // Stays below the registry: members are built in the order of their declaration, and this
    // constructor takes the registry.
    TemplateLibrary library{Files::ContentFolder(), registry};

    void SetUp() override {
        RegisterRenderComponents(registry);
        RegisterRagdollComponents(registry);
    }

    // Reports a failed load with EXPECT and returns null, because ASSERT cannot be used in a
    // function that returns a value; callers assert on the result before using it.
    GameParticlesManager* Manager() {
        const Template* t = library.Get("effects/particles_manager");
        EXPECT_TRUE(t) << library.ErrorOf("effects/particles_manager");
        return t ? Instantiate(*t)->GetComponent<GameParticlesManager>() : nullptr;
    }
    static int ParticlesUnder(GameObject* root) {
        int n = 0;
        for (ParticleSystem* p : root->GetComponentsInChildren<ParticleSystem>())
            n += p->particleCount();
        return n;
    }
};

TEST_F(EffectTemplatesTest, EveryEffectTemplateLoads) {
    const auto folder = Files::ContentFolder() / "templates" / "effects";
    int count = 0;
    // Not recursive, so subfolders are not searched. A file blood.json is asked for as
    // effects/blood.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = "effects/" + entry.path().stem().string();
        EXPECT_TRUE(library.Get(name)) << library.ErrorOf(name);
        ++count;
    }
    // Without a lower bound the loop would pass on an empty folder.
    EXPECT_GE(count, 12);
}

TEST_F(EffectTemplatesTest, EachPresetShowsParticlesThatEndWithinItsLifetime) {
    GameParticlesManager* manager = Manager();
    ASSERT_TRUE(manager);
    using Show = void (GameParticlesManager::*)(Vector3);
    struct Preset {
        const char* name;
        TemplateRef GameParticlesManager::*field;
        Show show;
        float lifetime;
    };
    const Preset presets[] = {
        {"blood", &GameParticlesManager::bloodParticlePrefab,
         &GameParticlesManager::showBloodParticle, 3},
        {"dust", &GameParticlesManager::dustParticlePrefab, &GameParticlesManager::showDustParticle,
         2},
        {"gear", &GameParticlesManager::gearParticlePrefab, &GameParticlesManager::showGearParticle,
         1},
        {"meteor", &GameParticlesManager::meteorParticle, &GameParticlesManager::showMeteorParticle,
         1.5f},
        {"explode", &GameParticlesManager::explodeParticle,
         &GameParticlesManager::showExplodeParticle, 5},
        {"pumpkin", &GameParticlesManager::explodePumpkinParticle,
         &GameParticlesManager::showExplodePumpkinParticle, 5},
        {"small", &GameParticlesManager::exploSmallParticle,
         &GameParticlesManager::showExplodeSmallParticle, 1},
        {"star", &GameParticlesManager::exploStarParticle,
         &GameParticlesManager::showExplodeStarParticle, 1},
        {"lightning", &GameParticlesManager::lightingParticle,
         &GameParticlesManager::showLightningParticle, 1},
    };
    for (const Preset& p : presets) {
        const Template* t = (manager->*p.field).Get();
        ASSERT_TRUE(t) << p.name;
        (manager->*p.show)({0, 50, 0});  // high up: nothing to hit
        // Exactly one entry also relies on the previous preset having left the list, which is why
        // the loop ends by waiting out the lifetime.
        ASSERT_EQ(manager->instantiatedPaticles.size(), 1u) << p.name;
        // A Ref rather than a raw pointer, so that it can still be tested once the object is
        // destroyed.
        Ref<GameObject> effect = manager->instantiatedPaticles[0];
        Frames(3);
        EXPECT_GT(ParticlesUnder(effect.get()), 0) << p.name << " shows particles";
        // Every system of the effect is done before the effect is removed: no cut-off puffs.
        for (ParticleSystem* system : effect->GetComponentsInChildren<ParticleSystem>()) {
            EXPECT_FALSE(system->looping) << p.name;
            // The last particle can be born at the end of delay plus duration and then live the
            // longest lifetime: 0.2 + 0.5 + 0.3 would just fit a preset of 1 second.
            EXPECT_LE(system->startDelay + system->duration + system->startLifetime.max, p.lifetime)
                << p.name << "/" << system->name();
        }
        // For 1.5 seconds this is 90 + 2 frames, on top of the three already run.
        Frames(static_cast<int>(p.lifetime * 60) + 2);
        EXPECT_FALSE(effect) << p.name << " removed after its lifetime";
    }
}

TEST_F(EffectTemplatesTest, BloodLeavesTintedTriggerSplatsOnTheFloorItHits) {
    GameParticlesManager* manager = Manager();
    ASSERT_TRUE(manager);
    GameObject* floor = GameObject::Create("Floor");
    // One unit high and centred at -0.5, so its top lies at y = 0, where the splats are expected.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({60, 1, 1});
    manager->showBloodParticle({0, 1, 0});
    Frames(90);
    const auto splats = FindObjectsOfType<BloodSplat>();
    ASSERT_FALSE(splats.empty());
    for (BloodSplat* splat : splats) {
        GameObject* go = splat->gameObject();
        EXPECT_EQ(go->layer, 12);
        // A splat parented to the effect would vanish with it.
        EXPECT_EQ(go->transform().parent(), nullptr);
        EXPECT_NEAR(go->transform().position().y, 0, 0.05f);
        EXPECT_EQ(go->GetComponent<SpriteRenderer>()->color, Color::FromRGBA8(0xAB, 0x22, 0x27));
        auto* circle = go->GetComponent<SphereCollider>();
        ASSERT_TRUE(circle);
        EXPECT_TRUE(circle->isTrigger());
    }
}

}  // namespace
}  // namespace crashlab::testing
