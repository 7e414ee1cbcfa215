// Cost of object templates: reading one, making objects from it, and cloning a live object. A
// doll-sized tree (15 objects, each with a behaviour of a few fields and references) is what the
// game instantiates for every run and, for effects and arrows, many times a second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/core/Engine.h"

namespace crashlab {
namespace {

class Part : public Behaviour {
  public:
    float mass = 1;
    Vector3 anchor;
    Color tint;
    std::vector<float> limits;
    Ref<Part> connected;
    Ref<GameObject> bleedPoint;
};

ComponentRegistry& Registry() {
    static ComponentRegistry registry;
    static bool registered = [] {
        registry.Register<Part>("Part")
            .Field("mass", &Part::mass)
            .Field("anchor", &Part::anchor)
            .Field("tint", &Part::tint)
            .Field("limits", &Part::limits)
            .Field("connected", &Part::connected)
            .Field("bleedPoint", &Part::bleedPoint);
        return true;
    }();
    (void)registered;
    return registry;
}

// A root with 14 parts, each connected to the root's part and bleeding from its own child.
std::string DollJson() {
    std::string json = R"({"name": "Doll", "components": [{"type": "Part"}], "children": [)";
    for (int i = 0; i < 7; ++i) {
        if (i) json += ",";
        const std::string name = "Part" + std::to_string(i);
        json += R"({"name": ")" + name + R"(", "position": [1, 2, 0], "rotation": [0, 0, 15],
            "components": [{"type": "Part", "mass": 2.5, "anchor": [0, 1, 0], "tint": "#FF8000",
              "limits": [-30, 30], "connected": ".", "bleedPoint": ")" +
                name + R"(/Bleed"}],
            "children": [{"name": "Bleed"}]})";
    }
    return json + "]}";
}

void BM_TemplateParse(benchmark::State& state) {
    const std::string json = DollJson();
    for (auto _ : state) {
        auto parsed = Template::Parse(json, "doll.json", nullptr, {&Registry(), nullptr});
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_TemplateParse);

// Instantiate and destroy, with the frame that tears the copy down.
void BM_TemplateInstantiate(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    auto doll = Template::Parse(DollJson(), "doll.json", nullptr, {&Registry(), nullptr});
    if (!doll) return state.SkipWithError("template did not parse");
    for (auto _ : state) {
        GameObject* go = Instantiate(*doll, Vector3{}, Quaternion::identity());
        Destroy(go);
        clock.Advance(1.0 / 60.0);
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(doll->objects().size()));
}
BENCHMARK(BM_TemplateInstantiate);

void BM_CloneLiveObject(benchmark::State& state) {
    TestClock clock;
    Engine engine(&clock);
    auto doll = Template::Parse(DollJson(), "doll.json", nullptr, {&Registry(), nullptr});
    if (!doll) return state.SkipWithError("template did not parse");
    GameObject* original = Instantiate(*doll);
    for (auto _ : state) {
        GameObject* go =
            Instantiate(original, Vector3{}, Quaternion::identity(), nullptr, Registry());
        Destroy(go);
        clock.Advance(1.0 / 60.0);
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(doll->objects().size()));
}
BENCHMARK(BM_CloneLiveObject);

}  // namespace
}  // namespace crashlab
