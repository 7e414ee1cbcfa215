/*
 * Builds the menu scene in code: the world camera and backdrop, the interface root, the coin
 * counter, the main menu and level selection, then the screens of other builders. BuildMenuScene
 * creates the objects in the order they need each other and wires them by reference. Pages are
 * registered with ControllerUIMenu under a MenuUIState, and positions that depend on the window's
 * shape are set by callbacks added to ScreenShapeLayout. Click handlers and layout callbacks run
 * long after the builders return, so they capture Ref handles by value and test them first.
 * RegisterRunMusic stands apart and serves the gameplay scene.
 */
#include "ui/MenuSceneBuilder.h"

#include <algorithm>
#include <string>

#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/Camera.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/TweenWidget.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "progression/BackgroundMusic.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "services/ScreenStyle.h"
#include "ui/AchievementBadge.h"
#include "ui/App.h"
#include "ui/ControllerUIMenu.h"
#include "ui/CustomizeScreenBuilder.h"
#include "ui/ItemPicture.h"
#include "ui/LevelItemUIVer2.h"
#include "ui/LocalizedLabel.h"
#include "ui/MenuBackdrop.h"
#include "ui/MenuController.h"
#include "ui/MenuPage.h"
#include "ui/MenuScreensBuilder.h"
#include "ui/MusicPlayer.h"
#include "ui/RewardScreensBuilder.h"
#include "ui/ScreenShapeLayout.h"
#include "ui/SettingsRecoveryNotice.h"
#include "ui/UIButtonCoin.h"
#include "ui/UILevelInfo.h"
#include "ui/UIMenu.h"
#include "ui/UISelectLevel.h"

