// Sprite renderers and particle systems in object templates: every field kind, pictures from the
// content folder, shapes, checked errors, writing back and cloning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Template.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/content/TemplateWriter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderContent.h"
#include "platform/render/SpriteRenderer.h"

namespace crashlab::testing {
namespace {

// Feeds small JSON templates through the component registry and template library and checks the
// sprite renderers and particle systems that come out. SetUp registers the components and writes
// this 50x20 picture into a scratch sprites folder; Make then wraps one component in an object,
// parses it with Parse and instantiates it. The tests for bad values stop at Parse and look at its
// error text. The last test goes the other way, from a live object to JSON and back, and also
// clones the object directly.
constexpr const char* kDot =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="20" viewBox="0 0 50 20">)"
    R"(<circle cx="10" cy="10" r="8" fill="#AB2227"/></svg>)";

class RenderContentTest : public EngineTest {
  protected:
    ScratchDir dir;
    ComponentRegistry registry;
    // Declared after the folder and the registry because its initialiser uses both, and members
    // are built in order of declaration. The registry is still empty at that point; SetUp fills it
    // before a test body parses anything.
    TemplateLibrary library{dir.path(), registry};

    // Each temporary stream closes at the end of its statement, so both files are complete before
    // a test reads them. The text file really exists, so refusing it tests the kind of file and
    // not a missing one.
    void SetUp() override {
        RegisterRenderComponents(registry);
        std::filesystem::create_directories(dir / "sprites" / "fx");
        std::ofstream(dir / "sprites" / "fx" / "dot.svg") << kDot;
        std::ofstream(dir / "sprites" / "fx" / "notes.txt") << "not a picture";
    }
    std::optional<Template> Parse(const std::string& json, std::string* error = nullptr) {
        // The name "fx.json" is what error messages start with, and the test for bad values
        // searches for it.
        return Template::Parse(json, "fx.json", error, {&registry, &library});
    }
    // One object with `component` (a JSON object).
    GameObject* Make(const std::string& component) {
        std::string error;
        // The component is the only item of the list, so paths in error messages begin with
        // $.components[0].
        auto t = Parse(R"({"name": "Fx", "components": [)" + component + "]}", &error);
        EXPECT_TRUE(t) << error;
        // A failed parse is recorded above but does not stop the test, so callers must check for
        // null before using the object.
        return t ? Instantiate(*t) : nullptr;
    }
};

TEST_F(RenderContentTest, ParticleSystemFieldsOfEveryKind) {
    GameObject* go = Make(R"({"type": "ParticleSystem", "duration": 0.5, "looping": false,
        "playOnAwake": false, "startLifetime": [0.4, 0.9], "startSpeed": 3,
        "startColor": "#9AA3AD", "startColorMax": "#C4CBD2", "gravity": [0, -9, 0],
        "simulationSpace": "Local", "maxParticles": 40, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 8}, {"time": 0.25, "count": 3}], "shape": "Circle",
        "shapeRadius": 0.3, "sizeOverLifetimeEnd": 2, "sortingOrder": 12,
        "colorOverLifetime": [{"time": 0, "color": "#FFFFFF"}, {"time": 1, "color": "#FFFFFF00"}],
        "particleSprite": {"shape": "Circle", "size": [0.5, 0.5], "plain": true},
        "collision": true, "collidesWith": 5, "lifetimeLoss": 1})");
    ASSERT_TRUE(go);
    const ParticleSystem& p = *go->GetComponent<ParticleSystem>();
    EXPECT_EQ(p.duration, 0.5f);
    EXPECT_FALSE(p.looping);
    EXPECT_FALSE(p.playOnAwake);
    EXPECT_EQ(p.startLifetime.min, 0.4f);
    EXPECT_EQ(p.startLifetime.max, 0.9f);
    // A single number fills both ends of the range, so 3 gives 3 to 3, whereas the pair for
    // startLifetime above gives its two ends separately.
    EXPECT_EQ(p.startSpeed.min, 3.0f);
    EXPECT_EQ(p.startSpeed.max, 3.0f);
    EXPECT_EQ(p.startColor, Color::FromRGBA8(0x9A, 0xA3, 0xAD));
    ASSERT_TRUE(p.startColorMax);
    EXPECT_EQ(*p.startColorMax, Color::FromRGBA8(0xC4, 0xCB, 0xD2));
    EXPECT_EQ(p.gravity.y, -9.0f);
    EXPECT_EQ(p.simulationSpace, ParticleSimulationSpace::Local);
    EXPECT_EQ(p.maxParticles, 40);
    ASSERT_EQ(p.bursts.size(), 2u);
    EXPECT_EQ(p.bursts[1].time, 0.25f);
    EXPECT_EQ(p.bursts[1].count, 3);
    EXPECT_EQ(p.shape, ParticleEmitShape::Circle);
    EXPECT_EQ(p.sortingOrder, 12);
    ASSERT_EQ(p.colorOverLifetime.keys.size(), 2u);
    // The last key's colour ends in 00, its alpha, so the gradient has faded out fully at time 1.
    EXPECT_EQ(p.colorOverLifetime.Evaluate(1).a, 0.0f);
    EXPECT_EQ(p.particleSprite.shape(), SpriteShape::Circle);
    EXPECT_EQ(p.particleSprite.size().x, 0.5f);
    // The sprite was described with "plain": true, which leaves it without an outline.
    EXPECT_FALSE(p.particleSprite.style().outline);
    EXPECT_TRUE(p.collision);
    EXPECT_EQ(p.collidesWith, 5);
    EXPECT_EQ(p.lifetimeLoss, 1.0f);
}

