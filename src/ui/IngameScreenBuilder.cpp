#include "ui/IngameScreenBuilder.h"

#include <algorithm>
#include <string>

#include "cameras/IngameCamera.h"
#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/TweenTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "services/BridgeController.h"
#include "services/ScreenStyle.h"
#include "ui/BonusProgressUI.h"
#include "ui/EndgameUIController.h"
#include "ui/HoldButton.h"
#include "ui/IngameUIController.h"
#include "ui/PanelMission.h"
#include "ui/PowerBar.h"
#include "ui/ScreenShapeLayout.h"
#include "ui/SetupPicker.h"
#include "ui/ShopScreensBuilder.h"

namespace crashlab {
namespace {

using namespace style;

// The camera's view at rest: with the doll centred the follow camera shows 0.7 of it.
constexpr float kBaseOrthographicSize = 18;
// The world the view keeps across, whatever the window's shape: about what a 16:9 window shows
// at rest, so a tall window still has the launch and the first obstacle in view.
constexpr float kMinVisibleWidth = 40;
// The advert banner runs along the bottom edge above every screen from the start on; the run
// screen keeps its foot clear of it always, so nothing moves when the banner comes or goes.
constexpr float kBannerRoom = BridgeController::kBannerHeight;

GameObject* Group(Transform* parent, const char* name) {
    return GameObject::Create(name, parent);
}

UISprite* Sprite(UIButton* button) {
    return button->GetComponent<UISprite>();
}

UIButton* PlaceButton(UIButton* button, UIAnchor anchor, Vector2 offset, int depth = 2) {
    UISprite* face = Sprite(button);
    face->Place(anchor, offset);
    face->depth = depth;
    if (UILabel* label = ButtonLabel(button)) label->depth = depth + 1;
    return button;
}

void Depth(UIWidget* widget, int depth) {
    widget->depth = depth;
}

// A row of the set-up picker: "<" name ">" with a caption above the name.
UILabel* PickerRow(Transform* parent, const char* name, const char* caption, float y,
                   std::function<void(int)> step) {
    GameObject* row = Group(parent, name);
    row->transform().SetLocalPosition({0, y, 0});
    UIButton* prev = Button(&row->transform(), "Prev", "<", 60, 60, kBlue, 30);
    PlaceButton(prev, UIAnchor::Center, {-122, 0}, 3);
    prev->Bind([step] { step(-1); });
    UIButton* next = Button(&row->transform(), "Next", ">", 60, 60, kBlue, 30);
    PlaceButton(next, UIAnchor::Center, {122, 0}, 3);
    next->Bind([step] { step(+1); });
    UILabel* title = Label(&row->transform(), "Caption", caption, 18, kOrange, true);
    title->SetSize(176, 22);
    title->Place(UIAnchor::Center, {0, 16});
    Depth(title, 3);
    UILabel* value = Label(&row->transform(), "Value", "", 22, kLightText, true);
    value->SetSize(176, 30);
    value->overflow = UIOverflow::Shrink;
    value->Place(UIAnchor::Center, {0, -10});
    Depth(value, 3);
    return value;
}

// The results panel: in a wide root 540 high from 244 above the centre down to 296 below it (the
// banner's top is 300 below); in a tall one 1000 high, from 420 above to 580 below.
constexpr float kResultsWideHeight = 540, kResultsWideY = -26;
constexpr float kResultsTallHeight = 1000, kResultsTallY = -80;
// The score cards' rows.
constexpr float kCardHeight = 260, kRowStep = 34;
// Wide: the offer's foot above the panel's foot, and the buttons' row centre below the panel's
// centre (the row spans 14 to 78 above the foot, the offer 92 to 156, the cards end at 164).
constexpr float kOfferY = 92, kButtonsWideY = -kResultsWideHeight / 2 + 46;

void BuildResults(Transform* root, IngameUIController& screen, GameController& gc,
                  ScreenShapeLayout& shape) {
    // Below the level bonus and the coin balance, which stay in view while the coins come in,
    // and above the advert banner.
    UISprite* panel = Panel(root, "Endgame", 940, kResultsWideHeight);
    panel->transform().SetLocalPosition({0, kResultsWideY, 0});
    panel->depth = 20;
    screen.endgame = panel->gameObject();
    auto* results = panel->gameObject()->AddComponent<EndgameUIController>();
    screen.endgameController = results;
    TweenScale* enter = TweenScale::Begin(panel->gameObject(), 0.25f, {1, 1, 1});
    enter->from = {0.9f, 0.9f, 1};
    enter->ease = TweenEase::BackOut;
    enter->SetEnabled(false);

    UILabel* title = Label(&panel->transform(), "Title", "Run over", 34, kLightText, true);
    title->Place(UIAnchor::Top, {0, -22});
    title->SetSize(600, 44);
    Depth(title, 21);
    results->lbScore =
        Label(&panel->transform(), "lbScore", "Score: 0", kNumberSize, kOrange, true);
    results->lbScore->Place(UIAnchor::Top, {-200, -74});
    results->lbScore->SetSize(400, 40);
    Depth(results->lbScore.get(), 21);
    results->lbBestScore =
        Label(&panel->transform(), "lbBestScore", "Best Score: 0", kBodySize, kGreen, true);
    results->lbBestScore->Place(UIAnchor::Top, {200, -74});
    results->lbBestScore->SetSize(400, 40);
    Depth(results->lbBestScore.get(), 21);

    auto rowPair = [](Transform* card, const char* name, const std::string& caption, float y,
                      Ref<UILabel>& value, Ref<UILabel>* description, bool bold) {
        UILabel* left =
            Label(card, (std::string(name) + "Des").c_str(), caption, 22, kDarkText, bold);
        left->alignment = UITextAlign::Left;
        left->SetSize(300, 30);
        left->Place(UIAnchor::TopLeft, {20, y});
        Depth(left, 23);
        if (description) *description = left;
        UILabel* right = Label(card, name, "0", bold ? 26 : 22, kDarkText, true);
        right->alignment = UITextAlign::Right;
        right->SetSize(120, 30);
        right->Place(UIAnchor::TopRight, {-20, y});
        Depth(right, 23);
        value = right;
    };
    UISprite* points = Card(&panel->transform(), "Points", 420, kCardHeight);
    points->Place(UIAnchor::Top, {-225, -116});
    points->depth = 22;
    UILabel* pointsTitle =
        Label(&points->transform(), "Title", "[323232]Points", 22, kDarkText, true);
    pointsTitle->Place(UIAnchor::Top, {0, -10});
    Depth(pointsTitle, 23);
    const char* names[] = {"damage", "air", "flip", "bone", "vehicle", "dismember"};
    const char* captions[] = {
        "[323232]Damage:",       "[323232]Air time:",      "[323232]Flips:",
        "[323232]Broken bones:", "[323232]Vehicle parts:", "[323232]Severed limbs:"};
    Ref<UILabel>* targets[] = {&results->damage, &results->air,     &results->flip,
                               &results->bone,   &results->vehicle, &results->dismember};
    for (int i = 0; i < 6; ++i)
        rowPair(&points->transform(), names[i], captions[i], -48 - kRowStep * static_cast<float>(i),
                *targets[i], nullptr, false);

    UISprite* coins = Card(&panel->transform(), "Coins", 420, kCardHeight);
    coins->Place(UIAnchor::Top, {225, -116});
    coins->depth = 22;
    UILabel* coinsTitle = Label(&coins->transform(), "Title", "[323232]Coins", 22, kDarkText, true);
    coinsTitle->Place(UIAnchor::Top, {0, -10});
    Depth(coinsTitle, 23);
    rowPair(&coins->transform(), "coin", "[323232]Coins:", -48, results->coin,
            &results->lblDes_baseCoin, false);
    rowPair(&coins->transform(), "levelCoin", "[323232]Level Bonus:", -48 - kRowStep,
            results->levelCoin, &results->lblDes_levelCoin, false);
    rowPair(&coins->transform(), "vehicleCoin", "[323232]Vehicle Bonus:", -48 - 2 * kRowStep,
            results->vehicleCoin, &results->lblDes_vehicleCoin, false);
    rowPair(&coins->transform(), "dollCoin", "[323232]Doll Bonus:", -48 - 3 * kRowStep,
            results->dollCoin, &results->lblDes_dollCoin, false);
    Ref<UILabel> totalDes;
    rowPair(&coins->transform(), "totalCoin", "[E37115]Total:", -48 - 3 * kRowStep - 46,
            results->totalCoin, &totalDes, true);

    // The five-times offer.
    UIButton* x5 = Button(&panel->transform(), "X5Coin", "Watch an advert:  5 \u00d7 coins", 520,
                          64, kOrange, 24);
    PlaceButton(x5, UIAnchor::Bottom, {0, kOfferY}, 22);  // clear of the cards above
    x5->Bind([results] { results->X5Coin(); });
    results->x2Group = x5->gameObject();
    results->moreCoin = Label(&x5->transform(), "moreCoin", "+0", 24, kLightText, true);
    results->moreCoin->alignment = UITextAlign::Right;
    results->moreCoin->SetSize(120, 40);
    results->moreCoin->Place(UIAnchor::Right, {-16, 0});
    Depth(results->moreCoin.get(), 24);
    if (UILabel* label = ButtonLabel(x5)) {
        label->alignment = UITextAlign::Left;
        label->SetSize(380, 48);
        label->Place(UIAnchor::Left, {20, 0});
    }
    auto* pulse = x5->gameObject()->AddComponent<TweenScale>();
    pulse->from = {1, 1, 1};
    pulse->to = {1.05f, 1.05f, 1};
    pulse->duration = 0.6f;
    pulse->style = TweenStyle::PingPong;
    results->x2Button = pulse;

    // The buttons at the foot, re-laid out as they show and hide.
    GameObject* grid = Group(&panel->transform(), "grdButton");
    grid->transform().SetLocalPosition({0, kButtonsWideY, 0});
    auto* layout = grid->AddComponent<UIGrid>();
    layout->cellWidth = 230;
    layout->cellHeight = 72;
    layout->pivot = {0.5f, 0.5f};
    results->grdButton = layout;
    Ref<GameController> controller = &gc;
    auto add = [&](const char* name, const char* text, Color fill, std::function<void()> fn) {
        UIButton* b = Button(grid ? &grid->transform() : nullptr, name, text, 216, 64, fill);
        Sprite(b)->depth = 22;
        if (UILabel* label = ButtonLabel(b)) label->depth = 23;
        b->Bind(std::move(fn));
        return b->gameObject();
    };
    results->replayButton = add("replayButton", "Play again", kGreen, [controller] {
        if (controller) controller->resetSimulate();
    });
    results->buttonUnlock =
        add("buttonUnlock", "Unlock level", kOrange, [results] { results->UnlockLevel(); });
    results->lbLevelPrice =
        Label(&results->buttonUnlock->transform(), "lbLevelPrice", "0", 18, kLightText, true);
    results->lbLevelPrice->Place(UIAnchor::Bottom, {0, 2});
    results->lbLevelPrice->SetSize(200, 20);
    Depth(results->lbLevelPrice.get(), 24);
    results->buttonAdsTryMore = add("buttonAdsTryMore", "Try once more (advert)", kBlue,
                                    [results] { results->WatchAdTryOnceMore(); });
    results->tomenuButton = add("tomenuButton", "Menu", kGrey, [controller] {
        if (controller) controller->ClickToMenu();
    });
    results->buttonEditLevel = add("buttonEditLevel", "Edit level", kBlue, [controller] {
        if (controller) controller->ClickEditLevel();
    });
    results->btnOnlineLevel = add("btnOnlineLevel", "Online levels", kBlue, [controller] {
        if (controller) controller->ClickOnlineList();
    });
    panel->gameObject()->SetActive(false);

    // A tall window is 720 units across: the two cards stack, the offer and the buttons below.
    Ref<UISprite> panelRef = panel, pointsRef = points, coinsRef = coins, x5Ref = Sprite(x5);
    Ref<UILabel> scoreRef = results->lbScore, bestRef = results->lbBestScore;
    Ref<UIGrid> gridRef = layout;
    shape.Add([=](bool tall, const UIRect&) {
        if (!panelRef || !pointsRef || !coinsRef || !x5Ref || !scoreRef || !bestRef || !gridRef)
            return;
        panelRef->SetSize(tall ? 680 : 940, tall ? kResultsTallHeight : kResultsWideHeight);
        panelRef->transform().SetLocalPosition({0, tall ? kResultsTallY : kResultsWideY, 0});
        pointsRef->Place(UIAnchor::Top, tall ? Vector2{0, -116} : Vector2{-225, -116});
        coinsRef->Place(UIAnchor::Top, tall ? Vector2{0, -420} : Vector2{225, -116});
        scoreRef->SetSize(tall ? 320 : 400, 40);
        scoreRef->Place(UIAnchor::Top, {tall ? -160.0f : -200.0f, -74});
        bestRef->SetSize(tall ? 320 : 400, 40);
        bestRef->Place(UIAnchor::Top, {tall ? 160.0f : 200.0f, -74});
        if (tall)
            x5Ref->Place(UIAnchor::Top, {0, -740});
        else
            x5Ref->Place(UIAnchor::Bottom, {0, kOfferY});
        // Three buttons to a row below the offer (clear of it while it pulses), or one row at
        // the foot.
        gridRef->maxPerLine = tall ? 3 : 0;
        gridRef->cellWidth = tall ? 220 : 230;
        gridRef->pivot = tall ? Vector2{0.5f, 1} : Vector2{0.5f, 0.5f};
        gridRef->transform().SetLocalPosition({0, tall ? -344.0f : kButtonsWideY, 0});
        gridRef->Reposition();
    });
}

void BuildScreen(GameController& gc) {
    // The follow camera takes the main camera over.
    Camera* main = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>())
        if (camera->gameObject()->tag == "MainCamera") main = camera;
    if (main) {
        main->orthographicSize = kBaseOrthographicSize;
        auto* follow = main->gameObject()->AddComponent<IngameCamera>();
        follow->gc = &gc;
        follow->minVisibleWidth = kMinVisibleWidth;
    }

