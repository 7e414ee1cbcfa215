// The menu scene's pages: the first page the scene opens on, the page switch, the main menu's
// shared click guard and its stored settings, buying and trying a level on the level panel, and
// the coin counter's count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/CustomizeManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/BackgroundMusic.h"
#include "progression/ProgressionFixture.h"
#include "services/BridgeController.h"
#include "ui/ControllerUIMenu.h"
#include "ui/GameUI.h"
#include "ui/LevelItemUIVer2.h"
#include "ui/LocalizedLabel.h"
#include "ui/MenuController.h"
#include "ui/MusicPlayer.h"
#include "ui/UIButtonCoin.h"
#include "ui/UILevelInfo.h"
#include "ui/UIMenu.h"
#include "ui/UISelectLevel.h"

namespace crashlab::testing {
namespace {

// Tests the menu's logic on small hand-built objects instead of the full menu scene. The base
// fixture writes a catalogue with four levels and makes the player and flow data; MakeController
// adds a page controller with bare pages, and the derived level fixture adds the level list with
// its panel. Tests act through clicks and state switches, then read the outcome from the pages,
// the coins, the flow flags and the stored settings. Objects need a frame after they are built,
// and clicks under one guard must be spaced out to count.
class MenuPagesTest : public ProgressionTest {
  protected:
    PlayerPersistentData* data = nullptr;
    GameFlowData* flow = nullptr;

    void SetUp() override {
        ProgressionTest::SetUp();
        // The content is written before the data objects are made, so the catalogue is already
        // complete when they come into being.
        UseMenuContent();
        data = MakePlayerData();
        flow = MakeFlowData();
    }

    // The shop's items and four levels priced -1, 0, 500 and 1200 (ids 0 to 3 once sorted).
    void UseMenuContent() {
        const auto content = UseShopContent();
        std::string levels;
        // Listed by name and not by price, so the ids show the sorting: Hidden becomes 0, Plain 1,
        // Ramp 2 and Dear 3.
        const std::pair<const char*, int> made[] = {
            {"Dear", 1200}, {"Hidden", -1}, {"Plain", 0}, {"Ramp", 500}};
        for (const auto& [name, price] : made) {
            Write(content / "templates" / "l" / (std::string(name) + ".json"),
                  R"({"name": ")" + std::string(name) +
                      R"(", "components": [{"type": "CatalogueLevel", "levelName": ")" + name +
                      R"(", "price": )" + std::to_string(price) + "}]}");
            // Joins the entries with commas, giving "l/Dear", "l/Hidden" and so on. Each one
            // matches the path of the template just written, without its extension.
            levels += std::string(levels.empty() ? "" : ", ") + "\"l/" + name + "\"";
        }
        const auto index = content / "catalogue" / "catalogue.json";
        std::string text = *Files::ReadAll(index);
        // The last closing brace ends the outermost object, so the list becomes one more member of
        // it. The leading comma relies on the object having a member already.
        text.insert(text.rfind('}'), R"(, "levels": [)" + levels + "]");
        Write(index, text);
    }

    // What MakeController built. The entry in pages is null for a state that was given no page.
    struct Pages {
        ControllerUIMenu* controller = nullptr;
        std::vector<GameUI*> pages;  // by state
        GameObject* backdrop = nullptr;
    };
    // A controller with a bare page for each state in `states` and a backdrop.
    static Pages MakeController(std::initializer_list<MenuUIState> states) {
        Pages made;
        BuildScope scope;
        made.controller = GameObject::Create("Controller")->AddComponent<ControllerUIMenu>();
        // One slot for every state, so a state's value can be used as an index even when only a
        // few pages are made.
        made.pages.resize(kMenuUIStateCount, nullptr);
        for (MenuUIState state : states) {
            GameObject* holder = GameObject::Create("Page");
            GameObject* content = GameObject::Create("Content", &holder->transform());
            auto* page = holder->AddComponent<GameUI>();
            page->_group = content;
            made.controller->SetPage(state, page);
            made.pages[static_cast<size_t>(state)] = page;
        }
        made.backdrop = GameObject::Create("Backdrop");
        made.controller->visualMenuVer2 = made.backdrop;
        return made;
    }
    // Goes through all pages in state order, so comparing the result with a single state also
    // proves that no second page is showing.
    static std::vector<MenuUIState> Shown(const Pages& p) {
        std::vector<MenuUIState> shown;
        for (size_t i = 0; i < p.pages.size(); ++i)
            if (p.pages[i] && p.pages[i]->IsShow()) shown.push_back(static_cast<MenuUIState>(i));
        return shown;
    }
};