namespace crashlab {
namespace {

using namespace style;

constexpr float kGroundY = -14;         // the backdrop's ground (content "menu/backdrop")
constexpr float kMinWorldWidth = 52;    // world units across, whatever the window's shape
constexpr float kMinHalfHeight = 26;    // world units above and below the centre
constexpr float kGroundFromBottom = 8;  // world units of ground below the rider, clear of a banner
constexpr float kPageTweenSeconds = 0.25f;
constexpr float kSideButtonWidth = 190;
constexpr float kSideButtonStep = 84;
constexpr float kCardWidth = 190, kCardHeight = 236;
// A cell is 14 larger than a card both ways, and that difference is the gap between neighbouring
// cards.
constexpr float kCellWidth = 204, kCellHeight = 250;

// The menu's world camera keeps the backdrop's ground near the bottom of the screen and at least
// kMinWorldWidth units in view, so a tall window still shows the whole ride.
class MenuCameraFit : public Behaviour {
  public:
    // Runs each frame, so a resized window is followed at once and the position set when the
    // camera was created is soon replaced.
    void LateUpdate() override {
        auto* camera = GetComponent<Camera>();
        if (!camera) return;
        // The floor keeps the division below away from zero when the window has no usable width.
        const float aspect = std::max(camera->aspect(), 0.1f);
        // The half height is whichever is larger, the fixed minimum or what the world width needs.
        // At an aspect of 2 the width needs only 13, so 26 wins; at 0.5 it needs 52, which shows
        // 52 units across. The two meet at an aspect of 1.
        const float size = std::max(kMinHalfHeight, kMinWorldWidth / 2 / aspect);
        camera->orthographicSize = size;
        // The lower edge of the view is this height minus the size, so the size cancels out and
        // the edge stays at -22, 8 below the ground. With a size of 26 the camera sits at 4.
        transform().SetPosition({0, kGroundY - kGroundFromBottom + size, -10});
    }
};

// Soft entrance and exit of a page's content.
void AddPageTweens(GameObject* content) {
    // The tweens are added disabled, so building a page plays nothing. The group number tells the
    // two entrance tweens from the exit.
    auto* in = content->AddComponent<TweenAlpha>();
    in->from = 0;
    in->to = 1;
    in->duration = kPageTweenSeconds;
    in->tweenGroup = GameUI::kShowGroup;
    in->ease = TweenEase::EaseOut;
    in->SetEnabled(false);
    auto* grow = content->AddComponent<TweenScale>();
    grow->from = {0.94f, 0.94f, 1};
    grow->to = {1, 1, 1};
    grow->duration = kPageTweenSeconds;
    grow->tweenGroup = GameUI::kShowGroup;
    // This easing overshoots a little, so the content grows slightly past full size before it
    // settles.
    grow->ease = TweenEase::BackOut;
    grow->SetEnabled(false);
    auto* out = content->AddComponent<TweenAlpha>();
    out->from = 1;
    out->to = 0;
    // The exit takes 0.25 * 0.6 = 0.15 seconds, quicker than the entrance, so that a page switch
    // does not drag.
    out->duration = kPageTweenSeconds * 0.6f;
    out->tweenGroup = GameUI::kHideGroup;
    out->SetEnabled(false);
}

// A page holder under the root with its content below it.
template <class PageType>
PageType* MakePage(Transform* root, std::string_view name, GameObject* content) {
    // The page component goes on a holder and the content under it, so switching the content off
    // leaves the component's own object active. A name of "UIMenu" gives a holder called
    // "UIMenuPage".
    GameObject* holder = GameObject::Create(std::string(name) + "Page", root);
    content->transform().SetParent(&holder->transform(), false);
    AddPageTweens(content);
    BuildScope scope;  // the content is known before the page wakes
    auto* page = holder->AddComponent<PageType>();
    page->_group = content;
    return page;
}

// A button takes two layers, the sprite at `depth` and its label one above, so callers must leave
// depth + 1 free. The text is created empty because the label gets its words through `textKey`.
template <class F>
UIButton* BoundButton(Transform* parent, std::string_view name, std::string textKey, float w,
                      float h, Color fill, F&& onClick, int depth, float textSize = kBodySize) {
    UIButton* button = Button(parent, name, "", w, h, fill, textSize);
    button->GetComponent<UISprite>()->depth = depth;
    ButtonLabel(button)->depth = depth + 1;
    Localize(ButtonLabel(button), std::move(textKey));
    ButtonLabel(button)->overflow = UIOverflow::Shrink;  // longer words in other languages
    ButtonLabel(button)->wrap = false;                   // shrunk whole, never split
    button->Bind(std::forward<F>(onClick));
    return button;
}

UILabel* LocalLabel(Transform* parent, std::string_view name, std::string key, float size,
                    Color color, bool bold, int depth) {
    UILabel* label = Label(parent, name, "", size, color, bold);
    label->depth = depth;
    Localize(label, std::move(key));
    return label;
}

// ---- coin counter ------------------------------------------------------------------------

UIButtonCoin* BuildCoinCounter(Transform* root) {
    UISprite* pill = Panel(root, "ButtonCoin", 230, 64);
    // Half the height of 64, which makes the ends of the pill round; the icon's 20 does the same
    // for its 40 and makes it a circle.
    pill->cornerRadius = 32;
    pill->Place(UIAnchor::TopRight, {-20, -20});
    pill->depth = 40;
    auto* icon = GameObject::Create("CoinIcon", &pill->transform())->AddComponent<UISprite>();
    icon->color = Color::FromRGBA8(0xF4, 0xC4, 0x30);
    icon->cornerRadius = 20;
    icon->outlineWidth = 3;
    icon->outlineColor = Darker(icon->color);
    icon->SetSize(40, 40);
    icon->Place(UIAnchor::Left, {14, 0});
    icon->depth = 41;
    UILabel* amount = Label(&pill->transform(), "lblCoin", "0", kNumberSize, kLightText, true);
    amount->SetSize(160, 44);
    amount->alignment = UITextAlign::Right;
    amount->Place(UIAnchor::Right, {-18, 0});
    amount->depth = 41;
    auto* counter = pill->gameObject()->AddComponent<UIButtonCoin>();
    counter->buttonCoin = pill->gameObject();
    counter->lblCoin = amount;
    counter->coinPosition = &icon->transform();
    // Read once, here, so the camera has to exist before the counter is built; BuildMenuScene
    // creates it first.
    counter->cam = Camera::main();
    pill->gameObject()->SetActive(false);  // the menu shows it when it starts
    return counter;
}

// ---- main menu -----------------------------------------------------------------------------

UIButton* SwitchButton(Transform* row, std::string_view name, UIMenu* menu, void (UIMenu::*click)(),
                       Ref<GameObject>& offMark) {
    // One builder serves both switches: the caller passes the menu method to run as a member
    // pointer, and the Ref that receives the off mark.
    Ref<UIMenu> self = menu;
    UIButton* toggle = Button(row, name, "", 120, 64, kGreen, kBodySize);
    ButtonLabel(toggle)->overflow = UIOverflow::Shrink;
    Localize(ButtonLabel(toggle), "switch_on");
    toggle->GetComponent<UISprite>()->Place(UIAnchor::Right, {-16, 0});
    toggle->GetComponent<UISprite>()->depth = 62;
    ButtonLabel(toggle)->depth = 63;
    toggle->Bind([self, click] {
        if (self) (self.get()->*click)();
    });
    // A red panel as large as the green button, lying above it and its label, so the switch reads
    // as off while this object is active. It takes no raycasts, so a tap goes through to the
    // button beneath in either state.
    UISprite* off = Panel(&toggle->transform(), "Off", 120, 64);
    off->color = kRed;
    off->raycastTarget = false;
    off->depth = 64;
    UILabel* text = Label(&off->transform(), "Label", "", kBodySize, kLightText, true);
    text->SetSize(110, 40);
    text->overflow = UIOverflow::Shrink;
    Localize(text, "switch_off");
    text->depth = 65;
    // Written into the caller's field, which lets the menu switch the red panel without knowing
    // how the button is built.
    offMark = off->gameObject();
    return toggle;
}

// Stores the panel, both off marks and the language sprites in `menu`, so the menu page has to
// exist before this is called.
void BuildSettings(Transform* content, UIMenu* menu) {
    Ref<UIMenu> self = menu;
    UIButton* open = BoundButton(
        content, "BtnSetting", "menu_settings", 200, 64, kGrey,
        [self] {
            if (self) self->ClickSetting();
        },
        50);
    open->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {20, -20});