    GameObject* rootObject = GameObject::Create("IngameUI");
    auto* uiRoot = rootObject->AddComponent<UIRoot>();
    uiRoot->sortingOrder = 1;
    // The run screen keeps the banner's strip clear itself (kBannerRoom), banner or not.
    uiRoot->keepClearOfBottomStrip = false;
    Transform* root = &rootObject->transform();
    auto* screen = rootObject->AddComponent<IngameUIController>();
    screen->gameController = &gc;
    auto* shape = rootObject->AddComponent<ScreenShapeLayout>();
    shape->root = rootObject->GetComponent<UIRoot>();

    // ---- the score and the best score, top centre ------------------------------------------
    UISprite* scorePanel = Panel(root, "Score", 280, 92);
    scorePanel->Place(UIAnchor::Top, {0, -16});
    screen->score = scorePanel->gameObject();
    screen->lbScore = Label(&scorePanel->transform(), "lbScore", "0", 40, kLightText, true);
    screen->lbScore->Place(UIAnchor::Top, {0, -6});
    screen->lbScore->SetSize(260, 50);
    Depth(screen->lbScore.get(), 1);
    screen->lbBest = Label(&scorePanel->transform(), "lbBest", "Best 0", 20, kGreen, true);
    screen->lbBest->Place(UIAnchor::Bottom, {0, 6});
    screen->lbBest->SetSize(260, 28);
    Depth(screen->lbBest.get(), 1);