// Achievement is not among them; a test that needs its page has to add it.
constexpr auto kAllPages = {MenuUIState::DailyReward, MenuUIState::Menu,   MenuUIState::SelectLevel,
                            MenuUIState::Online,      MenuUIState::Editor, MenuUIState::Stat};

// The order of precedence is daily reward, level list, editor, online, then the plain menu. Only
// the flag that decides is cleared: with editor and online both set, the editor opens and the
// online flag stays for later. An editor flag without an editor page is cleared too, and the menu
// opens.
TEST_F(MenuPagesTest, TheFirstPageFollowsTheDailyRewardThenTheListFlagsAndClearsTheFlagItUses) {
    struct Case {
        const char* name;
        bool daily, levels, editor, online;
        bool editorPage;
        MenuUIState first;
        bool levelsAfter, editorAfter, onlineAfter;
    } cases[] = {
        {"nothing", false, false, false, false, true, MenuUIState::Menu, false, false, false},
        {"levels", false, true, true, false, true, MenuUIState::SelectLevel, false, true, false},
        {"editor", false, false, true, true, true, MenuUIState::Editor, false, false, true},
        {"daily first", true, false, true, false, true, MenuUIState::DailyReward, false, true,
         false},
        {"online", false, false, false, true, true, MenuUIState::Online, false, false, false},
        {"no editor page", false, false, true, false, false, MenuUIState::Menu, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are set before the controller exists, because it reads them when it picks its
        // first page.
        flow->loadLevelsList = c.levels;
        flow->loadEditorLevel = c.editor;
        flow->loadOnlineLevel = c.online;
        Pages p = c.editorPage ? MakeController(kAllPages)
                               : MakeController({MenuUIState::DailyReward, MenuUIState::Menu});
        int checks = 0;
        p.controller->canClaimDailyReward = [&] { return c.daily; };
        // Answers at once by calling done, so the online page can show in the same frame. The
        // count proves that the connection is checked once for that page and not at all for the
        // others.
        p.controller->checkInternet = [&](std::function<void()> done) {
            ++checks;
            done();
        };
        // The first page is chosen during this frame, so both callbacks have to be in place before
        // it.
        Frames(1);
        EXPECT_EQ(p.controller->GetCurrentState(), c.first);
        EXPECT_EQ(Shown(p), std::vector<MenuUIState>{c.first});
        EXPECT_EQ(checks, c.first == MenuUIState::Online ? 1 : 0);
        // The backdrop belongs to the main menu alone and is switched off behind any other page.
        EXPECT_EQ(p.backdrop->activeSelf(), c.first == MenuUIState::Menu);
        EXPECT_EQ(flow->loadLevelsList, c.levelsAfter);
        EXPECT_EQ(flow->loadEditorLevel, c.editorAfter);
        EXPECT_EQ(flow->loadOnlineLevel, c.onlineAfter);
        // The callbacks refer to locals of this pass, so the controller has to go before the pass
        // ends. The extra frame lets the destruction finish before the next controller is made.
        Destroy(p.controller->gameObject());
        Frames(1);
    }
}

TEST_F(MenuPagesTest, SwitchingToTheShownStateChangesNothingAndBackReturnsToTheLastOne) {
    Pages p = MakeController(kAllPages);
    Frames(1);
    p.controller->SwitchState(MenuUIState::Stat);
    EXPECT_EQ(p.controller->lastState, MenuUIState::Menu);
    // Had the repeated switch been recorded, the last state would now be Stat, and going back
    // would lead nowhere.
    p.controller->SwitchState(MenuUIState::Stat);
    EXPECT_EQ(p.controller->lastState, MenuUIState::Menu);
    EXPECT_FALSE(p.backdrop->activeSelf());
    // Going back is a switch like any other, so the two states trade places and a second call
    // would return to Stat.
    p.controller->BackToLastState();
    EXPECT_EQ(p.controller->GetCurrentState(), MenuUIState::Menu);
    EXPECT_EQ(p.controller->lastState, MenuUIState::Stat);
    EXPECT_TRUE(p.backdrop->activeSelf());
    // No page belongs to None, so switching to it leaves nothing showing.
    p.controller->SwitchState(MenuUIState::None);
    EXPECT_TRUE(Shown(p).empty());
}

TEST_F(MenuPagesTest, MainMenuButtonsShareOneGuardAndTheSettingsAreStoredAndAppliedAtOnce) {
    Pages p = MakeController(kAllPages);
    UIMenu* menu = nullptr;
    {
        // The scope closes before the first frame, when all the fields the menu needs have been
        // filled in.
        BuildScope scope;
        GameObject* holder = GameObject::Create("UIMenu");
        menu = holder->AddComponent<UIMenu>();
        menu->_group = GameObject::Create("MenuContent", &holder->transform());
        menu->controller = p.controller;
        menu->soundOff = GameObject::Create("SoundOff");
        menu->slowOff = GameObject::Create("SlowOff");
    }
    UILabel* play = GameObject::Create("Play")->AddComponent<UILabel>();
    Localize(play, "menu_play");
    Frames(1);
    // With nothing stored yet, sound and slow motion both count as on, so neither mark shows.
    EXPECT_FALSE(menu->soundOff->activeSelf());
    EXPECT_FALSE(menu->slowOff->activeSelf());

    menu->ClickPlay();
    Frames(6);          // 0.1 s
    menu->ClickStat();  // the same guard: ignored
    EXPECT_EQ(p.controller->GetCurrentState(), MenuUIState::SelectLevel);
    Frames(14);         // past 0.3 s
    menu->ClickSpin();  // no wheel page here: the menu stays as it is
    EXPECT_EQ(p.controller->GetCurrentState(), MenuUIState::SelectLevel);
    // At 60 frames a second, 20 frames are a third of a second, just past the guard's 0.3 s. The
    // same wait comes before the later clicks that have to count.
    Frames(20);
    menu->ClickStat();
    EXPECT_EQ(p.controller->GetCurrentState(), MenuUIState::Stat);

    Frames(20);
    menu->ClickSound();
    // The fallback of -7 is a value neither switch stores, so a key that was not written fails the
    // check and cannot pass for 0.
    EXPECT_EQ(store().GetInt("Sound", -7), 0);
    EXPECT_TRUE(menu->soundOff->activeSelf());
    Frames(20);
    menu->ClickSlow();
    EXPECT_EQ(store().GetInt("Slow", -7), 0);
    EXPECT_EQ(store().GetInt("Sound", -7), 0) << "each switch keeps to its own key";
    EXPECT_TRUE(menu->slowOff->activeSelf());
    Frames(20);
    menu->ClickLanguage(2);
    EXPECT_EQ(store().GetString("Language"), "German");
    // No frame has passed since the click: a label that went through Localize is rewritten as part
    // of the language change.
    EXPECT_EQ(play->text(), "SPIELEN");
    Frames(20);
    menu->ClickSound();
    EXPECT_EQ(store().GetInt("Sound", -7), 1);
    EXPECT_FALSE(menu->soundOff->activeSelf());
    Frames(20);
    menu->ClickLanguage(9);  // no such pack: nothing changes
    EXPECT_EQ(store().GetString("Language"), "German");
    // The settings group opens, closes after its tween, and showing the page closes it at once.
    menu->settingGroup = GameObject::Create("SettingGroup");
    menu->settingGroup->AddComponent<UISprite>();
    menu->settingGroup->SetActive(false);
    Frames(40);
    menu->ClickSetting();
    EXPECT_TRUE(menu->settingOpen());
    EXPECT_TRUE(menu->settingGroup->activeSelf());
    Frames(40);
    menu->ClickSetting();
    // The flag turns at the click, while the object is only switched off when the tween ends, so
    // it is checked 20 frames later.
    EXPECT_FALSE(menu->settingOpen());
    Frames(20);
    EXPECT_FALSE(menu->settingGroup->activeSelf()) << "closed once its tween is over";
    Frames(20);
    menu->ClickSetting();
    EXPECT_TRUE(menu->settingGroup->activeSelf());
    // Puts the real menu in place of the bare page. The controller is still on Stat, so the switch
    // below is a true change and not the ignored switch to the shown state.
    p.controller->SetPage(MenuUIState::Menu, menu);
    p.controller->SwitchState(MenuUIState::Menu);
    EXPECT_FALSE(menu->settingGroup->activeSelf()) << "showing the menu closes the group";
    // The next menu scene starts in the stored language.
    flow->SelectLangpack("English");
    // English was selected in memory only and the store still holds German, so applying the stored
    // language has to bring German back.
    LocalizedLabel::ApplyStoredLanguage();
    EXPECT_EQ(flow->selectedLangpack->Get("menu_play"), "SPIELEN");
}

// Adds the level list and its panel, wired to each other, on top of the four levels. The list
// makes its cards through the factory set here, so a card has just the parts that the tests look
// at.
class LevelPanelTest : public MenuPagesTest {
  protected:
    UISelectLevel* select = nullptr;
    UILevelInfo* info = nullptr;
    MenuController* menuController = nullptr;
    void SetUp() override {
        MenuPagesTest::SetUp();
        // An empty scene under the name that a launch opens, so a started level can be checked
        // through the flow data alone.
        SceneManager::RegisterScene("gameplay", 2, [](Scene&) {});
        BuildScope scope;
        menuController = GameObject::Create("MenuController")->AddComponent<MenuController>();
        GameObject* holder = GameObject::Create("UISelectLevel");
        select = holder->AddComponent<UISelectLevel>();
        select->_group = GameObject::Create("Content", &holder->transform());
        info = GameObject::Create("Info")->AddComponent<UILevelInfo>();
        info->groupUnlock = GameObject::Create("Unlocked");
        info->groupNotUnlock = GameObject::Create("NotUnlocked");
        info->sprButtonBuy = GameObject::Create("Buy")->AddComponent<UISprite>();
        info->lblPrice = GameObject::Create("Price")->AddComponent<UILabel>();
        info->owner = select;
        info->menuController = menuController;
        select->_levelInfo = info;
        select->levelItemVer2Prefab = [](Transform* parent) {
            GameObject* card = GameObject::Create("Card", parent);
            auto* item = card->AddComponent<LevelItemUIVer2>();
            item->groupLock = GameObject::Create("Lock", &card->transform());
            item->groupSelected = GameObject::Create("Selected", &card->transform());
            return item;
        };
    }
    // Finds a card by level id, because position and id differ: the hidden level has id 0 and no
    // card, so id 1 comes first. Gives null for a level without a card.
    LevelItemUIVer2* Card(int32_t id) {
        for (const auto& card : select->lstLevelItemUIVer2s)
            if (card->levelId() == id) return card.get();
        return nullptr;
    }
};

TEST_F(LevelPanelTest, CardsLeaveOutHiddenLevelsAndTheStarterLevelsComeFree) {
    // Chosen before the first frame, so the list and the panel open on this level.
    PlayerPersistentData::SelectedLevelId(2);
    Frames(1);
    std::vector<int32_t> ids;
    for (const auto& card : select->lstLevelItemUIVer2s) ids.push_back(card->levelId());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));  // the level priced -1 has no card
    // The starter levels are granted whatever their price: LEVEL2 is owned although it costs 500,
    // and LEVEL0 although it has no card.
    for (const char* item : {"LEVEL0", "LEVEL1", "LEVEL2", "VEHICLE0"})
        EXPECT_TRUE(data->hasShopItem(item, 0)) << item;
    EXPECT_FALSE(data->hasShopItem("LEVEL3", 3));
    EXPECT_FALSE(Card(2)->groupLock->activeSelf());
    EXPECT_TRUE(Card(3)->groupLock->activeSelf());
    EXPECT_TRUE(Card(2)->groupSelected->activeSelf());
    EXPECT_FALSE(Card(1)->groupSelected->activeSelf());
    EXPECT_EQ(info->lblPrice->text(), "500");
    EXPECT_TRUE(info->groupUnlock->activeSelf());
}

