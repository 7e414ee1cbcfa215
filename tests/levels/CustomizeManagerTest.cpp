// The scene customisation: the samples file as the catalogue reads it, the choices stored by id
// and read back after a restart, and the sky and ground bands that follow a choice or keep the
// level's own look.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "levels/CustomizeManager.h"
#include "levels/GroundTint.h"
#include "levels/LevelLook.h"
#include "levels/RandomHexagon.h"
#include "levels/SkyBackground.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"

namespace crashlab::testing {
namespace {

// Feeds a small samples text through the parser, hands the result to CustomizeManager and checks
// what is stored, announced and painted. Sample 0 of the backgrounds and grounds stands for the
// level's own look, and the others carry colours of their own. A choice made through the manager
// is saved as an id and announced, and the sky and ground components repaint from it, while the
// scattered elements take up a new picture when they are repositioned. The manager's samples and
// the settings store are shared state, so the fixture sets both before each test and clears them
// afterwards.
constexpr const char* kSamples = R"({
  "backgrounds": [
    {"id": 0, "name": "Level", "gradientTop": "#8FD3FF", "gradientBot": "#E8F6FF", "levelOwn": true},
    {"id": 1, "name": "Dawn", "gradientTop": "#FFD9A0", "gradientBot": "#FF8E6E"},
    {"id": 2, "gradientTop": "#0E1A33", "gradientBot": "#2B4B7A80"}
  ],
  "grounds": [
    {"id": 0, "color": "#6B8F4E", "levelOwn": true},
    {"id": 1, "color": "#806040"},
    {"id": 2, "color": "#9AA3AD"}
  ],
  "elements": [{"id": 0, "sprite": "levels/elements/hexagon.svg"},
               {"id": 1, "sprite": "levels/elements/bubble.svg", "isRotate": false}],
  "music": [{"id": 0, "clip": "MusicCalm"}, {"id": 1, "clip": "MusicDrive"},
            {"id": 2, "clip": "MusicNight"}]
})";

class CustomizeManagerTest : public EngineTest {
  protected:
    ScratchDir dir;
    CustomizeSamples samples;

    void SetUp() override {
        // The store writes to a file of this test's own folder, so each test starts with nothing
        // chosen and can reopen the file to act out a restart.
        SettingsStore::UseSharedFile(dir / "settings.db");
        std::string error;
        auto parsed = CustomizeSamples::Parse(kSamples, "customize.json", &error);
        ASSERT_TRUE(parsed) << error;
        // The fixture keeps its own copy, from which tests pick the sample to choose.
        samples = *parsed;
        CustomizeManager::SetSamples(samples);
    }
    // Both are shared beyond the fixture. This runs before the members are destroyed, so the store
    // lets go of its file while the folder object still exists.
    void TearDown() override {
        CustomizeManager::SetSamples(std::nullopt);
        SettingsStore::UseSharedFile(std::nullopt);
    }
};