    // ---- the coin balance, top right ----------------------------------------------------------
    UISprite* coinPanel = Panel(root, "CoinBalance", 200, 64);
    coinPanel->Place(UIAnchor::TopRight, {-16, -16});
    auto* coinIcon = GameObject::Create("Icon", &coinPanel->transform())->AddComponent<UISprite>();
    coinIcon->color = Color::FromRGBA8(0xF2, 0xC1, 0x4E);
    coinIcon->cornerRadius = 18;
    coinIcon->outlineWidth = 3;
    coinIcon->outlineColor = Color::FromRGBA8(0xC9, 0x96, 0x2B);
    coinIcon->SetSize(36, 36);
    coinIcon->Place(UIAnchor::Left, {14, 0});
    coinIcon->depth = 1;
    screen->coinBalance = Label(&coinPanel->transform(), "lbCoin", "0", 26, kLightText, true);
    screen->coinBalance->alignment = UITextAlign::Right;
    screen->coinBalance->SetSize(130, 40);
    screen->coinBalance->Place(UIAnchor::Right, {-14, 0});
    Depth(screen->coinBalance.get(), 1);
    gc.coinButton = coinPanel->gameObject();
    coinPanel->gameObject()->tag = "CoinCounter";  // where in-level coins fly to

    // ---- the level bonus gauge, top left -----------------------------------------------------
    // Six labels of up to "+250%" at 18 px, each with room to pulse to 1.2 times its size.
    constexpr float kBonusCell = 72;
    UISprite* bonusPanel = Panel(root, "LevelBonus", 12 * 2 + 6 * kBonusCell, 92);
    bonusPanel->Place(UIAnchor::TopLeft, {16, -16});
    screen->levelBonusGroup = bonusPanel->gameObject();
    UILabel* bonusTitle =
        Label(&bonusPanel->transform(), "Title", "Level bonus", 18, kOrange, true);
    bonusTitle->Place(UIAnchor::TopLeft, {14, -6});
    bonusTitle->alignment = UITextAlign::Left;
    bonusTitle->SetSize(200, 24);
    Depth(bonusTitle, 1);
    auto* track = GameObject::Create("Track", &bonusPanel->transform())->AddComponent<UISprite>();
    track->color = Color::FromRGBA8(0x1A, 0x1B, 0x2A);
    track->cornerRadius = 6;
    track->SetSize(6 * kBonusCell - 8, 14);
    track->Place(UIAnchor::Top, {0, -34});
    track->depth = 1;
    auto* bonusFill =
        GameObject::Create("Fill", &bonusPanel->transform())->AddComponent<UIFilledSprite>();
    bonusFill->color = kOrange;
    bonusFill->cornerRadius = 6;
    bonusFill->SetSize(6 * kBonusCell - 8, 14);
    bonusFill->Place(UIAnchor::Top, {0, -34});
    bonusFill->depth = 2;
    bonusFill->fillAmount = 0;
    auto* gauge = bonusPanel->gameObject()->AddComponent<BonusProgressUI>();
    gauge->fill = bonusFill;
    gauge->customRemap.keys = {{0, 0}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        UILabel* l = Label(&bonusPanel->transform(), ("lbl" + std::to_string(i)).c_str(), "", 18,
                           kLightText, true);
        l->SetSize(kBonusCell - 4, 24);
        l->wrap = false;
        l->overflow = UIOverflow::Shrink;
        l->Place(UIAnchor::BottomLeft, {14 + kBonusCell * static_cast<float>(i), 8});
        Depth(l, 2);
        gauge->lbls[static_cast<size_t>(i)] = l;
        auto* pulse = l->gameObject()->AddComponent<TweenScale>();
        pulse->from = {1, 1, 1};
        pulse->to = {1.2f, 1.2f, 1};
        pulse->duration = 0.5f;
        pulse->style = TweenStyle::PingPong;
        pulse->SetEnabled(false);
        gauge->pulses[static_cast<size_t>(i)] = pulse;
    }