TEST_F(RenderContentTest, SpritesComeFromTheSpritesFolderOnceOrFromAShape) {
    // The same picture is asked for by name, with settings of its own, and by name again; the
    // fourth sprite is a shape and needs no file.
    GameObject* a = Make(R"({"type": "SpriteRenderer", "sprite": "fx/dot.svg", "color": "#AB2227",
                             "size": [2, 1], "flipX": true})");
    GameObject* b = Make(R"({"type": "SpriteRenderer",
        "sprite": {"file": "fx/dot.svg", "pixelsPerUnit": 50, "pivot": [0.5, 0]}})");
    GameObject* c = Make(R"({"type": "SpriteRenderer", "sprite": "fx/dot.svg"})");
    GameObject* d = Make(R"({"type": "SpriteRenderer",
        "sprite": {"shape": "Polygon", "points": [[0, 0], [1, 0], [0, 1]]}})");
    ASSERT_TRUE(a && b && c && d);
    const auto* ra = a->GetComponent<SpriteRenderer>();
    // The sprite's name is the file name without folder and extension.
    EXPECT_EQ(ra->sprite.name(), "dot");
    EXPECT_EQ(ra->sprite.size().x, 0.5f) << "50 px at 100 px per unit";
    EXPECT_EQ(ra->color, Color::FromRGBA8(0xAB, 0x22, 0x27));
    ASSERT_TRUE(ra->size);
    // The renderer's size is kept apart from the sprite's own: the sprite stays 0.5 wide while the
    // renderer asks for 2.
    EXPECT_EQ(ra->size->x, 2.0f);
    EXPECT_TRUE(ra->flipX);
    const Sprite& sb = b->GetComponent<SpriteRenderer>()->sprite;
    EXPECT_EQ(sb.size().x, 1.0f) << "50 px at 50 px per unit";
    EXPECT_EQ(sb.pivot().y, 0.0f);
    // The second object uses the same file yet has a width of 1 where this one has 0.5, so sharing
    // has to respect the settings as well as the file name.
    EXPECT_EQ(c->GetComponent<SpriteRenderer>()->sprite, ra->sprite) << "loaded once, shared";
    EXPECT_EQ(d->GetComponent<SpriteRenderer>()->sprite.shape(), SpriteShape::Polygon);
}