TEST_F(LevelPanelTest, BuyingTakesThePriceExactlyAndOnlyWhenItIsCovered) {
    // One coin short of the 1200 that level 3 costs.
    data->Coin(1199);
    Frames(1);
    Card(3)->Click();
    EXPECT_EQ(PlayerPersistentData::SelectedLevelId(), 3);
    EXPECT_TRUE(info->groupNotUnlock->activeSelf());
    EXPECT_FALSE(info->groupUnlock->activeSelf());
    EXPECT_FLOAT_EQ(info->sprButtonBuy->alpha, UILevelInfo::kCannotPayAlpha);
    info->ClickBuy();
    EXPECT_EQ(data->Coin(), 1199);
    EXPECT_FALSE(data->hasShopItem("LEVEL3", 3));

    data->Coin(1777);
    // The panel is told to read the new balance, as nothing else has happened that would redraw
    // its button.
    info->Refresh();
    EXPECT_FLOAT_EQ(info->sprButtonBuy->alpha, 1);
    Frames(20);  // past the panel's guard
    info->ClickBuy();
    // 1777 less 1200 leaves 577, so the exact price was taken, and taken once.
    EXPECT_EQ(data->Coin(), 577);
    EXPECT_TRUE(data->hasShopItem("LEVEL3", 3));
    EXPECT_TRUE(info->groupUnlock->activeSelf());
    EXPECT_FALSE(Card(3)->groupLock->activeSelf());
    Frames(20);
    info->ClickBuy();  // owned: nothing more is taken
    EXPECT_EQ(data->Coin(), 577);
}