    // ---- the in-run panel: everything shown before and during the run -----------------------
    GameObject* simulating = Group(root, "Simulating");
    screen->simulating = simulating;
    Transform* sim = &simulating->transform();

    // The power bar and the launch, reset and ready buttons, bottom centre.
    // The bar's face (its panel, title and track) shows only while the bar is used; the buttons
    // stand on their own during the run, so no empty panel stays behind.
    GameObject* barGroup = Group(sim, "PowerBar");
    UISprite* barPanel = Panel(&barGroup->transform(), "Face", 560, 150);
    barPanel->Place(UIAnchor::Bottom, {0, 16 + kBannerRoom});
    auto* bar = barGroup->AddComponent<PowerBar>();
    bar->face = barPanel->gameObject();
    bar->gc = &gc;
    screen->pBar = bar;
    UILabel* powerTitle = Label(&barPanel->transform(), "Title", "POWER", 20, kOrange, true);
    powerTitle->Place(UIAnchor::TopLeft, {20, -10});
    powerTitle->alignment = UITextAlign::Left;
    powerTitle->SetSize(100, 26);
    Depth(powerTitle, 1);
    auto* barTrack = GameObject::Create("Track", &barPanel->transform())->AddComponent<UISprite>();
    barTrack->color = Color::FromRGBA8(0x1A, 0x1B, 0x2A);
    barTrack->cornerRadius = 8;
    barTrack->SetSize(400, 26);
    barTrack->Place(UIAnchor::Top, {50, -12});
    barTrack->depth = 1;
    auto* barFill =
        GameObject::Create("Fill", &barPanel->transform())->AddComponent<UIFilledSprite>();
    barFill->color = kOrange;
    barFill->cornerRadius = 8;
    barFill->SetSize(400, 26);
    barFill->Place(UIAnchor::Top, {50, -12});
    barFill->depth = 2;
    barFill->fillAmount = 0;
    bar->imageSprite = barFill;

