#pragma once
// A headless engine with a scratch content folder for effect templates and a registry of small
// components that note when effects are made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/content/TemplateLibrary.h"
#include "ragdoll/GameParticlesManager.h"
#include "ragdoll/RagdollComponents.h"

namespace crashlab::testing {

// Notes every effect made from a template that carries it.
class EffectProbe : public Behaviour {
  public:
    static inline std::vector<Ref<GameObject>> made;
    void Awake() override { made.emplace_back(gameObject()); }
};

class ParticlesTest : public EngineTest {
  protected:
    ScratchDir dir;
    ComponentRegistry registry;
    TemplateLibrary library{dir.path(), registry};
    GameParticlesManager* manager = nullptr;

    void SetUp() override {
        EffectProbe::made.clear();
        RegisterRagdollComponents(registry);
        registry.Register<EffectProbe>("EffectProbe");
        manager = GameObject::Create("GameParticlesManager")->AddComponent<GameParticlesManager>();
    }
    void TearDown() override { EffectProbe::made.clear(); }

    // templates/effects/<name>.json: an object named `name` with `components` (an EffectProbe
    // unless given) and `extra` (more JSON members of the root).
    TemplateRef Effect(const std::string& name, const std::string& extra = "",
                       const std::string& components = R"([{"type": "EffectProbe"}])") {
        const auto file = dir.path() / "templates" / "effects" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"name": ")" << name << R"(", "components": )" << components
                            << (extra.empty() ? "" : ", " + extra) << "}";
        return TemplateRef("effects/" + name, &library);
    }

    // Alive effects in the manager's list.
    size_t Alive() const {
        size_t n = 0;
        for (const Ref<GameObject>& e : manager->instantiatedPaticles) n += e ? 1 : 0;
        return n;
    }
    void RunGameSeconds(double seconds, double dt = 1.0 / 60) {
        const double end = engine.time().frameTime + seconds;
        while (engine.time().frameTime < end) Frame(dt);
    }
};

}  // namespace crashlab::testing