TEST_F(RenderContentTest, BadValuesAreTemplateErrorsWithTheirPath) {
    // The error text is searched for inside the message and need not be all of it: the missing
    // file and the unknown particle shape give only the path and the start, leaving the detail
    // open.
    struct Case {
        const char* component;
        const char* error;
    };
    // Paths lead to the innermost value at fault. With gradient times 0.5 and then 0.2, both lie
    // within 0 to 1, but the second comes before the first, so the message names item [1].
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "sprite": "fx/missing.svg"})",
         R"($.components[0].sprite: cannot load the picture "fx/missing.svg": )"},
        {R"({"type": "SpriteRenderer", "sprite": "fx/notes.txt"})",
         R"($.components[0].sprite: cannot load the picture "fx/notes.txt": pictures are .svg or .png files)"},
        {R"({"type": "SpriteRenderer", "sprite": "../settings.db"})",
         R"($.components[0].sprite: "../settings.db" is not a picture name inside the sprites folder)"},
        {R"({"type": "SpriteRenderer", "sprite": {"shape": "Star"}})",
         R"($.components[0].sprite.shape: unknown shape "Star")"},
        {R"({"type": "SpriteRenderer", "sprite": {"shape": "Box", "file": "fx/dot.svg"}})",
         R"($.components[0].sprite: a sprite has either "file" or "shape")"},
        {R"({"type": "SpriteRenderer", "sprite": {"shape": "Box", "colour": 1}})",
         R"($.components[0].sprite.colour: unknown key)"},
        {R"({"type": "SpriteRenderer", "sprite": {"shape": "Polygon", "points": [[0, 0]]}})",
         R"($.components[0].sprite.points: a polygon needs three points or more)"},
        {R"({"type": "ParticleSystem", "startSpeed": [1, 2, 3]})",
         R"($.components[0].startSpeed: expected a number or [min, max], got an array of 3 items)"},
        {R"({"type": "ParticleSystem", "colorOverLifetime": [{"time": 0.5, "color": "#FFFFFF"},
            {"time": 0.2, "color": "#FFFFFF"}]})",
         R"($.components[0].colorOverLifetime[1].time: expected a time from 0 to 1, not before)"},
        {R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": -2}]})",
         R"($.components[0].bursts[0].count: expected a count of 0 or more, got -2)"},
        {R"({"type": "ParticleSystem", "shape": "Sphere"})", R"($.components[0].shape: )"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(
            Parse(R"({"name": "Fx", "components": [)" + std::string(c.component) + "]}", &error))
            << c.component;
        EXPECT_NE(error.find(std::string("fx.json: ") + c.error), std::string::npos)
            << error << "\n  wanted: " << c.error;
    }
}

TEST_F(RenderContentTest, WrittenTemplatesReadBackAndClonesCopy) {
    GameObject* go = Make(R"({"type": "SpriteRenderer", "sprite": "fx/dot.svg"})");
    ASSERT_TRUE(go);
    // This component is filled in through its fields, not from JSON, so the writer has to work
    // from live values alone.
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startSpeed = MinMax(2, 4);
    particles->bursts = {{0.1f, 6}};
    particles->colorOverLifetime = ColorGradient::Between(Color::white(), Color::clear());
    particles->particleSprite = Sprite::Ring(1, 0.2f).Plain();  // made in code

    const ContentJson written = ObjectToTemplateJson(*go, registry);
    // The sprite goes back as the short name, not as an object with its size and pivot spelled
    // out.
    EXPECT_EQ(written["components"][0]["sprite"], "fx/dot.svg") << "as content gave it";
    std::string error;
    // Reading back through the same library is what lets the copy's sprite compare equal to the
    // original's below.
    auto again = Template::FromJson(written, "written.json", &error, {&registry, &library});
    ASSERT_TRUE(again) << error;
    GameObject* copy = Instantiate(*again);
    const auto* p = copy->GetComponent<ParticleSystem>();
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite,
              go->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_EQ(p->startSpeed.max, 4.0f);
    ASSERT_EQ(p->bursts.size(), 1u);
    EXPECT_EQ(p->bursts[0].count, 6);
    EXPECT_EQ(p->colorOverLifetime.Evaluate(1), Color::clear());
    // This sprite has no file behind it, so its shape, its thickness of 0.2 and its plain style
    // must all have been written into the JSON.
    EXPECT_EQ(p->particleSprite.shape(), SpriteShape::Ring);
    EXPECT_EQ(p->particleSprite.data()->thickness, 0.2f);
    EXPECT_FALSE(p->particleSprite.style().bands);

    // The clone is made from the live object, not from the written JSON. Its sprite is compared as
    // a whole here, while the copy read back above is checked by shape, thickness and style.
    GameObject* clone = Instantiate(go, nullptr, registry);
    EXPECT_EQ(clone->GetComponent<ParticleSystem>()->particleSprite, particles->particleSprite);
    EXPECT_EQ(clone->GetComponent<ParticleSystem>()->bursts[0].time, 0.1f);
}

}  // namespace
}  // namespace crashlab::testing