    UIButton* launch =
        Button(&barGroup->transform(), "Dismount", "Hold to launch", 300, 72, kGreen, 28);
    PlaceButton(launch, UIAnchor::Bottom, {0, 34 + kBannerRoom}, 2);
    auto* hold = launch->gameObject()->AddComponent<HoldButton>();
    Ref<PowerBar> barRef = bar;
    hold->onDown = [barRef] {
        if (barRef) barRef->dismountDown();
    };
    hold->onUp = [barRef] {
        if (barRef) barRef->dismountUp();
    };
    bar->dismount = launch->gameObject();
    auto* launchPulse = launch->gameObject()->AddComponent<TweenScale>();
    launchPulse->from = {1, 1, 1};
    launchPulse->to = {1.04f, 1.04f, 1};
    launchPulse->duration = 0.7f;
    launchPulse->style = TweenStyle::PingPong;
    bar->dismountPulse = launchPulse;
    UIButton* reset = Button(&barGroup->transform(), "Reset", "Start again", 300, 72, kOrange, 28);
    PlaceButton(reset, UIAnchor::Bottom, {0, 34 + kBannerRoom}, 2);
    reset->Bind([barRef] {
        if (barRef) barRef->resetDismount();
    });
    bar->reset = reset->gameObject();
    UIButton* end = Button(&barGroup->transform(), "End", "End run", 300, 72, kOrange, 28);
    PlaceButton(end, UIAnchor::Bottom, {0, 34 + kBannerRoom}, 2);
    Ref<GameController> controller = &gc;
    end->Bind([controller] {
        if (controller) controller->endGame();
    });
    bar->end = end->gameObject();
    UIButton* ready = Button(&barGroup->transform(), "Ready", "Ready", 300, 72, kGreen, 28);
    PlaceButton(ready, UIAnchor::Bottom, {0, 34 + kBannerRoom}, 2);
    ready->Bind([barRef] {
        if (barRef) barRef->readyDismount();
    });
    bar->ready = ready->gameObject();

