// The customisation screen: it replaces the menu page, steps through each kind of sample without
// wrapping at either end, shows the music track's number from 1, and brings the menu back.
#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "common/ScratchDir.h"
#include "levels/CustomizeManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "ui/CustomizeScreenBuilder.h"
#include "ui/UICustomColor.h"

namespace crashlab::testing {
namespace {

// Drives the customisation screen through its own click handlers and reads the results back from
// the settings store, the track label and the preview widgets. SetUp points the settings, the
// content folder and the samples at test data, then opens the screen beside a menu panel under one
// UI root. The content folder has to be set before the samples load, because their path is built
// from it. All three are global state, so TearDown resets them for the next test.
class CustomizeScreenTest : public EngineTest {
  protected:
    ScratchDir dir;
    UISprite* menuPanel = nullptr;
    UICustomColor* screen = nullptr;

    void SetUp() override {
        SettingsStore::UseSharedFile(dir / "settings.db");
        Files::SetContentFolder(CRASHLAB_CONTENT);
        std::string error;
        auto samples =
            CustomizeSamples::Load(Files::ContentFolder() / "catalogue" / "customize.json", &error);
        ASSERT_TRUE(samples) << error;
        CustomizeManager::SetSamples(*samples);
        GameObject* root = GameObject::Create("UI");
        root->AddComponent<UIRoot>();
        menuPanel = GameObject::Create("MenuPanel", &root->transform())->AddComponent<UISprite>();
        OpenCustomizeScreen(&root->transform(), menuPanel->gameObject());
        // The screen is looked up in the scene after it opens; a null result is left for the
        // test's first assertion to report.
        screen = FindObjectOfType<UICustomColor>();
        Frame();
    }
    void TearDown() override {
        CustomizeManager::SetSamples(std::nullopt);
        SettingsStore::UseSharedFile(std::nullopt);
        Files::SetContentFolder({});
    }
    // Sample indices start at 0, so -1 can only mean that the key has not been written yet.
    static int32_t Stored(const char* key) { return SettingsStore::Shared().GetInt(key, -1); }
};

TEST_F(CustomizeScreenTest, EachChoiceStepsWithinItsSamplesAndNeverWraps) {
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->shown());
    EXPECT_FALSE(menuPanel->gameObject()->activeSelf());
    EXPECT_EQ(screen->lbMusic->text(), "1") << "the first track reads 1";

    const CustomizeSamples& samples = CustomizeManager::Samples();
    struct Kind {
        const char* key;
        void (UICustomColor::*next)();
        void (UICustomColor::*prev)();
        size_t count;
    };
    // Each row pairs a settings key with the two handlers that should change it, so one loop
    // covers the four kinds.
    const Kind kinds[] = {
        {"BackgroundID", &UICustomColor::ClickNextBackground, &UICustomColor::ClickPrevBackground,
         samples.backgrounds.size()},
        {"GroundColor", &UICustomColor::ClickNextGround, &UICustomColor::ClickPrevGround,
         samples.grounds.size()},
        {"Element", &UICustomColor::ClickNextElement, &UICustomColor::ClickPrevElement,
         samples.elements.size()},
        {"BackgroundMusic", &UICustomColor::ClickNextMusic, &UICustomColor::ClickPrevMusic,
         samples.music.size()},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.key);
        // With three or more samples the loop ends on index count - 2, which is neither the first
        // nor the last sample.
        ASSERT_GE(k.count, 3u);
        (screen->*k.prev)();
        EXPECT_EQ(Stored(k.key), -1) << "at the first sample, previous does nothing";
        // Starting from index 0, count - 1 clicks reach the last sample: five samples take four
        // clicks and store 4.
        for (size_t i = 1; i < k.count; ++i) (screen->*k.next)();
        EXPECT_EQ(Stored(k.key), static_cast<int32_t>(k.count - 1));
        (screen->*k.next)();
        EXPECT_EQ(Stored(k.key), static_cast<int32_t>(k.count - 1)) << "no wrap at the end";
        (screen->*k.prev)();
        EXPECT_EQ(Stored(k.key), static_cast<int32_t>(k.count - 2));
    }
    // The loop left music on index count - 2, and the label counts from 1: with five tracks, index
    // 3 reads "4".
    EXPECT_EQ(screen->lbMusic->text(), std::to_string(samples.music.size() - 1));
    const BackgroundColor& sky = samples.backgrounds[samples.backgrounds.size() - 2];
    EXPECT_EQ(screen->previewBackground.bands.front()->color, sky.gradientTop);
    EXPECT_EQ(screen->previewBackground.bands.back()->color, sky.gradientBot);
    EXPECT_EQ(screen->chooseGround->color, samples.grounds[samples.grounds.size() - 2].color);

    screen->ClickBack();
    EXPECT_FALSE(screen->shown());
    EXPECT_TRUE(menuPanel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace crashlab::testing
