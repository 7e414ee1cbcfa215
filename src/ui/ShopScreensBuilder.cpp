/*
 * Builds the in-run shop screens in code: the item list, the doll and vehicle panel, the unlock
 * announcement and the progress tile on the results panel. RegisterShopScreens hands BuildShop to
 * the gameplay scene, and BuildShop creates the widgets, stores them in the fields of the screen
 * components and binds the buttons. The card factories are passed to the list and the panel as
 * makeEntry. Layout callbacks rearrange the list, the panel and the tile for wide or tall roots.
 * The three dialogs share one root and are kept apart by depth: the list from 40, the announcement
 * from 60, the panel from 70.
 */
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
#include "ui/ScreenShapeLayout.h"
#include "ui/ShopItemUIKitProp.h"
#include "ui/ShopItemUIVehicleDoll.h"
#include "ui/UnlockShopItemUI.h"

namespace crashlab {
namespace {

using namespace style;

// A dark veil over the whole screen behind a dialog: the run's screen stays visible but
// faded, and nothing behind the dialog takes a tap.
void Veil(UISprite* dialog) {
    // The veil is a child of the dialog, so it appears and disappears with it. Its depth is taken
    // from the dialog at this moment, so callers must set the dialog's depth first. The panel at
    // 70 gets a veil at 69, which lies over the list's cards at 42 to 47.
    auto* veil = GameObject::Create("Veil", &dialog->transform())->AddComponent<UISprite>();
    veil->color = Color{0, 0, 0, 0.5f};
    veil->SetSize(6000, 6000);
    veil->depth = dialog->depth - 1;
}

// A cell includes the gap: cards are made 12 smaller both ways, 188 by 200. Five cells take 1000
// of the wide view's 1040, and three take 600 of the tall view's 660.
constexpr float kCellWidth = 200;
constexpr float kCellHeight = 212;
// The item list: a scrolled area below the banner; five cards across a wide root, three across
// a tall one.
constexpr float kListDialogWidth = 1080, kListDialogHeight = 540;
// Two rows of 212 and the 6 unit top margin take 430 of the 436, so two full rows show without
// scrolling.
constexpr float kListViewWidth = 1040, kListViewHeight = 436;
// The tall view fits four full rows: 6 + 4 × 212 = 854 of its 896.
constexpr float kTallListDialogWidth = 700, kTallListDialogHeight = 1000;
constexpr float kTallListViewWidth = 660, kTallListViewHeight = 896;
// Every card's picture box: an item's picture is at most 150 × 90, centred in it, below a strip
// for the lock and the coin bonus.
constexpr float kPictureTop = 30;
// These match the limits that ShopItemUIKitProp::setItem passes to ShowItemPicture; change them
// together, or pictures will no longer fit the box.
constexpr float kPictureWidth = 150, kPictureHeight = 90;

// A picture box at `top` below its parent's top edge: the picture is centred in it whatever
// shape it has once scaled to fit.
UISprite* PictureBox(Transform* parent, float top, float width, float height, int depth) {
    // The pivot is the centre, so the offset names the middle of the box. With top 30 and height
    // 90 it is -75, and the box runs from 30 to 120 below the parent's top edge.
    auto* picture = GameObject::Create("Picture", parent)->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 8;
    picture->SetSize(width, height);
    picture->Place(UIAnchor::Top, {0, -top - height / 2});
    picture->pivot = {0.5f, 0.5f};
    picture->depth = depth;
    return picture;
}

// One card of the list: picture, name, price or advert badge, progress, lock.
ShopItemUIKitProp* MakeEntry(Transform* parent) {
    // Depths rise from the card at 42 through the picture at 43, the veil, name and badges at 44
    // and their texts at 45, to the lock and bonus at 46 and the progress at 47. A new part needs
    // a depth that keeps this order.
    UISprite* card = Card(parent, "Item", kCellWidth - 12, kCellHeight - 12);
    card->depth = 42;
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* entry = card->gameObject()->AddComponent<ShopItemUIKitProp>();
    auto* button = card->gameObject()->AddComponent<UIButton>();
    // The button callbacks hold a Ref and check it, so a tap does nothing once the entry is gone.
    Ref<ShopItemUIKitProp> self = entry;
    button->Bind([self] {
        if (self) self->clickItem();
    });
    entry->sprItem = PictureBox(&card->transform(), kPictureTop, kPictureWidth, kPictureHeight, 43);
    entry->lbName = Label(&card->transform(), "Name", "", 20, kDarkText, true);
    entry->lbName->SetSize(180, 26);
    entry->lbName->overflow = UIOverflow::Shrink;
    // The name starts at 124, 4 below the picture, and ends at 150. The price box starts at 156 on
    // the 200 high card, so a taller name would run into it.
    entry->lbName->Place(UIAnchor::Top, {0, -kPictureTop - kPictureHeight - 4});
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
    // The badge has the same place as the price. setItem shows the price for kits and props, the
    // badge for dolls and vehicles, and neither for event items.
    ads->Place(UIAnchor::Bottom, {0, 10});
    ads->depth = 44;
    entry->sprAds = ads;
    // The badge has its own button above the card's, so a tap on it starts the advert instead of
    // clickItem.
    auto* adsButton = ads->gameObject()->AddComponent<UIButton>();
    adsButton->Bind([self] {
        if (self) self->ClickWatchVideo();
    });
    // The badge's object serves as both sprAds and watchVideoButton, so hiding either one hides
    // the badge and its button. Code in the entry that switches one must agree with the other.
    entry->watchVideoButton = ads->gameObject();
    UILabel* adsText = Label(&ads->transform(), "Text", "Try (ad)", 18, kDarkText, true);
    adsText->SetSize(110, 30);
    adsText->depth = 45;
    // A bare object holds the bonus label, so the entry can switch it as a group.
    GameObject* bonus = GameObject::Create("Bonus", &card->transform());
    entry->bonusGroup = bonus;
    entry->lbBonus = Label(&bonus->transform(), "lbBonus", "", 18, kOrange, true);
    entry->lbBonus->SetSize(70, 24);
    entry->lbBonus->Place(UIAnchor::TopRight, {-4, -4});
    entry->lbBonus->depth = 46;
    auto* fill =
        GameObject::Create("UnlockFill", &card->transform())->AddComponent<UIFilledSprite>();
    fill->color = Color{0, 0, 0, 0.35f};
    // The veil has the picture's size and place and lies one depth above it. The entry sets its
    // fill to the share still locked.
    fill->SetSize(kPictureWidth, kPictureHeight);
    fill->Place(UIAnchor::Top, {0, -kPictureTop});
    fill->depth = 44;
    entry->unlockFill = fill;
    entry->lbProgress = Label(&card->transform(), "lbProgress", "", 22, kLightText, true);
    entry->lbProgress->SetSize(100, 30);
    // The offset comes to -60, so the 30 high label runs from 60 to 90 and its middle falls on the
    // picture's middle at 75.
    entry->lbProgress->Place(UIAnchor::Top, {0, -kPictureTop - kPictureHeight / 2 + 15});
    entry->lbProgress->depth = 47;
    UILabel* lock = Label(&card->transform(), "Locker", "LOCKED", 18, kRed, true);
    lock->SetSize(90, 24);
    lock->Place(UIAnchor::TopLeft, {4, -4});
    lock->depth = 46;
    entry->locker = lock->gameObject();
    UILabel* eventOnly = Label(&card->transform(), "EventOnly", "Event", 20, kOrange, true);
    eventOnly->SetSize(110, 30);
    // The event label takes the spot of the price and the badge, which setItem hides for event
    // items.
    eventOnly->Place(UIAnchor::Bottom, {0, 12});
    eventOnly->depth = 45;
    entry->eventButton = eventOnly->gameObject();
    return entry;
}

// Four cells take 640 of the list's 660, which leaves 10 on both sides. In the wide layout two
// full rows and part of a third are visible.
constexpr float kPanelCellWidth = 160;
constexpr float kPanelCellHeight = 180;
constexpr float kPanelListWidth = 660;
constexpr float kPanelListHeight = 470;

// One card of the doll and vehicle panel: picture, name, price, progress, lock.
ShopItemUIVehicleDoll* MakePanelEntry(Transform* parent) {
    // The card starts at 72 because the panel is at 70 and its list view at 71; the picture, veil,
    // texts and lock follow at 73 to 76.
    UISprite* card = Card(parent, "Item", kPanelCellWidth - 12, kPanelCellHeight - 12);
    card->depth = 72;
    auto* entry = card->gameObject()->AddComponent<ShopItemUIVehicleDoll>();
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* button = card->gameObject()->AddComponent<UIButton>();
    Ref<ShopItemUIVehicleDoll> self = entry;
    button->Bind([self] {
        if (self) self->ClickThis();
    });
    // The picture and its veil share this group, so Set can hide both at once for the "None" card.
    // The labels sit directly on the card because the name must stay visible there.
    GameObject* group = GameObject::Create("ItemGroup", &card->transform());
    entry->itemGroup = group;
    // The box matches the 130 by 60 limit that ShopItemUIVehicleDoll::Set passes to
    // ShowItemPicture. It ends at 86, just above the name at 88.
    entry->sprItem = PictureBox(&group->transform(), 26, 130, 60, 73);
    auto* fill =
        GameObject::Create("UnlockFill", &group->transform())->AddComponent<UIFilledSprite>();
    fill->color = Color{0, 0, 0, 0.35f};
    fill->SetSize(130, 60);
    fill->Place(UIAnchor::Top, {0, -26});
    fill->depth = 74;
    entry->unlockFill = fill;
    entry->lbProgress = Label(&card->transform(), "lbProgress", "", 20, kLightText, true);
    entry->lbProgress->SetSize(100, 26);
    // The 26 high label runs from 43 to 69, so its middle matches the picture's at 56.
    entry->lbProgress->Place(UIAnchor::Top, {0, -43});
    entry->lbProgress->depth = 75;
    // Two lines at most: "Starter Bicycle" does not fit one at the smallest text size.
    entry->lbName = Label(&card->transform(), "Name", "", 18, kDarkText, true);
    entry->lbName->SetSize(140, 44);
    entry->lbName->wrap = true;
    entry->lbName->overflow = UIOverflow::Shrink;
    // The two-line name ends at 132, and the price begins at 136 on the 168 high card.
    entry->lbName->Place(UIAnchor::Top, {0, -88});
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

// The component goes on the shared root rather than on the dialog, so it is not switched off with
// the dialog. The finished panel is returned hidden, for the item list to keep.
IngameShopUIVehicleDoll* BuildVehicleDollPanel(GameController& gc, Transform* root) {
    auto* panel = root->gameObject()->AddComponent<IngameShopUIVehicleDoll>();
    panel->gc = &gc;
    panel->makeEntry = MakePanelEntry;
    UISprite* dialog = Panel(root, "VehicleDollPanel", 1140, 600);
    // The depth is set before Veil is called, because Veil reads it.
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
    // The offset is measured from the dialog's middle: 20 + 330 - 570 = -220. The list's left edge
    // is then at -550, 20 inside the dialog's edge at -570.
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
    // This puts the middle of the first cell at -240, 139: 10 in from the view's left edge and 6
    // below its top. With the pivot at the top left, further cells go right and down from there.
    grid->transform().SetLocalPosition({-kPanelListWidth / 2 + kPanelCellWidth / 2 + 10,
                                        kPanelListHeight / 2 - kPanelCellHeight / 2 - 6, 0});
    panel->grid = grid;

    // The details of the shown item, on the right.
    GameObject* info = GameObject::Create("Info", d);
    // With its middle at 350, a 400 wide label runs from 150 to 550. That keeps it clear of the
    // list, which ends at 110, and inside the dialog's edge at 570.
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

    // The groups for owned and not owned items use the same area: Use covers -176 to -104 and Buy
    // covers -142 to -78. They are meant to be shown one at a time.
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
    // The caption starts empty because the button's own label is handed to the panel as lbPrice;
    // the fixed words stand in the label above it.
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
    // The advert button reaches from -229 to -151, 9 below the Buy button. Its caption is also
    // left for the panel to fill, through lbWatchAds.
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
    // A tall root: the details of the shown item above the list, both across the width.
    Ref<UISprite> dialogRef = dialog, viewRef = view;
    // The layout callback outlives this function, so it captures Refs and does nothing if one of
    // its parts is gone.
    Ref<GameObject> infoRef = info;
    Ref<UIGrid> gridRef = grid;
    auto* shape = root->gameObject()->AddComponent<ScreenShapeLayout>();
    shape->root = root->gameObject()->GetComponent<UIRoot>();
    shape->Add([dialogRef, viewRef, infoRef, gridRef](bool tall, const UIRect&) {
        if (!dialogRef || !viewRef || !infoRef || !gridRef) return;
        // The tall list is 600 high and shows three full rows, 6 + 3 × 180 = 546.
        const float listHeight = tall ? 600 : kPanelListHeight;
        // The first row hangs from the view's top edge, so the grid must move when the height
        // changes: its y is 139 for a height of 470 and 204 for 600.
        gridRef->transform().SetLocalPosition({-kPanelListWidth / 2 + kPanelCellWidth / 2 + 10,
                                               listHeight / 2 - kPanelCellHeight / 2 - 6, 0});
        gridRef->Reposition();
        dialogRef->SetSize(tall ? 700 : 1140, tall ? 1180 : 600);
        viewRef->SetSize(kPanelListWidth, listHeight);
        viewRef->Place(UIAnchor::Bottom, {tall ? 0 : 20 + kPanelListWidth / 2 - 570, 24});
        // In the tall layout the list ends 34 above the dialog's middle. Raising the details to
        // 282 puts the bottom of the advert button at 53, and the item name ends at 512, below the
        // title that reaches down to 530.
        infoRef->transform().SetLocalPosition(tall ? Vector3{0, 282, 0} : Vector3{350, -10, 0});
    });
    dialog->gameObject()->SetActive(false);
    return panel;
}

// Creates the shared root and fills it in order: the item list, the doll and vehicle panel, then
// the announcement. The results tile is different, as it is attached to a panel that must already
// exist.
void BuildShop(GameController& gc) {
    GameObject* root = GameObject::Create("ShopScreens");
    // Above the in-run screen, which stays beneath the lists.
    root->AddComponent<UIRoot>()->sortingOrder = 2;
    auto* list = root->AddComponent<IngameShopUIKitProp>();
    list->gc = &gc;
    // The list gets the function that makes a card, not the cards themselves, so no entry is
    // created here.
    list->makeEntry = MakeEntry;
    UISprite* dialog = Panel(&root->transform(), "ItemList", kListDialogWidth, kListDialogHeight);
    dialog->depth = 40;
    Veil(dialog);
    list->dialog = dialog->gameObject();
    list->banner = Label(&dialog->transform(), "Banner", "", 30, kLightText, true);
    list->banner->SetSize(700, 40);
    list->banner->Place(UIAnchor::Top, {0, -16});
    list->banner->depth = 41;
    // The view has no size here and the grid no column count or position; the layout callback
    // below supplies them, so the list depends on it even on a wide root.
    auto* view = GameObject::Create("List", &dialog->transform())->AddComponent<UISprite>();
    view->color = Color{1, 1, 1, 0.06f};
    view->cornerRadius = 10;
    view->Place(UIAnchor::Bottom, {0, 16});
    view->depth = 41;
    auto* scroll = view->gameObject()->AddComponent<UIScrollView>();
    scroll->disableDragIfFits = true;
    list->scrollView = scroll;
    auto* grid = GameObject::Create("Grid", &view->transform())->AddComponent<UIGrid>();
    grid->cellWidth = kCellWidth;
    grid->cellHeight = kCellHeight;
    // A pivot at the top middle centres the columns across the view, so x can stay 0 with three or
    // five of them.
    grid->pivot = {0.5f, 1};
    list->grid = grid;
    // Wide: five across; tall: three across a narrower, higher dialog. Either way the list
    // scrolls when there are more rows than it shows.
    Ref<UISprite> dialogRef = dialog, viewRef = view;
    Ref<UIGrid> gridRef = grid;
    auto* shape = root->AddComponent<ScreenShapeLayout>();
    shape->root = root->GetComponent<UIRoot>();
    shape->Add([dialogRef, viewRef, gridRef](bool tall, const UIRect&) {
        if (!dialogRef || !viewRef || !gridRef) return;
        dialogRef->SetSize(tall ? kTallListDialogWidth : kListDialogWidth,
                           tall ? kTallListDialogHeight : kListDialogHeight);
        const float h = tall ? kTallListViewHeight : kListViewHeight;
        viewRef->SetSize(tall ? kTallListViewWidth : kListViewWidth, h);
        gridRef->maxPerLine = tall ? 3 : 5;
        // The first row's middle lies half a cell and a 6 unit margin below the view's top: 218 -
        // 106 - 6 = 106 when wide, 448 - 106 - 6 = 336 when tall. Reposition follows, so that the
        // cards are laid out with the new column count.
        gridRef->transform().SetLocalPosition({0, h / 2 - kCellHeight / 2 - 6, 0});
        gridRef->Reposition();
    });
    Ref<IngameShopUIKitProp> shop = list;
    UIButton* close = Button(&dialog->transform(), "Close", "Close", 160, 64, kGrey);
    close->GetComponent<UISprite>()->Place(UIAnchor::TopRight, {-12, -8});
    close->GetComponent<UISprite>()->depth = 41;
    ButtonLabel(close)->depth = 42;
    // Closing goes through the list's hide rather than switching the dialog off directly.
    close->Bind([shop] {
        if (shop) shop->hide();
    });
    dialog->gameObject()->SetActive(false);
    // The panel is built on the same root, and its greater depths put it over the open list.
    list->vehicleDollPanel = BuildVehicleDollPanel(gc, &root->transform());

    // The unlock announcement.
    UISprite* announce = Panel(&root->transform(), "UnlockShopItemUI", 560, 330);
    // Depth 60 puts the announcement, with its veil at 59, over the list's cards but under the
    // doll and vehicle panel. It too must be set before the Veil call.
    announce->depth = 60;
    Veil(announce);
    announce->outlineWidth = 4;
    announce->outlineColor = kOrange;
    // The component sits on the root and is given the dialog as its panel, so hiding the
    // announcement leaves the component itself active.
    auto* ui = root->AddComponent<UnlockShopItemUI>();
    ui->panel = announce->gameObject();
    ui->lbName = Label(&announce->transform(), "lbName", "", 34, kLightText, true);
    ui->lbName->SetSize(520, 44);
    ui->lbName->Place(UIAnchor::Top, {0, -20});
    ui->lbName->depth = 61;
    auto* picture = GameObject::Create("Picture", &announce->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 10;
    picture->SetSize(300, 150);
    // The picture runs from -63 to 87 around the dialog's middle, between the buttons, which end
    // at -83, and the name, which starts at 101.
    picture->Place(UIAnchor::Center, {0, 12});
    picture->depth = 61;
    ui->sprItem = picture;
    Ref<UnlockShopItemUI> ref = ui;
    UIButton* trial = Button(&announce->transform(), "Trial", "Ride it now", 240, 64, kGreen);
    // The buttons differ in width, hence the uneven offsets: Trial covers -250 to -10 and Close
    // covers 40 to 240 of the 560 wide dialog.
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
        // Left of the results panel, in the room the wide screen leaves there, clear of its
        // cards, the offer and the buttons.
        UISprite* tile = Card(&results->transform(), "RewardItem", 160, 150);
        // Anchored to the panel's left edge with its own pivot on the right, the tile lies outside
        // the panel, from -166 to -6. If no results screen is found, the tile is left out and the
        // rest of the shop still works.
        tile->SetAnchor(UIAnchorX::Left, UIAnchorY::Center);
        tile->pivot = {1, 0.5f};
        tile->transform().SetLocalPosition({-6, 60, 0});
        tile->depth = 24;
        tile->outlineWidth = 4;
        tile->outlineColor = kGrey;
        auto* reward = tile->gameObject()->AddComponent<RewardVehicleUI>();
        reward->frame = tile;
        reward->picture = PictureBox(&tile->transform(), 10, 140, 80, 25);
        // These limits repeat the size of the picture box above; the layout callback below changes
        // both together.
        reward->maxWidth = 140;
        reward->maxHeight = 80;
        // The bar's track, so a small share reads as part of a bar rather than a stray square.
        auto* track = GameObject::Create("Track", &tile->transform())->AddComponent<UISprite>();
        track->color = Color::FromRGBA8(0xC8, 0xCD, 0xD2);
        track->SetSize(140, 16);
        // From the top of the 150 high tile, the picture ends at 90, the bar covers 98 to 114 and
        // the percentage 118 to 146.
        track->Place(UIAnchor::Bottom, {0, 36});
        track->depth = 25;
        // The track is decoration and must not catch taps meant for the tile's button.
        track->raycastTarget = false;
        auto* fill = GameObject::Create("Fill", &tile->transform())->AddComponent<UIFilledSprite>();
        fill->color = kGreen;
        // The fill grows sideways over a track of the same size and place, one depth below it.
        fill->fillDirection = UIFillDirection::Horizontal;
        fill->SetSize(140, 16);
        fill->Place(UIAnchor::Bottom, {0, 36});
        fill->depth = 26;
        reward->fill = fill;
        reward->lbPercent = Label(&tile->transform(), "lbPercent", "0%", 22, kDarkText, true);
        reward->lbPercent->SetSize(140, 28);
        reward->lbPercent->Place(UIAnchor::Bottom, {0, 4});
        reward->lbPercent->depth = 26;
        auto* button = tile->gameObject()->AddComponent<UIButton>();
        Ref<RewardVehicleUI> self = reward;
        button->Bind([self] {
            if (self) self->ClickReward();
        });
        reward->button = button;
        // The results screen gets the tile through this field.
        results->rewardItem = reward;
        // A tall root leaves a narrow strip left of the stacked cards instead, inside the panel.
        if (UIRoot* resultsRoot = results->GetComponentInParent<UIRoot>(true)) {
            Ref<UISprite> tileRef = tile, pictureRef = reward->picture;
            Ref<UIFilledSprite> fillRef = fill;
            Ref<UISprite> trackRef = track;
            Ref<UILabel> labelRef = reward->lbPercent;
            // The tile belongs to the results screen, so its layout follows that screen's root and
            // not the shop's.
            auto* shape = resultsRoot->gameObject()->AddComponent<ScreenShapeLayout>();
            shape->root = resultsRoot;
            shape->Add(
                [self, tileRef, pictureRef, fillRef, trackRef, labelRef](bool tall, const UIRect&) {
                    // Only the component and the tile are required; the inner parts are checked
                    // one by one, so a missing part does not stop the others.
                    if (!self || !tileRef) return;
                    // Tall: the strip left of the stacked cards is 130 units; keep 4 clear of them.
                    const float w = tall ? 120 : 160;
                    tileRef->SetSize(w, 150);
                    // The pivot changes sides with the shape: when tall the tile runs from 8 to
                    // 128, inside the panel, and when wide from -166 to -6, outside it.
                    tileRef->pivot = {tall ? 0.0f : 1.0f, 0.5f};
                    tileRef->transform().SetLocalPosition({tall ? 8.0f : -6.0f, 60, 0});
                    // Ten units stay free on both sides, so the picture box is 100 by 60 when tall
                    // and 140 by 80 when wide.
                    self->maxWidth = w - 20;
                    self->maxHeight = tall ? 60 : 80;
                    if (pictureRef) pictureRef->SetSize(self->maxWidth, self->maxHeight);
                    if (pictureRef)
                        pictureRef->Place(UIAnchor::Top, {0, -10 - self->maxHeight / 2});
                    // The offset above is that of the box's middle, -40 when tall and -50 when
                    // wide, so the pivot has to be the centre as in PictureBox.
                    if (pictureRef) pictureRef->pivot = {0.5f, 0.5f};
                    // The bar, its track and the percentage change only in width; they must stay
                    // equal, or the fill would no longer match the track.
                    if (fillRef) fillRef->width = w - 20;
                    if (trackRef) trackRef->width = w - 20;
                    if (labelRef) labelRef->width = w - 20;
                });
        }
        // The tile is built hidden, like the dialogs.
        tile->gameObject()->SetActive(false);
    }
}

}  // namespace

// Nothing is created here; BuildShop runs later, when it is given the GameController. The results
// screen must exist by then, because BuildShop searches for it once.
void RegisterShopScreens() {
    AddGameplaySceneBuilder("shop-screens", BuildShop);
}

}  // namespace crashlab