TEST_F(LevelPanelTest, ATrialStartsTheLevelWithoutBuyingItAndStaysUntilALaunch) {
    auto* bridge = GameObject::Create("Bridge")->AddComponent<BridgeController>();
    bridge->testGame = true;  // the advert is watched at once
    data->Coin(5000);
    Frames(1);
    Card(3)->Click();
    info->ClickTrial();
    // The balance would have covered the price, so a purchase by mistake would show here as 3800.
    EXPECT_EQ(data->Coin(), 5000);
    EXPECT_FALSE(data->hasShopItem("LEVEL3", 3));
    // Fatal, because the next line reads through it.
    ASSERT_TRUE(flow->levelPrefab);
    EXPECT_EQ(flow->levelPrefab->levelName, "Dear");
    EXPECT_TRUE(flow->isFreeTrialLevel);
    EXPECT_EQ(flow->currentPlayMode, PlayMode::Normal);
    Frames(3);  // the run scene has opened; nothing there has launched a run
    EXPECT_TRUE(flow->isFreeTrialLevel);
}

TEST_F(LevelPanelTest, PlayStartsTheOwnedLevelAsANormalRun) {
    Frames(1);
    Card(2)->Click();
    info->ClickPlay();
    ASSERT_TRUE(flow->levelPrefab);
    EXPECT_EQ(flow->levelPrefab->levelName, "Ramp");
    EXPECT_FALSE(flow->isFreeTrialLevel);
}

