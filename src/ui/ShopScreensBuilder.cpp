#include "ui/ShopScreensBuilder.h"

#include "gameplay/GameController.h"
#include "gameplay/GameplayScene.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "services/ScreenStyle.h"
#include "ui/EndgameUIController.h"
#include "ui/IngameShopUIKitProp.h"
#include "ui/IngameShopUIVehicleDoll.h"
#include "ui/RewardVehicleUI.h"
#include "ui/ShopItemUIKitProp.h"
#include "ui/ShopItemUIVehicleDoll.h"
#include "ui/UnlockShopItemUI.h"

namespace crashlab {
namespace {

using namespace style;

// A dark veil over the whole screen behind a dialog: the run's screen stays visible but
// faded, and nothing behind the dialog takes a tap.
void Veil(UISprite* dialog) {
    auto* veil = GameObject::Create("Veil", &dialog->transform())->AddComponent<UISprite>();
    veil->color = Color{0, 0, 0, 0.5f};
    veil->SetSize(6000, 6000);
    veil->depth = dialog->depth - 1;
}

constexpr float kCellWidth = 200;
constexpr float kCellHeight = 190;

// One card of the list: picture, name, price or advert badge, progress, lock.
ShopItemUIKitProp* MakeEntry(Transform* parent) {
    UISprite* card = Card(parent, "Item", kCellWidth - 12, kCellHeight - 12);
    card->depth = 42;
    auto* entry = card->gameObject()->AddComponent<ShopItemUIKitProp>();
    auto* button = card->gameObject()->AddComponent<UIButton>();
    Ref<ShopItemUIKitProp> self = entry;
    button->Bind([self] {
        if (self) self->clickItem();
    });
    auto* picture = GameObject::Create("Picture", &card->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 8;
    picture->SetSize(150, 72);
    picture->Place(UIAnchor::Top, {0, -10});
    picture->depth = 43;
    entry->sprItem = picture;
    entry->lbName = Label(&card->transform(), "Name", "", 20, kDarkText, true);
    entry->lbName->SetSize(180, 26);
    entry->lbName->overflow = UIOverflow::Shrink;
    entry->lbName->Place(UIAnchor::Top, {0, -88});
    entry->lbName->depth = 44;
    UISprite* price = Panel(&card->transform(), "Price", 120, 34);
    price->cornerRadius = 8;
    price->Place(UIAnchor::Bottom, {0, 10});
    price->depth = 44;
    entry->sprPrice = price;
    entry->lbPrice = Label(&price->transform(), "lbPrice", "", 20, kLightText, true);
    entry->lbPrice->SetSize(110, 30);
    entry->lbPrice->depth = 45;
    UISprite* ads = Panel(&card->transform(), "Ads", 120, 34);
    ads->color = kOrange;
    ads->cornerRadius = 8;
    ads->Place(UIAnchor::Bottom, {0, 10});
    ads->depth = 44;
    entry->sprAds = ads;
    auto* adsButton = ads->gameObject()->AddComponent<UIButton>();
    adsButton->Bind([self] {
        if (self) self->ClickWatchVideo();
    });
    entry->watchVideoButton = ads->gameObject();
    UILabel* adsText = Label(&ads->transform(), "Text", "Try (ad)", 18, kDarkText, true);
    adsText->SetSize(110, 30);
    adsText->depth = 45;
    GameObject* bonus = GameObject::Create("Bonus", &card->transform());
    entry->bonusGroup = bonus;
    entry->lbBonus = Label(&bonus->transform(), "lbBonus", "", 18, kOrange, true);
    entry->lbBonus->SetSize(70, 24);
    entry->lbBonus->Place(UIAnchor::TopRight, {-4, -4});
    entry->lbBonus->depth = 46;
    auto* fill =
        GameObject::Create("UnlockFill", &card->transform())->AddComponent<UIFilledSprite>();
    fill->color = Color{0, 0, 0, 0.35f};
    fill->SetSize(150, 72);
    fill->Place(UIAnchor::Top, {0, -10});
    fill->depth = 44;
    entry->unlockFill = fill;
    entry->lbProgress = Label(&card->transform(), "lbProgress", "", 22, kLightText, true);
    entry->lbProgress->SetSize(100, 30);
    entry->lbProgress->Place(UIAnchor::Top, {0, -34});
    entry->lbProgress->depth = 47;
    UILabel* lock = Label(&card->transform(), "Locker", "LOCKED", 18, kRed, true);
    lock->SetSize(90, 24);
    lock->Place(UIAnchor::TopLeft, {4, -4});
    lock->depth = 46;
    entry->locker = lock->gameObject();
    UILabel* eventOnly = Label(&card->transform(), "EventOnly", "Event", 20, kOrange, true);
    eventOnly->SetSize(110, 30);
    eventOnly->Place(UIAnchor::Bottom, {0, 12});
    eventOnly->depth = 45;
    entry->eventButton = eventOnly->gameObject();
    return entry;
}

constexpr float kPanelCellWidth = 160;
constexpr float kPanelCellHeight = 150;
constexpr float kPanelListWidth = 660;
constexpr float kPanelListHeight = 470;

// One card of the doll and vehicle panel: picture, name, price, progress, lock.
ShopItemUIVehicleDoll* MakePanelEntry(Transform* parent) {
    UISprite* card = Card(parent, "Item", kPanelCellWidth - 12, kPanelCellHeight - 12);
    card->depth = 72;
    auto* entry = card->gameObject()->AddComponent<ShopItemUIVehicleDoll>();
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* button = card->gameObject()->AddComponent<UIButton>();
    Ref<ShopItemUIVehicleDoll> self = entry;
    button->Bind([self] {
        if (self) self->ClickThis();
    });
    GameObject* group = GameObject::Create("ItemGroup", &card->transform());
    entry->itemGroup = group;
    auto* picture = GameObject::Create("Picture", &group->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 8;
    picture->SetSize(130, 60);
    picture->Place(UIAnchor::Top, {0, -8});
    picture->depth = 73;
    entry->sprItem = picture;
    auto* fill =
        GameObject::Create("UnlockFill", &group->transform())->AddComponent<UIFilledSprite>();
    fill->color = Color{0, 0, 0, 0.35f};
    fill->SetSize(130, 60);
    fill->Place(UIAnchor::Top, {0, -8});
    fill->depth = 74;
    entry->unlockFill = fill;
    entry->lbProgress = Label(&card->transform(), "lbProgress", "", 20, kLightText, true);
    entry->lbProgress->SetSize(100, 26);
    entry->lbProgress->Place(UIAnchor::Top, {0, -24});
    entry->lbProgress->depth = 75;
    entry->lbName = Label(&card->transform(), "Name", "", 20, kDarkText, true);
    entry->lbName->SetSize(140, 26);
    entry->lbName->overflow = UIOverflow::Shrink;
    entry->lbName->Place(UIAnchor::Top, {0, -72});
    entry->lbName->depth = 75;
    entry->lbPrice = Label(&card->transform(), "lbPrice", "", 20, kOrange, true);
    entry->lbPrice->SetSize(140, 26);
    entry->lbPrice->Place(UIAnchor::Bottom, {0, 6});
    entry->lbPrice->depth = 75;
    UILabel* lock = Label(&card->transform(), "Locker", "LOCKED", 18, kRed, true);
    lock->SetSize(90, 24);
    lock->Place(UIAnchor::TopLeft, {4, -4});
    lock->depth = 76;
    entry->locker = lock->gameObject();
    return entry;
}

IngameShopUIVehicleDoll* BuildVehicleDollPanel(GameController& gc, Transform* root) {
    auto* panel = root->gameObject()->AddComponent<IngameShopUIVehicleDoll>();
    panel->gc = &gc;
    panel->makeEntry = MakePanelEntry;
    UISprite* dialog = Panel(root, "VehicleDollPanel", 1140, 600);
    dialog->depth = 70;
    Veil(dialog);
    panel->dialog = dialog->gameObject();
    Transform* d = &dialog->transform();
    panel->lbTitle = Label(d, "Title", "", 30, kLightText, true);
    panel->lbTitle->SetSize(600, 40);
    panel->lbTitle->Place(UIAnchor::TopLeft, {24, -20});
    panel->lbTitle->depth = 71;
    auto* view = GameObject::Create("List", d)->AddComponent<UISprite>();
    view->color = Color{1, 1, 1, 0.06f};
    view->cornerRadius = 10;
    view->SetSize(kPanelListWidth, kPanelListHeight);
    view->Place(UIAnchor::Bottom, {20 + kPanelListWidth / 2 - 570, 24});
    view->depth = 71;
    auto* scroll = view->gameObject()->AddComponent<UIScrollView>();
    scroll->disableDragIfFits = true;
    panel->scrollView = scroll;
    auto* grid = GameObject::Create("Grid", &view->transform())->AddComponent<UIGrid>();
    grid->cellWidth = kPanelCellWidth;
    grid->cellHeight = kPanelCellHeight;
    grid->maxPerLine = 4;
    grid->pivot = {0, 1};
    grid->transform().SetLocalPosition({-kPanelListWidth / 2 + kPanelCellWidth / 2 + 10,
                                        kPanelListHeight / 2 - kPanelCellHeight / 2 - 6, 0});
    panel->grid = grid;

    // The details of the shown item, on the right.
    GameObject* info = GameObject::Create("Info", d);
    info->transform().SetLocalPosition({350, -10, 0});
    Transform* i = &info->transform();
    panel->lbItemName = Label(i, "lbItemName", "", 30, kLightText, true);
    panel->lbItemName->SetSize(400, 40);
    panel->lbItemName->overflow = UIOverflow::Shrink;
    panel->lbItemName->transform().SetLocalPosition({0, 210, 0});
    panel->lbItemName->depth = 71;
    GameObject* itemGroup = GameObject::Create("ItemGroup", i);
    panel->itemGroup = itemGroup;
    auto* picture =
        GameObject::Create("Picture", &itemGroup->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 10;
    picture->SetSize(300, 150);
    picture->transform().SetLocalPosition({0, 90, 0});
    picture->depth = 71;
    panel->sprItem = picture;
    panel->lbProgress = Label(&itemGroup->transform(), "lbProgress", "", 24, kLightText);
    panel->lbProgress->SetSize(400, 32);
    panel->lbProgress->transform().SetLocalPosition({0, 0, 0});
    panel->lbProgress->depth = 71;
    panel->lbBonus = Label(i, "lbBonus", "", 24, kOrange, true);
    panel->lbBonus->SetSize(400, 32);
    panel->lbBonus->transform().SetLocalPosition({0, -32, 0});
    panel->lbBonus->depth = 71;
    Ref<IngameShopUIVehicleDoll> self = panel;

    GameObject* owned = GameObject::Create("Owned", i);
    panel->ownedGroup = owned;
    UIButton* use = Button(&owned->transform(), "Use", "Use", 300, 72, kGreen, 28);
    use->transform().SetLocalPosition({0, -140, 0});
    use->GetComponent<UISprite>()->depth = 71;
    ButtonLabel(use)->depth = 72;
    use->Bind([self] {
        if (self) self->ClickUse();
    });

    GameObject* notOwned = GameObject::Create("NotOwned", i);
    panel->notOwnedGroup = notOwned;
    UILabel* buyFor = Label(&notOwned->transform(), "BuyFor", "Buy for", 20, kLightText);
    buyFor->SetSize(300, 26);
    buyFor->transform().SetLocalPosition({0, -68, 0});
    buyFor->depth = 71;
    UIButton* buy = Button(&notOwned->transform(), "Buy", "", 300, 64, kGreen, 26);
    buy->transform().SetLocalPosition({0, -110, 0});
    buy->GetComponent<UISprite>()->depth = 71;
    panel->sprBuy = buy->GetComponent<UISprite>();
    panel->lbPrice = ButtonLabel(buy);
    panel->lbPrice->depth = 72;
    buy->Bind([self] {
        if (self) self->ClickUnlock();
    });
    UIButton* ads = Button(&notOwned->transform(), "WatchAds", "", 300, 78, kOrange, 22);
    ads->transform().SetLocalPosition({0, -190, 0});
    ads->GetComponent<UISprite>()->depth = 71;
    panel->lbWatchAds = ButtonLabel(ads);
    panel->lbWatchAds->SetSize(290, 72);
    panel->lbWatchAds->depth = 72;
    ads->Bind([self] {
        if (self) self->ClickWatchADS();
    });

    UIButton* close = Button(d, "Close", "Close", 160, 64, kGrey);
    close->GetComponent<UISprite>()->Place(UIAnchor::TopRight, {-12, -10});
    close->GetComponent<UISprite>()->depth = 71;
    ButtonLabel(close)->depth = 72;
    close->Bind([self] {
        if (self) self->ClickClose();
    });
    dialog->gameObject()->SetActive(false);
    return panel;
}

void BuildShop(GameController& gc) {
    GameObject* root = GameObject::Create("ShopScreens");
    // Above the in-run screen, which stays beneath the lists.
    root->AddComponent<UIRoot>()->sortingOrder = 2;
    auto* list = root->AddComponent<IngameShopUIKitProp>();
    list->gc = &gc;
    list->makeEntry = MakeEntry;
    UISprite* dialog = Panel(&root->transform(), "ItemList", 1080, 520);
    dialog->depth = 40;
    Veil(dialog);
    list->dialog = dialog->gameObject();
    list->banner = Label(&dialog->transform(), "Banner", "", 30, kLightText, true);
    list->banner->SetSize(700, 40);
    list->banner->Place(UIAnchor::Top, {0, -16});
    list->banner->depth = 41;
    auto* grid = GameObject::Create("Grid", &dialog->transform())->AddComponent<UIGrid>();
    grid->cellWidth = kCellWidth;
    grid->cellHeight = kCellHeight;
    grid->maxPerLine = 5;
    grid->pivot = {0.5f, 1};
    grid->transform().SetLocalPosition({0, 110, 0});
    list->grid = grid;
    Ref<IngameShopUIKitProp> shop = list;
    UIButton* close = Button(&dialog->transform(), "Close", "Close", 160, 64, kGrey);
    close->GetComponent<UISprite>()->Place(UIAnchor::TopRight, {-12, -8});
    close->GetComponent<UISprite>()->depth = 41;
    ButtonLabel(close)->depth = 42;
    close->Bind([shop] {
        if (shop) shop->hide();
    });
    dialog->gameObject()->SetActive(false);
    list->vehicleDollPanel = BuildVehicleDollPanel(gc, &root->transform());

    // The unlock announcement.
    UISprite* announce = Panel(&root->transform(), "UnlockShopItemUI", 560, 330);
    announce->depth = 60;
    Veil(announce);
    announce->outlineWidth = 4;
    announce->outlineColor = kOrange;
    auto* ui = root->AddComponent<UnlockShopItemUI>();
    ui->panel = announce->gameObject();
    ui->lbName = Label(&announce->transform(), "lbName", "", 34, kLightText, true);
    ui->lbName->SetSize(520, 44);
    ui->lbName->Place(UIAnchor::Top, {0, -20});
    ui->lbName->depth = 61;
    auto* picture = GameObject::Create("Picture", &announce->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 10;
    picture->SetSize(220, 120);
    picture->Place(UIAnchor::Center, {0, 10});
    picture->depth = 61;
    ui->sprItem = picture;
    Ref<UnlockShopItemUI> ref = ui;
    UIButton* trial = Button(&announce->transform(), "Trial", "Ride it now", 240, 64, kGreen);
    trial->GetComponent<UISprite>()->Place(UIAnchor::Bottom, {-130, 18});
    trial->GetComponent<UISprite>()->depth = 61;
    ButtonLabel(trial)->depth = 62;
    trial->Bind([ref] {
        if (ref) ref->ClickTrial();
    });
    UIButton* closeAnnounce = Button(&announce->transform(), "Close", "Close", 200, 64, kGrey);
    closeAnnounce->GetComponent<UISprite>()->Place(UIAnchor::Bottom, {140, 18});
    closeAnnounce->GetComponent<UISprite>()->depth = 61;
    ButtonLabel(closeAnnounce)->depth = 62;
    closeAnnounce->Bind([ref] {
        if (ref) ref->ClickClose();
    });
    announce->gameObject()->SetActive(false);

    // The unlock-progress tile, at the bottom left of the results panel.
    if (auto* results = FindObjectOfType<EndgameUIController>(true)) {
        UISprite* tile = Card(&results->transform(), "RewardItem", 200, 150);
        tile->Place(UIAnchor::BottomLeft, {16, 16});
        tile->depth = 24;
        tile->outlineWidth = 4;
        tile->outlineColor = kGrey;
        auto* reward = tile->gameObject()->AddComponent<RewardVehicleUI>();
        reward->frame = tile;
        auto* picture = GameObject::Create("Picture", &tile->transform())->AddComponent<UISprite>();
        picture->color = kBlue;
        picture->cornerRadius = 8;
        picture->SetSize(150, 80);
        picture->Place(UIAnchor::Top, {0, -10});
        picture->depth = 25;
        reward->picture = picture;
        auto* fill = GameObject::Create("Fill", &tile->transform())->AddComponent<UIFilledSprite>();
        fill->color = kGreen;
        fill->fillDirection = UIFillDirection::Horizontal;
        fill->SetSize(170, 16);
        fill->Place(UIAnchor::Bottom, {0, 36});
        fill->depth = 26;
        reward->fill = fill;
        reward->lbPercent = Label(&tile->transform(), "lbPercent", "0%", 22, kDarkText, true);
        reward->lbPercent->SetSize(170, 28);
        reward->lbPercent->Place(UIAnchor::Bottom, {0, 4});
        reward->lbPercent->depth = 26;
        auto* button = tile->gameObject()->AddComponent<UIButton>();
        Ref<RewardVehicleUI> self = reward;
        button->Bind([self] {
            if (self) self->ClickReward();
        });
        reward->button = button;
        results->rewardItem = reward;
        tile->gameObject()->SetActive(false);
    }
}

}  // namespace

void RegisterShopScreens() {
    AddGameplaySceneBuilder("shop-screens", BuildShop);
}

}  // namespace crashlab