    // The run's own buttons (eject, kit) and pause, bottom right.
    GameObject* bottomSim = Group(sim, "BottomSimulating");
    screen->groupBottomSimulating = bottomSim;
    GameObject* simGrid = Group(&bottomSim->transform(), "SimulatingGrid");
    auto* simLayout = simGrid->AddComponent<UIGrid>();
    simLayout->arrangement = UIGridArrangement::Vertical;
    simLayout->cellWidth = 200;
    simLayout->cellHeight = 76;
    simLayout->pivot = {1, 0};
    // Placed at the root's bottom-right corner by the shape rules below.
    screen->simulatingGrid = simLayout;
    UIButton* pauseButton = Button(&simGrid->transform(), "PauseButton", "Pause", 180, 64, kGrey);
    pauseButton->Bind([controller] {
        if (controller) controller->pauseGame();
    });
    UIButton* eject = Button(&simGrid->transform(), "EjectButton", "Eject", 180, 64, kRed);
    eject->Bind([controller] {
        if (controller) controller->Eject();
    });
    UIButton* useKit = Button(&simGrid->transform(), "UseKitButton", "Use kit", 180, 64, kBlue);
    useKit->Bind([controller] {
        if (controller) controller->UseKit();
    });
    for (UIButton* b : {pauseButton, eject, useKit}) {
        Sprite(b)->depth = 2;
        ButtonLabel(b)->depth = 3;
    }
    // The controller shows and hides these with the vehicle and kit.
    for (Ref<GameObject>* old : {&gc.ejectButton, &gc.useKitButton})
        if (*old) Destroy(old->get());
    gc.ejectButton = eject->gameObject();
    gc.useKitButton = useKit->gameObject();
    eject->gameObject()->SetActive(false);
    useKit->gameObject()->SetActive(false);

    // Prop placing: clear the slots, bottom left.
    GameObject* bottomProps = Group(sim, "BottomPropPlacing");
    screen->groupBottomPropPlacing = bottomProps;
    UIButton* clear =
        Button(&bottomProps->transform(), "ClearProps", "Clear props", 220, 64, kGrey);
    PlaceButton(clear, UIAnchor::BottomLeft, {16, 16 + kBannerRoom}, 2);
    clear->Bind([controller] {
        if (controller) controller->ClearProps();
    });

    // The set-up picker, right side, before the launch.
    // Right of the power bar (which spans 560 in the middle) and below the coin balance.
    UISprite* picker = Panel(sim, "SetupPicker", 320, 520);
    picker->Place(UIAnchor::TopRight, {-16, -92});
    screen->tmShowButtonReady = picker->gameObject();
    auto* choose = picker->gameObject()->AddComponent<SetupPicker>();
    choose->gc = &gc;
    Ref<SetupPicker> pick = choose;
    UILabel* pickTitle = Label(&picker->transform(), "Title", "Your set-up", 24, kLightText, true);
    pickTitle->Place(UIAnchor::Top, {0, -10});
    pickTitle->SetSize(300, 32);
    Depth(pickTitle, 1);
    auto row = [&](const char* name, const char* caption, float y, SetupPicker::Row r) {
        return PickerRow(&picker->transform(), name, caption, y, [pick, r](int d) {
            if (pick) pick->Step(r, d);
        });
    };
    choose->dollLabel = row("Doll", "DOLL", 168, SetupPicker::Row::Doll);
    choose->vehicleLabel = row("Vehicle", "VEHICLE", 96, SetupPicker::Row::Vehicle);
    choose->kitLabel = row("Kit", "KIT", 24, SetupPicker::Row::Kit);
    choose->poseLabel = row("Pose", "POSE", -48, SetupPicker::Row::Pose);
    choose->levelLabel = row("Level", "LEVEL", -120, SetupPicker::Row::Level);
    // Inside the panel's foot: 64 high, 16 clear of the panel's edge.
    GameObject* propsRow = Group(&picker->transform(), "PropsRow");
    propsRow->transform().SetLocalPosition({0, -260 + 16 + 32, 0});
    UIButton* props =
        Button(&propsRow->transform(), "PropsButton", "Place props", 280, 64, kOrange);
    Sprite(props)->depth = 3;
    ButtonLabel(props)->depth = 4;
    props->Bind([controller] {
        if (controller) controller->selectProps();
    });
    if (gc.propsButton) Destroy(gc.propsButton.get());
    gc.propsButton = props->gameObject();
    props->gameObject()->SetActive(false);
    screen->buttonProp = propsRow;

    // While props are placed: the slot and its prop.
    UISprite* slots = Panel(&bottomProps->transform(), "SlotPicker", 360, 180);
    slots->Place(UIAnchor::Right, {-16, 0});
    choose->slotLabel = Label(&slots->transform(), "Slot", "Slot 1", 22, kLightText, true);
    choose->slotLabel->Place(UIAnchor::Top, {0, -14});
    choose->slotLabel->SetSize(320, 30);
    Depth(choose->slotLabel.get(), 1);
    UIButton* prevSlot = Button(&slots->transform(), "PrevSlot", "< Slot", 150, 64, kBlue);
    PlaceButton(prevSlot, UIAnchor::Center, {-80, -6}, 2)->Bind([pick] {
        if (pick) pick->StepSlot(-1);
    });
    UIButton* nextSlot = Button(&slots->transform(), "NextSlot", "Slot >", 150, 64, kBlue);
    PlaceButton(nextSlot, UIAnchor::Center, {80, -6}, 2)->Bind([pick] {
        if (pick) pick->StepSlot(+1);
    });
    UIButton* nextProp = Button(&slots->transform(), "NextProp", "Next prop", 310, 64, kOrange);
    PlaceButton(nextProp, UIAnchor::Bottom, {0, 8}, 2)->Bind([pick] {
        if (pick) pick->StepProp(+1);
    });