TEST_F(MenuPagesTest, TheMenuPlaysTheChosenTrackMadeBesideTheGame) {
    // The game's own music list and tracks.
    const auto content = Files::ContentFolder();
    std::filesystem::copy(std::filesystem::path(CRASHLAB_SOURCE_CONTENT) / "music",
                          content / "music");
    // The made samples are held statically and outlive a test, so they are cleared before and
    // after to keep tests from sharing them.
    BackgroundMusicSamples::Clear();
    MenuController* menu = nullptr;
    {
        BuildScope scope;
        GameObject* go = GameObject::Create("MenuController");
        menu = go->AddComponent<MenuController>();
        menu->bgMusic = go->AddComponent<MusicPlayer>();
    }
    Frames(1);
    // Nothing has been stored yet, so this is the default track.
    EXPECT_EQ(menu->bgMusic->clip, "Backyard");
    CustomizeManager::BackgroundMusic(2);
    EXPECT_EQ(store().GetInt("BackgroundMusic", -1), 2);
    // The track changes within the call that stores the choice, without a frame in between.
    EXPECT_EQ(menu->bgMusic->clip, "NightDrive");
    // Tracks are made alongside the game, so the test waits for the work to finish before it asks
    // for the result.
    MusicPlayer::FinishMaking();
    const auto track = MusicPlayer::Track("NightDrive");
    ASSERT_TRUE(track);
    // 32 beats of two thirds of a second make 21.33 s. Writing 90.0 keeps the division out of
    // whole numbers, which would give 21 and miss the tolerance.
    EXPECT_NEAR(track->length(), 8 * 4 * 60 / 90.0, 0.01);  // 8 bars at 90 beats a minute
    // The first request starts the making and returns nothing, so a caller has to ask again later,
    // as happens below.
    EXPECT_FALSE(MusicPlayer::Track("Sunshine")) << "first asked for: being made";
    MusicPlayer::FinishMaking();
    EXPECT_TRUE(MusicPlayer::Track("Sunshine"));
    BackgroundMusicSamples::Clear();
}

TEST_F(MenuPagesTest, TheCoinCounterCountsInTenStepsToTheNewBalance) {
    // Set before the counter's first frame, so it opens on 100 without counting up to it.
    data->Coin(100);
    auto* counter = GameObject::Create("Coins")->AddComponent<UIButtonCoin>();
    counter->lblCoin = GameObject::Create("Label")->AddComponent<UILabel>();
    Frames(1);
    EXPECT_EQ(counter->lblCoin->text(), "100");
    // A balance equal to the price is enough.
    EXPECT_TRUE(counter->CheckEnoughCoin(100));
    EXPECT_FALSE(counter->CheckEnoughCoin(101));
    data->Coin(200);
    // Read straight after the change, when the first of the ten steps has already been taken: the
    // difference of 100 gives steps of 10, so the list starts at 110.
    std::vector<std::string> shown{counter->lblCoin->text()};
    // Fourteen frames leave room beyond the nine remaining steps, so counting past 200 would show
    // up. Only changed texts are kept, because a step may last longer than a frame.
    for (int i = 0; i < 14; ++i) {
        Frame(0.02);
        if (shown.back() != counter->lblCoin->text()) shown.push_back(counter->lblCoin->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"110", "120", "130", "140", "150", "160", "170",
                                               "180", "190", "200"}));
}

}  // namespace
}  // namespace crashlab::testing