    UISprite* group = Panel(content, "SettingGroup", 440, 400);
    group->Place(UIAnchor::TopLeft, {20, -96});
    group->depth = 60;
    group->color.a = 1;  // over the menu panel: the panel's title must not show through
    group->transform().SetLocalScale({1, 1, 1});
    menu->settingGroup = group->gameObject();
    Transform* g = &group->transform();
    // Makes one settings row and returns its transform as the parent for a switch. Rows are 76
    // high and 84 apart, which leaves 8 between them; a third row would need the language title
    // and the buttons below it moved down.
    auto row = [&](std::string_view name, std::string key, float y) {
        UISprite* band = Card(g, name, 408, 76);
        band->Place(UIAnchor::Top, {0, y});
        band->depth = 61;
        UILabel* title =
            LocalLabel(&band->transform(), "Title", std::move(key), kBodySize, kDarkText, true, 62);
        title->SetSize(250, 40);
        title->alignment = UITextAlign::Left;
        title->Place(UIAnchor::Left, {18, 0});
        return &band->transform();
    };
    SwitchButton(row("Sound", "menu_sound", -16), "BtnSound", menu, &UIMenu::ClickSound,
                 menu->soundOff);
    SwitchButton(row("Slow", "menu_slow", -100), "BtnSlow", menu, &UIMenu::ClickSlow,
                 menu->slowOff);
    UILabel* language =
        LocalLabel(g, "LanguageTitle", "menu_language", kBodySize, kLightText, true, 61);
    language->SetSize(400, 34);
    language->Place(UIAnchor::Top, {0, -186});
    // Each language by its own name, so a player who cannot read the current one finds theirs.
    static constexpr const char* kOwnNames[] = {"English", "Русский", "Deutsch", "Español",
                                                "Italiano"};
    // One index serves the language codes, the names above, the handler and languageButtons. A new
    // language therefore needs its own name at the same position in kOwnNames and a slot in
    // languageButtons.
    for (size_t i = 0; i < GameFlowData::kLanguages.size(); ++i) {
        UIButton* choice = Button(g, GameFlowData::kLanguages[i], kOwnNames[i], 130, 48, kGrey, 20);
        // Three columns at -140, 0 and 140; with buttons 130 wide that leaves 10 between them.
        // Index 4 falls in the second row (4 / 3 = 1) and the middle column (4 % 3 = 1), so its x
        // is 0.
        const float x = -140 + 140 * static_cast<float>(i % 3);
        // Buttons are never lower than kButtonHeight, so the rows keep that apart.
        const float y = -240 - (kButtonHeight + 8) * static_cast<float>(i / 3);
        choice->GetComponent<UISprite>()->Place(UIAnchor::Top, {x, y});
        choice->GetComponent<UISprite>()->depth = 62;
        ButtonLabel(choice)->depth = 63;
        choice->Bind([self, i] {
            if (self) self->ClickLanguage(i);
        });
        menu->languageButtons[i] = choice->GetComponent<UISprite>();
    }
    group->gameObject()->SetActive(false);
}

UIMenu* BuildMainMenu(Transform* root, UISprite** panelOut) {
    // Parented to the root only until MakePage moves it under the page's holder.
    GameObject* content = GameObject::Create("MenuContent", root);
    UISprite* panel = Panel(&content->transform(), "MenuPanel", 760, 400);
    // A starting position only: the layout callback added in BuildMenuScene sets both size and
    // position from the window's shape.
    panel->transform().SetLocalPosition({0, 70, 0});
    panel->depth = 10;
    UILabel* title = Label(&panel->transform(), "Title", "CRASHLAB", 64, kLightText, true);
    title->SetSize(700, 90);
    title->Place(UIAnchor::Top, {0, -24});
    title->depth = 11;
    UILabel* line =
        LocalLabel(&panel->transform(), "Subtitle", "menu_tagline", 26, kLightText, false, 11);
    line->SetSize(700, 40);
    line->Place(UIAnchor::Top, {0, -116});
    // The page is made before the play button and the settings, because their handlers capture it
    // and the settings store their widgets in it.
    auto* menu = MakePage<UIMenu>(root, "UIMenu", content);
    Ref<UIMenu> self = menu;
    UIButton* play = BoundButton(
        &panel->transform(), "BtnPlay", "menu_play", 320, 88, kGreen,
        [self] {
            if (self) self->ClickPlay();
        },
        11, 40);
    play->transform().SetLocalPosition({0, 0, 0});
    // Side columns for the entries of other screens (daily reward, wheel, missions on the left;
    // customisation on the right), below the settings and the coins.
    GameObject* left = GameObject::Create("SideButtonsLeft", &content->transform());
    GameObject* right = GameObject::Create("SideButtonsRight", &content->transform());
    // Both columns start empty, and AddMenuSideButton counts on it: the number of children decides
    // where the next button goes.
    menu->sideButtonsLeft = &left->transform();
    menu->sideButtonsRight = &right->transform();
    BuildSettings(&content->transform(), menu);
    *panelOut = panel;
    return menu;
}

// The side columns hang from the top corners, clear of the settings and coin buttons.
void PlaceSideColumns(UIMenu* menu, const UIRect& rect) {
    // Each column's origin is the centre of its buttons, hence half a button width on top of the
    // margin of 20. In a rect from -640 to 640 across with its top at 360, the columns land at x
    // -525 and 525, y 230.
    const float top = rect.yMax - 130;
    if (menu->sideButtonsLeft)
        menu->sideButtonsLeft->SetLocalPosition({rect.xMin + 20 + kSideButtonWidth / 2, top, 0});
    if (menu->sideButtonsRight)
        menu->sideButtonsRight->SetLocalPosition({rect.xMax - 20 - kSideButtonWidth / 2, top, 0});
}

// ---- level selection -----------------------------------------------------------------------

LevelItemUIVer2* MakeLevelCard(Transform* parent) {
    // Serves as the card factory of the level list, so each call makes a new card under `parent`.
    // The name and price stay empty here, and the parts that vary from level to level are handed
    // to the item. Depths run from 21 for the selection mark to 28 for the price text and decide
    // what covers what.
    UISprite* card = Card(parent, "LevelItem", kCardWidth, kCardHeight);
    card->depth = 22;
    // Lets a drag that begins on a card move the list, as the cards cover most of it and take the
    // touches themselves.
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* item = card->gameObject()->AddComponent<LevelItemUIVer2>();
    Ref<LevelItemUIVer2> self = item;
    card->gameObject()->AddComponent<UIButton>()->Bind([self] {
        if (self) self->Click();
    });
    Transform* c = &card->transform();
    // Lies one layer below the card and is 12 larger both ways, so only a border of 6 shows around
    // the card.
    UISprite* mark = GameObject::Create("Selected", c)->AddComponent<UISprite>();
    mark->color = kOrange;
    mark->cornerRadius = 16;
    mark->SetSize(kCardWidth + 12, kCardHeight + 12);
    mark->raycastTarget = false;
    mark->depth = 21;
    item->groupSelected = mark->gameObject();
    // Has the same size and place as the picture, one layer below it, so the card has no hole
    // while there is no picture.
    auto* standIn = GameObject::Create("PictureStandIn", c)->AddComponent<UISprite>();
    standIn->color = kBlue;
    standIn->cornerRadius = 8;
    standIn->SetSize(174, 97);
    standIn->Place(UIAnchor::Top, {0, -8});
    standIn->depth = 23;
    item->pictureStandIn = standIn;
    auto* picture = GameObject::Create("sprLevelHUD", c)->AddComponent<UITexture>();
    picture->SetSize(174, 97);
    picture->Place(UIAnchor::Top, {0, -8});
    picture->depth = 24;
    picture->SetEnabled(false);
    item->sprLevelHUD = picture;
    item->lblLevelName = Label(c, "lblLevelName", "", 22, kDarkText, true);
    item->lblLevelName->SetSize(176, 56);
    item->lblLevelName->wrap = true;
    item->lblLevelName->overflow = UIOverflow::Shrink;
    item->lblLevelName->Place(UIAnchor::Top, {0, -110});
    item->lblLevelName->depth = 24;
    // Half transparent and above the picture and the name, so a locked level is dimmed but still
    // readable. It ignores raycasts, which keeps a locked card open to taps.
    UISprite* veil = GameObject::Create("groupLock", c)->AddComponent<UISprite>();
    veil->color = Color{0.17f, 0.18f, 0.26f, 0.55f};
    veil->cornerRadius = 12;
    veil->SetSize(kCardWidth, kCardHeight);
    veil->raycastTarget = false;
    veil->depth = 25;
    UILabel* locked =
        LocalLabel(&veil->transform(), "Locked", "level_locked", 22, kLightText, true, 26);
    locked->SetSize(170, 34);
    locked->Place(UIAnchor::Top, {0, -40});
    item->groupLock = veil->gameObject();
    // A child of the card, not of the veil, and drawn above it, so the price is not dimmed. That
    // is also why it needs its own reference in groupPrice.
    UISprite* price = Panel(c, "Price", 150, 44);
    price->cornerRadius = 22;
    price->Place(UIAnchor::Bottom, {0, 12});
    price->depth = 27;
    item->lblPrice = Label(&price->transform(), "lblPrice", "", kNumberSize,
                           Color::FromRGBA8(0xF4, 0xC4, 0x30), true);
    item->lblPrice->SetSize(140, 40);
    item->lblPrice->depth = 28;
    item->groupPrice = price->gameObject();  // the price shows with the lock
    return item;
}

// Creates the panel's widgets and hands them to `info`, which sits on an object of its own: the
// panel is not its child but its sibling under the page. At the end the panel and the selection
// page are linked to each other.
void BuildLevelInfo(Transform* page, UISelectLevel* select, UILevelInfo* info) {
    UISprite* panel = Panel(page, "UILevelInfo", 420, 560);
    panel->depth = 20;
    Transform* p = &panel->transform();
    auto* standIn = GameObject::Create("PictureStandIn", p)->AddComponent<UISprite>();
    standIn->color = kBlue;
    standIn->cornerRadius = 10;
    standIn->SetSize(380, 200);
    standIn->Place(UIAnchor::Top, {0, -20});
    standIn->depth = 21;
    info->pictureStandIn = standIn;
    auto* picture = GameObject::Create("Picture", p)->AddComponent<UITexture>();
    picture->SetSize(380, 200);
    picture->Place(UIAnchor::Top, {0, -20});
    picture->depth = 22;
    info->picture = picture;
    info->lblName = Label(p, "lblName", "", 32, kLightText, true);
    info->lblName->SetSize(390, 44);
    info->lblName->overflow = UIOverflow::Shrink;
    info->lblName->Place(UIAnchor::Top, {0, -226});
    info->lblName->depth = 21;
    // Makes a title with its value below and returns the value label, the part that changes. At x
    // -95 and 95, labels 180 wide leave 10 between the two columns.
    auto stat = [&](std::string_view name, std::string key, float x) {
        UILabel* title =
            LocalLabel(p, std::string(name) + "Title", std::move(key), 20, kLightText, false, 21);
        title->SetSize(180, 28);
        title->Place(UIAnchor::Top, {x, -276});
        UILabel* value = Label(p, name, "", kNumberSize, kOrange, true);
        value->SetSize(180, 40);
        value->Place(UIAnchor::Top, {x, -302});
        value->depth = 21;
        return value;
    };
    info->lblCoinBonus = stat("lblCoinBonus", "level_bonus", -95);
    info->lblCoinLeft = stat("lblCoinLeft", "level_coins", 95);
    UILabel* unlocks = LocalLabel(p, "UnlocksTitle", "level_unlocks", 20, kLightText, false, 21);
    unlocks->SetSize(380, 28);
    unlocks->Place(UIAnchor::Top, {0, -350});
    // The row is a widget of its own, so its entries sit around its centre whatever corner the
    // panel is placed by.
    auto* row = GameObject::Create("gridRewardItem", p)->AddComponent<UISprite>();
    row->color = Color{0, 0, 0, 0};
    row->raycastTarget = false;
    row->SetSize(380, 64);
    // Measured from the panel's centre: 280 - 414 = -134, which puts the middle of the row 414
    // below the top edge. The 560 is the panel's height and has to change with it.
    row->Place(UIAnchor::Center, {0, 560.0f / 2 - 414});
    auto* grid = row->gameObject()->AddComponent<UIGrid>();
    grid->cellWidth = 84;
    grid->cellHeight = 64;
    info->gridRewardItem = grid;
    // Captures nothing, so it stays valid after this function returns. A picture box of 76 by 56
    // leaves 4 free on each side of an 84 by 64 cell.
    info->makeRewardItem = [](Transform* parent, const UnlockableByPlayShopItem& item) {
        auto* sprite = GameObject::Create(item.ToString(), parent)->AddComponent<UISprite>();
        sprite->depth = 22;
        ShowItemPicture(sprite, item.SpriteName(), 76, 56);
    };
    Ref<UILevelInfo> self = info;
    // The two groups hold the buttons for an owned and a not yet owned level in the same strip at
    // the bottom, so only one of them should be active at a time.
    GameObject* unlocked = GameObject::Create("groupUnlock", p);
    UIButton* play = BoundButton(
        &unlocked->transform(), "BtnPlay", "level_play", 360, 80, kGreen,
        [self] {
            if (self) self->ClickPlay();
        },
        22, 34);
    play->GetComponent<UISprite>()->Place(UIAnchor::Bottom, {0, 20});
    info->groupUnlock = unlocked;
    GameObject* locked = GameObject::Create("groupNotUnlock", p);
    // This button carries two texts: an added caption above the middle and its own label below it,
    // which is used for the price. It is therefore built with Button and no text key, as a price
    // is not a translated word.
    UIButton* buy = Button(&locked->transform(), "BtnBuy", "", 200, 80, kOrange, 28);
    buy->GetComponent<UISprite>()->Place(UIAnchor::BottomLeft, {16, 20});
    buy->GetComponent<UISprite>()->depth = 22;
    UILabel* buyText =
        LocalLabel(&buy->transform(), "BuyText", "level_buy", 22, kLightText, true, 23);
    buyText->SetSize(180, 30);
    buyText->transform().SetLocalPosition({0, 16, 0});
    ButtonLabel(buy)->depth = 23;
    ButtonLabel(buy)->SetSize(180, 36);
    ButtonLabel(buy)->transform().SetLocalPosition({0, -14, 0});
    info->lblPrice = ButtonLabel(buy);
    info->sprButtonBuy = buy->GetComponent<UISprite>();
    buy->Bind([self] {
        if (self) self->ClickBuy();
    });
    UIButton* trial = BoundButton(
        &locked->transform(), "BtnTrial", "level_try", 170, 80, kBlue,
        [self] {
            if (self) self->ClickTrial();
        },
        22, 24);
    // In a panel 420 wide the buy button ends at 216 and this one starts at 234, so they stay 18
    // apart.
    trial->GetComponent<UISprite>()->Place(UIAnchor::BottomRight, {-16, 20});
    info->groupNotUnlock = locked;
    info->owner = select;
    // BuildMenuScene reaches the panel through this pointer to give it the MenuController.
    select->_levelInfo = info;
}

UISelectLevel* BuildSelectLevel(Transform* root, ScreenShapeLayout* layout) {
    GameObject* content = GameObject::Create("SelectLevelContent", root);
    auto* select = MakePage<UISelectLevel>(root, "UISelectLevel", content);
    Transform* c = &content->transform();
    UILabel* title = LocalLabel(c, "Title", "level_select", 44, kLightText, true, 20);
    title->SetSize(600, 60);
    title->Place(UIAnchor::Top, {0, -22});
    Ref<UISelectLevel> self = select;
    UIButton* back = BoundButton(
        c, "Back", "menu_back", 160, 64, kOrange,
        [self] {
            if (self) self->Back();
        },
        30);
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {20, -20});