    // ---- keys, bottom left --------------------------------------------------------------------
    UISprite* keysPanel = Panel(sim, "KeysPanel", 330, 76);
    keysPanel->Place(UIAnchor::BottomLeft, {16, 96 + kBannerRoom});
    screen->keyHints = Label(&keysPanel->transform(), "KeyHints", "", 18, kLightText);
    screen->keyHints->SetSize(310, 66);
    screen->keyHints->wrap = true;
    Depth(screen->keyHints.get(), 1);

    // ---- the mission banner, sliding down from above the top edge ---------------------------
    UISprite* banner = Panel(root, "PanelMission", 560, 84);
    banner->Place(UIAnchor::Top, {0, 120});
    banner->depth = 5;
    auto* mission = banner->gameObject()->AddComponent<PanelMission>();
    auto* slide = banner->gameObject()->AddComponent<TweenPosition>();
    slide->from = {0, 120, 0};
    slide->to = {0, -124, 0};
    slide->duration = 0.35f;
    slide->ease = TweenEase::EaseOut;
    slide->ignoreTimeScale = false;
    slide->SetEnabled(false);
    mission->tweener = slide;
    mission->lbDesc = Label(&banner->transform(), "lbDesc", "", 22, kLightText, true);
    mission->lbDesc->Place(UIAnchor::Top, {0, -8});
    mission->lbDesc->SetSize(520, 32);
    Depth(mission->lbDesc.get(), 6);
    UISprite* rewardCard = Card(&banner->transform(), "RewardCard", 520, 32);
    rewardCard->Place(UIAnchor::Bottom, {0, 8});
    rewardCard->depth = 6;
    mission->lbReward = Label(&rewardCard->transform(), "lbReward", "", 20, kDarkText, true);
    mission->lbReward->SetSize(480, 28);
    Depth(mission->lbReward.get(), 7);
    auto* tick = GameObject::Create("Tick", &rewardCard->transform())->AddComponent<UILabel>();
    tick->SetFontSize(22);
    tick->SetText("\u2714");
    tick->color = kGreen;
    tick->SetSize(30, 30);
    tick->Place(UIAnchor::Right, {-6, 0});
    tick->depth = 7;
    mission->tickicon = tick->gameObject();
    tick->gameObject()->SetActive(false);
    screen->panelMission = mission;

    // ---- the pause panel ------------------------------------------------------------------------
    UISprite* pausePanel = Panel(root, "Pause", 520, 340);
    pausePanel->depth = 20;
    screen->pause = pausePanel->gameObject();
    UILabel* pauseTitle = Label(&pausePanel->transform(), "Title", "Paused", 40, kLightText, true);
    pauseTitle->Place(UIAnchor::Top, {0, -24});
    pauseTitle->SetSize(400, 52);
    Depth(pauseTitle, 21);
    UIButton* resume = Button(&pausePanel->transform(), "Resume", "Go on", 360, 72, kGreen, 28);
    PlaceButton(resume, UIAnchor::Center, {0, 10}, 21)->Bind([controller] {
        if (controller) controller->resumeGame();
    });
    UIButton* again =
        Button(&pausePanel->transform(), "Again", "Start again", 360, 72, kOrange, 28);
    PlaceButton(again, UIAnchor::Center, {-0.0f, -80}, 21)->Bind([controller] {
        if (controller) controller->resetSimulate();
    });
    pausePanel->gameObject()->SetActive(false);