TEST_F(CustomizeManagerTest, TheSamplesFileIsReadWithItsIdsInOrder) {
    ASSERT_EQ(samples.backgrounds.size(), 3u);
    EXPECT_TRUE(samples.backgrounds[0].levelOwn);
    EXPECT_EQ(samples.backgrounds[1].name, "Dawn");
    // Eight hex digits carry alpha in the last two, here 0x80. The six-digit colours elsewhere are
    // expected to match values built without an alpha.
    EXPECT_EQ(samples.backgrounds[2].gradientBot, Color::FromRGBA8(0x2B, 0x4B, 0x7A, 0x80));
    EXPECT_EQ(samples.grounds[1].color, Color::FromRGBA8(0x80, 0x60, 0x40));
    EXPECT_TRUE(samples.elements[0].isRotate) << "elements turn unless told not to";
    EXPECT_FALSE(samples.elements[1].isRotate);
    EXPECT_EQ(samples.music[2].clip, "MusicNight");

    struct Bad {
        const char* text;
        const char* where;
    };
    // Each row has a single fault: an id that differs from its position, a missing colour, an
    // unreadable colour, an empty name, an unknown list and a root that is not an object.
    const Bad bad[] = {
        {R"({"grounds": [{"id": 1, "color": "#6B8F4E"}]})", "grounds[0]: \"id\" must be 0"},
        {R"({"backgrounds": [{"id": 0, "gradientTop": "#8FD3FF"}]})",
         "backgrounds[0]: \"gradientBot\""},
        {R"({"grounds": [{"id": 0, "color": "green"}]})", "grounds[0]: \"color\""},
        {R"({"music": [{"id": 0, "clip": ""}]})", "music[0]: \"clip\" must be a name"},
        {R"({"skies": []})", "unknown list \"skies\""},
        {R"([1, 2])", "expected a JSON object"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(CustomizeSamples::Parse(b.text, "c.json", &error)) << b.text;
        // Only a fragment is looked for, so the message must name the faulty list and entry while
        // its other wording stays free.
        EXPECT_NE(error.find(b.where), std::string::npos) << error;
    }
}

TEST_F(CustomizeManagerTest, ChoicesAreStoredByIdAndSurviveARestart) {
    int skies = 0, grounds = 0;
    std::vector<int32_t> tracks;
    // The events are static and outlive this test, while the handlers refer to its local
    // variables. That is why the tokens are kept and unsubscribed below.
    const auto skyToken = CustomizeManager::onChangeBackgroundColor.Subscribe([&] { ++skies; });
    const auto groundToken = CustomizeManager::onChangeGroundColor.Subscribe([&] { ++grounds; });
    const auto musicToken =
        CustomizeManager::onBgMusicChange.Subscribe([&](int32_t id) { tracks.push_back(id); });

    // Without an argument the accessor reads the current sample; with one it stores a choice.
    EXPECT_EQ(CustomizeManager::BackgroundColor()->id, 0) << "nothing stored: the first sample";
    CustomizeManager::BackgroundColor(samples.backgrounds[2]);
    CustomizeManager::GroundColor(samples.grounds[1]);
    CustomizeManager::Element(samples.elements[1]);
    CustomizeManager::BackgroundMusic(samples.music[2]);
    EXPECT_EQ(skies, 1);
    EXPECT_EQ(grounds, 1);
    // The music event passes the id of the track, whereas the two colour events carry nothing and
    // listeners must ask the manager.
    EXPECT_EQ(tracks, std::vector<int32_t>{2});
    CustomizeManager::onChangeBackgroundColor.Unsubscribe(skyToken);
    CustomizeManager::onChangeGroundColor.Unsubscribe(groundToken);
    CustomizeManager::onBgMusicChange.Unsubscribe(musicToken);

    // A restart: the store is read afresh from its file.
    SettingsStore::UseSharedFile(std::nullopt);
    SettingsStore::UseSharedFile(dir / "settings.db");
    // The key names are spelled out because they are the saved format: renaming one would lose the
    // choices already stored under it.
    EXPECT_EQ(SettingsStore::Shared().GetInt("BackgroundID"), 2);
    EXPECT_EQ(SettingsStore::Shared().GetInt("GroundColor"), 1);
    EXPECT_EQ(SettingsStore::Shared().GetInt("Element"), 1);
    EXPECT_EQ(SettingsStore::Shared().GetInt("BackgroundMusic"), 2);
    // Only the id was saved, so the colour comes from looking that id up in the samples again.
    EXPECT_EQ(CustomizeManager::BackgroundColor()->gradientTop, Color::FromRGBA8(0x0E, 0x1A, 0x33));
    EXPECT_EQ(CustomizeManager::GroundColor()->color, Color::FromRGBA8(0x80, 0x60, 0x40));
    EXPECT_EQ(CustomizeManager::Element()->sprite, "levels/elements/bubble.svg");
    EXPECT_EQ(CustomizeManager::BackgroundMusic()->clip, "MusicNight");

    // An id the catalogue no longer has reads as no sample.
    SettingsStore::Shared().SetInt("GroundColor", 9);
    // Callers must therefore expect null even though a value is stored.
    EXPECT_EQ(CustomizeManager::GroundColor(), nullptr);
}

TEST_F(CustomizeManagerTest, TheSkyAndGroundFollowTheChoiceOrKeepTheLevelsOwnLook) {
    GameObject* skyObject = GameObject::Create("Sky");
    auto* gradient = skyObject->AddComponent<BackgroundGradient>();
    skyObject->AddComponent<SkyBackground>();
    auto* band = GameObject::Create("Grass")->AddComponent<SpriteRenderer>();
    // An alpha of 0xF0, short of opaque, lets the later check tell the band's own alpha from that
    // of the chosen colour.
    const Color own = Color::FromRGBA8(0x4E, 0x6B, 0x45, 0xF0);
    band->color = own;
    // The band has its own colour before the tint is added, since the tint must be able to return
    // to that colour later.
    band->gameObject()->AddComponent<GroundTint>()->shade = 0.5f;
    Frame();
    auto* look = GameObject::Create("Level")->AddComponent<LevelLook>();
    look->skyTop = Color::FromRGBA8(0x11, 0x22, 0x33);
    look->skyBot = Color::FromRGBA8(0x44, 0x55, 0x66);
    Frame();  // a level made after the sky repaints it
    EXPECT_EQ(gradient->gradientTop, look->skyTop);
    EXPECT_EQ(gradient->gradientBot, look->skyBot);
    // Nothing is stored, so ground sample 0 applies. Its levelOwn flag makes the tint leave the
    // band alone and not use the sample's #6B8F4E.
    EXPECT_EQ(band->color, own);

    CustomizeManager::BackgroundColor(samples.backgrounds[1]);
    CustomizeManager::GroundColor(samples.grounds[1]);
    // No frame runs after the choice, so the repaint has to come from the change event itself.
    EXPECT_EQ(gradient->gradientTop, Color::FromRGBA8(0xFF, 0xD9, 0xA0));
    EXPECT_EQ(gradient->gradientBot, Color::FromRGBA8(0xFF, 0x8E, 0x6E));
    // 0x80 is 128, so the red becomes 128 / 255 * 0.5, about 0.25.
    EXPECT_FLOAT_EQ(band->color.r, 0x80 / 255.0f * 0.5f)
        << "the chosen colour times the band's shade";
    EXPECT_FLOAT_EQ(band->color.g, 0x60 / 255.0f * 0.5f);
    EXPECT_FLOAT_EQ(band->color.a, own.a) << "the band keeps its own alpha";

    CustomizeManager::BackgroundColor(samples.backgrounds[0]);
    CustomizeManager::GroundColor(samples.grounds[0]);
    EXPECT_EQ(gradient->gradientTop, look->skyTop) << "back to the level's own";
    // The band returns to its exact first colour, without the shade of 0.5 being applied to it.
    EXPECT_EQ(band->color, own);

    // Without a level the "level's own" sample shows its own colours.
    Destroy(look->gameObject());
    Frame();
    // The choice did not change, so no event asks for a repaint and the test calls it directly.
    skyObject->GetComponent<SkyBackground>()->Apply();
    EXPECT_EQ(gradient->gradientTop, Color::FromRGBA8(0x8F, 0xD3, 0xFF));
}

TEST_F(CustomizeManagerTest, ScatteredElementsShowTheChosenPictureAndTurnOnlyWhenItSays) {
    // The pictures are read from the content folder of the source tree. The setting is global and
    // is cleared again at the end.
    Files::SetContentFolder(CRASHLAB_SOURCE_CONTENT);
    auto* group = GameObject::Create("Elements")->AddComponent<RandomHexagon>();
    for (int i = 0; i < 4; ++i)
        GameObject::Create("Element", &group->transform())->AddComponent<SpriteRenderer>();
    struct Case {
        int element;
        const char* picture;
        bool turns;
    };
    // The picture that does not turn goes first, while the children still have their initial
    // angles, so no turn left by the other case can disturb it.
    for (const Case c : {Case{1, "bubble", false}, Case{0, "hexagon", true}}) {
        SCOPED_TRACE(c.picture);
        CustomizeManager::Element(samples.elements[static_cast<size_t>(c.element)]);
        // The area is 200 by 160, or 32,000 square units.
        group->Reposition({-100, 100}, {0, 160});  // 8 by area: all four show
        bool turned = false;
        for (int i = 0; i < 4; ++i) {
            const Transform* child = group->transform().GetChild(i);
            EXPECT_TRUE(child->gameObject()->activeSelf());
            // The picture's name is its file name without folder or ending:
            // "levels/elements/bubble.svg" gives "bubble".
            EXPECT_EQ(child->gameObject()->GetComponent<SpriteRenderer>()->sprite.name(),
                      c.picture);
            // One turned child is enough, since a random angle may happen to fall near zero. For
            // the picture that must not turn, all four have to stay at zero.
            turned = turned || std::abs(child->localEulerAngles().z) > 1e-3f;
        }
        EXPECT_EQ(turned, c.turns);
    }
    Files::SetContentFolder({});
}

}  // namespace
}  // namespace crashlab::testing