    UISprite* list = GameObject::Create("LevelList", c)->AddComponent<UISprite>();
    list->color = Color{0.17f, 0.18f, 0.26f, 0.6f};
    list->cornerRadius = 12;
    list->depth = 20;
    auto* scroll = list->gameObject()->AddComponent<UIScrollView>();
    scroll->movement = UIScrollMovement::Horizontal;
    scroll->disableDragIfFits = true;
    select->levelScrollView = scroll;
    auto* grid = GameObject::Create("levelGrid", &list->transform())->AddComponent<UIGrid>();
    // Cards run down first and then across: the first two fill the left column, the next two the
    // column beside it.
    grid->arrangement = UIGridArrangement::Vertical;
    grid->maxPerLine = 2;  // two rows, scrolled sideways
    grid->cellWidth = kCellWidth;
    grid->cellHeight = kCellHeight;
    // The top-left corner is the fixed point, so added cards extend the grid to the right and the
    // first one stays where the layout puts it.
    grid->pivot = {0, 1};
    select->levelGrid = grid;
    // The function itself is stored, not a finished card, so the page can make as many cards as it
    // has levels.
    select->levelItemVer2Prefab = MakeLevelCard;
    auto* info = GameObject::Create("LevelInfo", c)->AddComponent<UILevelInfo>();
    BuildLevelInfo(c, select, info);
    // BuildLevelInfo returns nothing, so its panel is looked up among the content's children. The
    // name has to match the one given there, because the result is used without a check.
    UISprite* panel =
        info->transform().parent()->Find("UILevelInfo")->gameObject()->GetComponent<UISprite>();
    Ref<UISprite> listRef = list, panelRef = panel;
    Ref<UIGrid> gridRef = grid;
    Ref<UIScrollView> scrollRef = scroll;
    Ref<UILabel> titleRef = title;
    Ref<UISelectLevel> selectRef = select;
    // Sets every value that differs between the two shapes in both branches, since a window can
    // change from one to the other and back. A property set in only one branch would keep its old
    // value after the change.
    layout->Add([listRef, panelRef, gridRef, scrollRef, titleRef, selectRef](bool tall,
                                                                             const UIRect& rect) {
        if (!listRef || !panelRef || !gridRef || !scrollRef || !titleRef || !selectRef) return;
        // Two rows of 250 plus a margin of 12 above and 12 below, 524 in all.
        const float listHeight = 2 * kCellHeight + 24;
        float listWidth;
        if (tall) {
            // Between the back button and the coins; the list and the panel share the rest.
            titleRef->SetFontSize(30);
            titleRef->SetSize(270, 50);
            titleRef->Place(UIAnchor::Top, {-35, -28});
            // A margin of 20 on each side: a rect 720 wide gives a list of 680, which is also the
            // upper limit.
            listWidth = std::min(rect.width() - 40, 680.0f);
            listRef->SetSize(listWidth, listHeight);
            listRef->Place(UIAnchor::Top, {0, -100});
            // Bottom-anchored widgets keep clear of the banner by themselves (UIRoot).
            panelRef->Place(UIAnchor::Bottom, {0, 6});
        } else {
            titleRef->SetFontSize(44);
            titleRef->SetSize(600, 60);
            titleRef->Place(UIAnchor::Top, {0, -22});
            // The 500 covers the panel's 420, a margin of 20 at both edges and a gap of 40 between
            // list and panel. At a width of 1280 the list is 780 wide and runs from 20 to 800, and
            // the panel starts at 840. From 1360 on the list stays at 860.
            listWidth = std::min(rect.width() - 500, 860.0f);
            listRef->SetSize(listWidth, listHeight);
            listRef->Place(UIAnchor::Left, {20, -10});
            panelRef->Place(UIAnchor::Right, {-20, -10});
        }
        // Children sit relative to the list's pivot; the first cell goes in its top-left corner.
        const Vector2 pivot = listRef->pivot;
        // The grid's origin is the centre of the first cell, so half a cell is added to the
        // margins of 10 and 12. For a list 780 wide with its pivot at (0, 0.5) this gives x = 0 +
        // 102 + 10 = 112 and y = 262 - 125 - 12 = 125.
        gridRef->transform().SetLocalPosition({-listWidth * pivot.x + kCellWidth / 2 + 10,
                                               listHeight * (1 - pivot.y) - kCellHeight / 2 - 12,
                                               0});
        // The cells have to be in place before the scroll position is restored against them.
        gridRef->Reposition();
        // The content moved under the list: back to where the player left it, or the start.
        selectRef->RestoreScroll();
    });
    return select;
}

}  // namespace

