// Blood splats: a new splat where droplets land, turned, scaled and coloured; a nearby hit grows
// the splat it finds instead, up to twice the template's size; one splat per object and frame;
// and droplets of a real particle effect leaving splats on a floor.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ParticlesFixture.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "ragdoll/BloodSpatterSurface.h"

namespace crashlab::testing {
namespace {

constexpr int kBloodLayer = 9;

// What a splat template carries besides its picture: a trigger circle on its layer.
class SplatShape : public Behaviour {
  public:
    void Awake() override {
        gameObject()->AddComponent<SphereCollider>()->SetIsTrigger(true);
        gameObject()->AddComponent<SpriteRenderer>();
    }
};

class BloodSpatterTest : public ParticlesTest {
  protected:
    const Color blood = Color::FromRGBA8(0xAB, 0x22, 0x27);
    const Vector3 base{0.5f, 0.5f, 1};  // the first splat template's scale
    BloodSpatterSurface* surface = nullptr;
    ParticleSystem* effect = nullptr;
    GameObject* wall = nullptr;

    void SetUp() override {
        ParticlesTest::SetUp();
        registry.Register<SplatShape>("SplatShape");
        Random::InitState(7);
        GameObject* go = GameObject::Create("Blood");
        effect = go->AddComponent<ParticleSystem>();
        effect->playOnAwake = false;
        effect->startColor = blood;
        surface = go->AddComponent<BloodSpatterSurface>();
        surface->spatter = {Splat("splatA", "[0.5, 0.5, 1]"), Splat("splatB", "[0.8, 0.8, 1]")};
        surface->bloodLayer = 1 << kBloodLayer;
        wall = GameObject::Create("Wall");
        Frame();  // the surface's first frame
    }
    TemplateRef Splat(const std::string& name, const std::string& scale) {
        return Effect(name, R"("layer": 9, "scale": )" + scale,
                      R"([{"type": "EffectProbe"}, {"type": "SplatShape"}])");
    }
    // The splats made so far that are still alive.
    static std::vector<GameObject*> Splats() {
        std::vector<GameObject*> out;
        for (const auto& made : EffectProbe::made)
            if (made) out.push_back(made.get());
        return out;
    }
};

TEST_F(BloodSpatterTest, TakesTheFirstTemplatesScaleAtItsFirstFrame) {
    EXPECT_EQ(surface->_part.get(), effect);
    EXPECT_FLOAT_EQ(surface->_baseSize.x, 0.5f);
    EXPECT_FLOAT_EQ(surface->_baseSize.z, 1.0f);
}

TEST_F(BloodSpatterTest, EachLandingMakesATurnedScaledBloodColouredSplat) {
    std::set<std::string> used;
    for (int i = 0; i < 24; ++i) {
        const Vector3 p{i * 10.0f, 1, 0};  // clear of the splats made before
        surface->OnParticleCollision(*wall, p);
        ASSERT_EQ(Splats().size(), static_cast<size_t>(i + 1));
        GameObject* splat = Splats().back();
        used.insert(splat->name);
        const Transform& t = splat->transform();
        EXPECT_EQ(t.parent(), nullptr);
        EXPECT_NEAR((t.position() - p).magnitude(), 0, 1e-4f);
        const float degrees = t.eulerAngles().z;
        EXPECT_NEAR(degrees, std::round(degrees), 1e-2f) << "a whole number of degrees";
        EXPECT_GE(degrees, 0.99f);
        EXPECT_LE(degrees, 359.01f);
        const float templateScale = splat->name == "splatA" ? 0.5f : 0.8f;
        const float factor = t.localScale().x / templateScale;
        EXPECT_GE(factor, 7 * 0.8f - 1e-4f);
        EXPECT_LE(factor, 7 * 1.2f + 1e-4f);
        EXPECT_NEAR(t.localScale().y / templateScale, factor, 1e-4f) << "uniform";
        EXPECT_NEAR(t.localScale().z, factor, 1e-4f) << "uniform";
        EXPECT_EQ(splat->GetComponent<SpriteRenderer>()->color, blood);
        Frame();
    }
    EXPECT_EQ(used.size(), 2u) << "both templates are picked";
}

TEST_F(BloodSpatterTest, NearbyHitsGrowASplatTenTimesFromTheTemplateScaleThenLeaveIt) {
    // A splat at the template's own scale, tinted otherwise.
    GameObject* splat = Instantiate(surface->spatter[0], {0, 0, 0}, Quaternion::identity());
    splat->GetComponent<SpriteRenderer>()->color = Color::black();
    for (int hit = 1; hit <= 14; ++hit) {
        surface->OnParticleCollision(*wall, {0.3f, 0.2f, 0});  // within 0.5 of it
        Frame();
        const float expected = 0.5f + 0.05f * static_cast<float>(std::min(hit, 10));
        EXPECT_NEAR(splat->transform().localScale().x, expected, 1e-4f) << hit;
        EXPECT_NEAR(splat->transform().localScale().z, 1 + 0.1f * std::min(hit, 10), 1e-4f);
    }
    EXPECT_EQ(splat->GetComponent<SpriteRenderer>()->color, blood) << "recoloured as it grew";
    EXPECT_EQ(Splats().size(), 1u) << "no new splat on top of it";

    // A splat made by a landing starts larger than twice the template and never grows.
    surface->OnParticleCollision(*wall, {10, 0, 0});
    GameObject* made = Splats().back();
    const Vector3 scale = made->transform().localScale();
    made->GetComponent<SpriteRenderer>()->color = Color::black();
    Frame();
    surface->OnParticleCollision(*wall, {10.2f, 0, 0});
    EXPECT_EQ(made->transform().localScale(), scale);
    EXPECT_EQ(made->GetComponent<SpriteRenderer>()->color, Color::black()) << "left alone";
    EXPECT_EQ(Splats().size(), 2u);
}

TEST_F(BloodSpatterTest, BeyondTheCapEachNewSplatRemovesTheOldest) {
    const int extra = 7;
    for (int i = 0; i < BloodSpatterSurface::kMaxSplats + extra; ++i) {
        surface->OnParticleCollision(*wall, {i * 10.0f, 1, 0});  // each clear of the others
        Frame();
    }
    const std::vector<GameObject*> live = Splats();
    ASSERT_EQ(live.size(), static_cast<size_t>(BloodSpatterSurface::kMaxSplats));
    // The first `extra` splats went, the newest stayed.
    EXPECT_NEAR(live.front()->transform().position().x, extra * 10.0f, 1e-3f);
    EXPECT_NEAR(live.back()->transform().position().x,
                (BloodSpatterSurface::kMaxSplats + extra - 1) * 10.0f, 1e-3f);
}

TEST_F(BloodSpatterTest, OnlySplatsOnTheBloodLayerCountAndEachObjectIsHandledOncePerFrame) {
    GameObject* decoy = GameObject::Create("Decoy");
    decoy->AddComponent<SphereCollider>()->SetIsTrigger(true);
    surface->OnParticleCollision(*wall, {0, 0, 0});
    EXPECT_EQ(Splats().size(), 1u) << "the decoy is not a splat";

    // The same frame: a second hit on the wall is passed over, one on another object is not.
    GameObject* floor = GameObject::Create("Floor");
    surface->OnParticleCollision(*wall, {20, 0, 0});
    surface->OnParticleCollision(*floor, {40, 0, 0});
    ASSERT_EQ(Splats().size(), 2u);
    EXPECT_NEAR(Splats().back()->transform().position().x, 40, 1e-4f);
    Frame();
    surface->OnParticleCollision(*wall, {20, 0, 0});
    EXPECT_EQ(Splats().size(), 3u) << "a new frame";
}

TEST_F(BloodSpatterTest, DropletsOfTheEffectLeaveSplatsOnTheFloorTheyHit) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 1});
    // Through the default query: a ray through the physics scene.
    effect->transform().SetPosition({0, 3, 0});
    effect->collision = true;
    effect->collidesWith = 1 << 0;
    effect->lifetimeLoss = 1;
    effect->gravity = {0, -20, 0};
    effect->startSpeed = MinMax(2, 6);
    effect->startLifetime = MinMax(3);
    effect->shapeAngle = 80;
    effect->Emit(30);
    Frames(120);
    const auto splats = Splats();
    ASSERT_FALSE(splats.empty());
    EXPECT_LE(splats.size(), 30u);
    for (GameObject* splat : splats) {
        EXPECT_NEAR(splat->transform().position().y, 0, 0.05f) << "on the floor's top";
        EXPECT_EQ(splat->layer, kBloodLayer);
    }
}

}  // namespace
}  // namespace crashlab::testing