    // ---- the revival offer: a card with its own ring countdown and two buttons ---------------
    UISprite* revival = Panel(root, "Revival", 620, 330);
    revival->depth = 30;
    revival->outlineWidth = 4;
    revival->outlineColor = kGreen;
    screen->lightingRevival = revival->gameObject();
    UILabel* revTitle =
        Label(&revival->transform(), "Title", "Second chance?", 36, kLightText, true);
    revTitle->Place(UIAnchor::Top, {70, -28});
    revTitle->SetSize(420, 46);
    revTitle->alignment = UITextAlign::Left;
    Depth(revTitle, 31);
    UILabel* revBody =
        Label(&revival->transform(), "Body",
              "Watch a short advert and the doll gets back up for more.", 22, kLightText);
    revBody->Place(UIAnchor::Top, {70, -84});
    revBody->SetSize(420, 64);
    revBody->alignment = UITextAlign::Left;
    revBody->wrap = true;
    Depth(revBody, 31);
    auto* ringBack =
        GameObject::Create("RingBack", &revival->transform())->AddComponent<UISprite>();
    ringBack->color = Color::FromRGBA8(0x1A, 0x1B, 0x2A);
    ringBack->cornerRadius = 50;
    ringBack->SetSize(100, 100);
    ringBack->Place(UIAnchor::TopLeft, {36, -30});
    ringBack->depth = 31;
    auto* ring = GameObject::Create("Ring", &revival->transform())->AddComponent<UIFilledSprite>();
    ring->fillDirection = UIFillDirection::Radial360;
    ring->cornerRadius = 50;  // a disc, drained clockwise
    ring->color = kGreen;
    ring->SetSize(100, 100);
    ring->Place(UIAnchor::TopLeft, {36, -30});
    ring->depth = 32;
    screen->revivalRing = ring;
    auto* ringHole =
        GameObject::Create("RingHole", &revival->transform())->AddComponent<UISprite>();
    ringHole->color = UISprite::kPanelColor;
    ringHole->color.a = 1;
    ringHole->cornerRadius = 38;
    ringHole->SetSize(76, 76);
    ringHole->Place(UIAnchor::TopLeft, {48, -42});
    ringHole->depth = 33;
    screen->revivalSeconds = Label(&ringHole->transform(), "Seconds", "4", 30, kLightText, true);
    screen->revivalSeconds->SetSize(70, 40);
    Depth(screen->revivalSeconds.get(), 34);
    Ref<IngameUIController> screenRef = screen;
    UIButton* revive =
        Button(&revival->transform(), "ReviveButton", "Revive  (advert)", 300, 72, kGreen, 26);
    PlaceButton(revive, UIAnchor::Bottom, {-140, 28}, 31)->Bind([screenRef] {
        if (screenRef) screenRef->ClickRevival();
    });
    UIButton* noThanks =
        Button(&revival->transform(), "NoThanksButton", "No thanks", 220, 72, kGrey, 26);
    PlaceButton(noThanks, UIAnchor::Bottom, {170, 28}, 31)->Bind([screenRef] {
        if (screenRef) screenRef->ClickRevivalNoThanks();
    });
    revival->gameObject()->SetActive(false);

    BuildResults(root, *screen, gc, *shape);

    // A tall window: the score drops below the level bonus and the coins (the three do not fit
    // side by side in 720 units), the mission banner and the set-up picker below it, the key
    // hints above the power bar. The run's buttons keep to the real bottom-right corner.
    Ref<UISprite> scoreRef = scorePanel, pickerRef = picker, keysRef = keysPanel;
    Ref<TweenPosition> slideRef = slide;
    Ref<UIGrid> simGridRef = simLayout;
    shape->Add([=](bool tall, const UIRect& rect) {
        if (scoreRef) scoreRef->Place(UIAnchor::Top, {0, tall ? -124.0f : -16.0f});
        // Tall: on the left, behind the doll, clear of the way ahead that the camera shows.
        if (pickerRef) {
            if (tall)
                pickerRef->Place(UIAnchor::TopLeft, {16, -232});
            else
                pickerRef->Place(UIAnchor::TopRight, {-16, -92});
        }
        if (keysRef)
            keysRef->Place(UIAnchor::BottomLeft, {16, (tall ? 182.0f : 96.0f) + kBannerRoom});
        if (slideRef) slideRef->to = {0, tall ? -232.0f : -124.0f, 0};
        if (simGridRef)
            simGridRef->transform().SetLocalPosition(
                {rect.xMax - 16 - 100, rect.yMin + kBannerRoom + 16 + 32, 0});
    });

    // The end-of-run countdown: large orange digits on a dark disc, so they read on every sky.
    if (UILabel* count = gc.lbCount.get()) {
        count->color = kOrange;
        // Clear of the doll and its ride, which the camera keeps in the middle: at the right,
        // below the coin balance.
        count->SetFontSize(96);
        // A box of its own size, so the disc stays where it is put whatever the digit's width
        // (a label that fits itself to its text would pull the disc past the screen's edge).
        count->overflow = UIOverflow::Overflow;
        count->SetSize(160, 140);
        // The disc stands in for the plain text panel behind the label.
        for (int i = 0; i < count->transform().childCount(); ++i)
            if (GameObject* child = count->transform().GetChild(i)->gameObject();
                child->name == "Panel")
                child->SetActive(false);
        count->Place(UIAnchor::TopRight, {-16, -96});
        auto* disc = GameObject::Create("Disc", &count->transform())->AddComponent<UISprite>();
        disc->color = UISprite::kPanelColor;
        disc->cornerRadius = 70;
        disc->SetSize(140, 140);
        disc->depth = count->depth - 1;
    }
}

}  // namespace

void RegisterIngameScreens() {
    AddGameplaySceneBuilder("ingame-screens", BuildScreen);
    RegisterShopScreens();
}

}  // namespace crashlab