// Adds an entry below those already in the column and returns it, or null when the menu has no
// such column. Entries keep the order in which they are added.
UIButton* AddMenuSideButton(UIMenu& menu, MenuSide side, std::string_view name, std::string textKey,
                            Color fill, std::function<void()> onClick) {
    Transform* column =
        side == MenuSide::Left ? menu.sideButtonsLeft.get() : menu.sideButtonsRight.get();
    if (!column) return nullptr;
    // Counted before the new button becomes a child; counted afterwards, each button would sit one
    // step too low. The third button has index 2 and goes to y -168. Other children in the column
    // would take up slots too.
    const float index = static_cast<float>(column->children().size());
    UIButton* button = BoundButton(column, name, std::move(textKey), kSideButtonWidth, 72, fill,
                                   std::move(onClick), 12);
    button->transform().SetLocalPosition({0, -kSideButtonStep * index, 0});
    return button;
}

void BuildMenuScene(Scene&) {
    GameObject::Create("Sky")->AddComponent<BackgroundGradient>();
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
    // Shares the object with the Camera because it finds the camera through GetComponent.
    cameraObject->AddComponent<MenuCameraFit>();
    MenuBackdrop* backdrop = BuildMenuBackdrop();

    GameObject* rootObject = GameObject::Create("MenuUI");
    auto* uiRoot = rootObject->AddComponent<UIRoot>();
    Transform* root = &rootObject->transform();
    auto* layout = rootObject->AddComponent<ScreenShapeLayout>();
    layout->root = uiRoot;

    GameObject* controllers = GameObject::Create("MenuControllers");
    ControllerUIMenu* controller = nullptr;
    MenuController* menuController = nullptr;
    {
        BuildScope scope;  // both are wired before they wake
        controller = controllers->AddComponent<ControllerUIMenu>();
        menuController = controllers->AddComponent<MenuController>();
    }
    auto* music = controllers->AddComponent<MusicPlayer>();
    // One player serves both the MenuController, whose UpdateMusic does nothing without it, and
    // the menu page below.
    menuController->bgMusic = music;
    controller->buttonCoin = BuildCoinCounter(root);
    // When the backdrop's content is missing the pointer is null, and the menu is built all the
    // same with only the sky behind it.
    if (backdrop) controller->visualMenuVer2 = backdrop->gameObject();

    UISprite* panel = nullptr;
    UIMenu* menu = BuildMainMenu(root, &panel);
    menu->bgMusic = music;
    menu->menuController = menuController;
    menu->controller = controller;
    // MenuController::Start activates this object, so it gets the page's content and not the
    // holder.
    menuController->menuPanel = menu->_group;
    controller->SetPage(MenuUIState::Menu, menu);
    Ref<UIMenu> menuRef = menu;
    Ref<UISprite> panelRef = panel;
    layout->Add([menuRef, panelRef](bool tall, const UIRect& rect) {
        if (menuRef) PlaceSideColumns(menuRef.get(), rect);
        // A tall window's root is 720 across: the panel keeps a margin inside it, and sits below
        // the side columns, which then reach down over its middle.
        if (panelRef) {
            // A root 720 across gives a panel of 704, a margin of 8 on each side; from 776 on the
            // panel keeps its full 760.
            panelRef->SetSize(std::min(760.0f, rect.width() - 16), 400);
            panelRef->transform().SetLocalPosition({0, tall ? -60.0f : 0.0f, 0});
        }
    });

    UISelectLevel* select = BuildSelectLevel(root, layout);
    select->controller = controller;
    // BuildSelectLevel has set _levelInfo by now, so this line cannot move above that call.
    select->_levelInfo->menuController = menuController;
    controller->SetPage(MenuUIState::SelectLevel, select);

    Ref<ControllerUIMenu> c = controller;
    // The host gives the builder of the other screens what it needs from this scene, so that it
    // does not have to know the controller or how pages are wrapped.
    MenuScreensHost host;
    host.root = root;
    host.menuPanel = panel;
    host.layout = layout;
    // Wraps a finished screen in a MenuPage and registers it for `state`. A screen object named
    // "Shop" ends up under "ShopPage". Here onHide stays empty, which MenuPage allows for. The
    // root is captured as a plain pointer, so this must be called while the root exists.
    host.addPage = [root, c](MenuUIState state, GameObject* page, std::function<void()> onShow) {
        auto* wrapper = MakePage<MenuPage>(root, page->name, page);
        wrapper->onShow = std::move(onShow);
        if (c) c->SetPage(state, wrapper);
    };
    // The click guard is asked only once both references hold. Opening asks it for the menu page,
    // while going back asks it for the controller.
    host.open = [menuRef, c](MenuUIState state) {
        if (menuRef && c && App::CanClick(menuRef.get(), UIMenu::kGuardSeconds))
            c->SwitchState(state);
    };
    host.back = [c] {
        if (c && App::CanClick(c.get(), UIMenu::kGuardSeconds)) c->SwitchState(MenuUIState::Menu);
    };
    AchievementBadge* badge = BuildMenuScreens(host);
    // Without a badge both fields stay null, and MenuController::UpdateNoti skips them.
    if (badge) {
        menuController->iconNoti = badge->badge;
        menuController->labelNotiCount = badge->lbCount;
    }
    // Takes the finished menu, whose side columns BuildMainMenu has already set.
    BuildRewardScreens(root, *menu);
    Ref<Transform> rootRef = root;
    // Like the reward screens, the customisation hides the whole main menu page (the side
    // columns and the settings too), so nothing of it shows over the screen's own controls.
    Ref<GameObject> pageRef = menu->_group;
    // Added after the reward screens, so it goes below anything they have put in the right column.
    AddMenuSideButton(*menu, MenuSide::Right, "BtnCustomize", "menu_looks", kBlue,
                      [rootRef, pageRef] {
                          if (rootRef && pageRef) OpenCustomizeScreen(rootRef.get(), pageRef.get());
                      });
    GameObject::Create("SettingsRecoveryNotice")->AddComponent<SettingsRecoveryNotice>();
}

// Creates nothing by itself: it registers a builder, and the player is made under the
// GameController when that builder runs.
void RegisterRunMusic() {
    AddGameplaySceneBuilder("music", [](GameController& gc) {
        GameObject* object = GameObject::Create("RunMusic", &gc.transform());
        auto* player = object->AddComponent<MusicPlayer>();
        // The track is looked up inside the builder and not at registration, so each run gets the
        // choice that holds when its scene is built.
        player->clip = BackgroundMusicSamples::RunClip();
    });
}

}  // namespace crashlab
