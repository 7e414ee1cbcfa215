#include "ui/MenuScreensBuilder.h"

#include <algorithm>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "progression/StatsManager.h"
#include "services/ScreenStyle.h"
#include "ui/AchievementBadge.h"
#include "ui/AchievementItem.h"
#include "ui/MenuShopUI.h"
#include "ui/ScreenShapeLayout.h"
#include "ui/ShopItemMenu.h"
#include "ui/UIAchievement.h"
#include "ui/UIStat.h"

namespace crashlab {
namespace {

using namespace style;

constexpr float kPageWidth = 1180;
constexpr float kPageHeight = 660;
constexpr float kListWidth = 1130;
constexpr float kListHeight = 480;
constexpr float kShopCellWidth = 188;
constexpr float kShopCellHeight = 220;
constexpr float kAchievementCellHeight = 124;
// A tall root is 720 units across (UIRoot): the pages stand upright, lists have fewer columns.
constexpr float kTallPageWidth = 700;
constexpr float kTallPageHeight = 1240;
constexpr float kTallListWidth = 680;
constexpr float kTallAchievementCardWidth = 650;
constexpr float kTallAchievementCellHeight = 162;

// The rules that lay the pages out for the root's shape, on the root's object (none when the
// pages are built under something that is not a UI root: the rules then never run).
ScreenShapeLayout* ShapeOf(Transform* root) {
    GameObject* go = root->gameObject();
    auto* shape = go->GetComponent<ScreenShapeLayout>();
    if (!shape) {
        shape = go->AddComponent<ScreenShapeLayout>();
        shape->root = go->GetComponent<UIRoot>();
    }
    return shape;
}

template <class F>
UIButton* BoundButton(Transform* parent, std::string_view name, std::string text, float w, float h,
                      Color fill, F&& onClick, int depth, float textSize = kBodySize) {
    UIButton* button = Button(parent, name, std::move(text), w, h, fill, textSize);
    button->GetComponent<UISprite>()->depth = depth;
    ButtonLabel(button)->depth = depth + 1;
    button->Bind(std::forward<F>(onClick));
    return button;
}

UISprite* Page(Transform* root, std::string_view name, const std::string& title) {
    UISprite* page = Panel(root, name, kPageWidth, kPageHeight);
    page->depth = 10;
    Ref<UISprite> ref = page;
    ShapeOf(root)->Add([ref](bool tall, const UIRect&) {
        if (ref)
            ref->SetSize(tall ? kTallPageWidth : kPageWidth, tall ? kTallPageHeight : kPageHeight);
    });
    UILabel* heading = Label(&page->transform(), "Title", title, 40, kLightText, true);
    heading->SetSize(700, 56);
    heading->Place(UIAnchor::Top, {0, -18});
    heading->depth = 11;
    page->gameObject()->SetActive(false);
    return page;
}

// A clipped, dragged list area at the bottom of a page, with a grid whose first cell sits at the
// top-left corner.
// In a tall root the cells may take another size (0: the same) and the list starts tallTop
// below the page's top.
struct TallList {
    float cellWidth = 0, cellHeight = 0, top = 110;
};

UIGrid* ListArea(Transform* page, float cellWidth, float cellHeight, int perLine,
                 UIScrollView** scrollOut, TallList tallList = {}) {
    auto* view = GameObject::Create("List", page)->AddComponent<UISprite>();
    view->color = Color{1, 1, 1, 0.06f};
    view->cornerRadius = 10;
    view->SetSize(kListWidth, kListHeight);
    view->Place(UIAnchor::Bottom, {0, 24});
    view->depth = 11;
    auto* scroll = view->gameObject()->AddComponent<UIScrollView>();
    scroll->disableDragIfFits = true;
    *scrollOut = scroll;
    auto* grid = GameObject::Create("Grid", &view->transform())->AddComponent<UIGrid>();
    grid->cellWidth = cellWidth;
    grid->cellHeight = cellHeight;
    grid->maxPerLine = perLine;
    grid->pivot = {0, 1};
    // The list keeps its columns in a wide root and as many as fit in a tall one, with the
    // first cell at the top-left corner.
    Ref<UISprite> viewRef = view;
    Ref<UIGrid> gridRef = grid;
    auto layout = [viewRef, gridRef, cellWidth, cellHeight, perLine, tallList](bool tall,
                                                                               const UIRect&) {
        if (!viewRef || !gridRef) return;
        const float listWidth = tall ? kTallListWidth : kListWidth;
        const float listHeight = tall ? kTallPageHeight - tallList.top - 24 : kListHeight;
        const float width = tall && tallList.cellWidth > 0 ? tallList.cellWidth : cellWidth;
        const float height = tall && tallList.cellHeight > 0 ? tallList.cellHeight : cellHeight;
        const int columns =
            tall ? std::max(1, std::min(perLine, static_cast<int>((listWidth - 10) / width)))
                 : perLine;
        viewRef->SetSize(listWidth, listHeight);
        gridRef->cellWidth = width;
        gridRef->cellHeight = height;
        gridRef->maxPerLine = columns;
        const float usedWidth = width * static_cast<float>(columns);
        gridRef->transform().SetLocalPosition(
            {-usedWidth / 2 + width / 2, listHeight / 2 - height / 2 - 8, 0});
        gridRef->Reposition();
    };
    layout(false, {});
    ShapeOf(page->parent())->Add(layout);
    return grid;
}

ShopItemMenu* MakeShopEntry(Transform* parent) {
    UISprite* card = Card(parent, "Item", kShopCellWidth - 14, kShopCellHeight - 14);
    card->depth = 12;
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* entry = card->gameObject()->AddComponent<ShopItemMenu>();
    auto* button = card->gameObject()->AddComponent<UIButton>();
    Ref<ShopItemMenu> self = entry;
    button->Bind([self] {
        if (self) self->clickItem();
    });
    // The picture's box sits below a strip for the lock, and the picture is centred in it
    // whatever its shape once scaled to fit.
    auto* picture = GameObject::Create("Picture", &card->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 8;
    picture->SetSize(150, 90);
    picture->Place(UIAnchor::Top, {0, -28 - 45});
    picture->pivot = {0.5f, 0.5f};
    picture->depth = 13;
    entry->sprItem = picture;
    entry->lbName = Label(&card->transform(), "Name", "", 22, kDarkText, true);
    entry->lbName->SetSize(166, 28);
    entry->lbName->overflow = UIOverflow::Shrink;
    entry->lbName->Place(UIAnchor::Top, {0, -120});
    entry->lbName->depth = 14;
    UISprite* price = Panel(&card->transform(), "Price", 140, 44);
    price->cornerRadius = 10;
    price->Place(UIAnchor::Bottom, {0, 12});
    price->depth = 14;
    entry->sprPrice = price;
    entry->lbPrice = Label(&price->transform(), "lbPrice", "", kNumberSize, kDarkText, true);
    entry->lbPrice->SetSize(130, 40);
    entry->lbPrice->depth = 15;
    UILabel* lock = Label(&card->transform(), "Locker", "LOCKED", 18, kRed, true);
    lock->SetSize(90, 24);
    lock->Place(UIAnchor::TopLeft, {6, -4});
    lock->depth = 16;
    entry->locker = lock->gameObject();
    UILabel* owned = Label(&card->transform(), "Owned", "OWNED", 22, kGreen, true);
    owned->SetSize(140, 44);
    owned->Place(UIAnchor::Bottom, {0, 12});
    owned->depth = 15;
    entry->ownedMark = owned->gameObject();
    return entry;
}

void BuildShop(Transform* root, UISprite* menuPanel) {
    UISprite* page = Page(root, "MenuShopUI", "SHOP");
    auto* shop = page->gameObject()->AddComponent<MenuShopUI>();
    shop->menuPanel = menuPanel->gameObject();
    shop->dialog = page->gameObject();
    shop->makeEntry = MakeShopEntry;
    Transform* p = &page->transform();
    Ref<MenuShopUI> self = shop;
    const char* names[] = {"DOLLS", "VEHICLES", "KITS", "PROPS"};
    for (int i = 0; i < 4; ++i) {
        UIButton* category = BoundButton(
            p, names[i], names[i], 200, 64, kGrey,
            [self, i] {
                if (!self) return;
                if (i == 0) self->ShowShopChar();
                if (i == 1) self->ShowShopVehicle();
                if (i == 2) self->ShowShopItem();
                if (i == 3) self->ShowShopProp();
            },
            11);
        category->transform().SetLocalPosition({-330 + 220 * static_cast<float>(i), 220, 0});
        shop->categoryButtons[static_cast<size_t>(i)] = category->GetComponent<UISprite>();
        // Four across the narrow page, below the title.
        Ref<UISprite> face = category->GetComponent<UISprite>();
        Ref<UILabel> text = ButtonLabel(category);
        ShapeOf(root)->Add([face, text, i](bool tall, const UIRect&) {
            if (!face) return;
            const float w = tall ? 160 : 200;
            face->width = w;
            if (text) text->width = w - 16;
            face->transform().SetLocalPosition(
                tall ? Vector3{-258 + 172 * static_cast<float>(i), kTallPageHeight / 2 - 130, 0}
                     : Vector3{-330 + 220 * static_cast<float>(i), 220, 0});
        });
    }
    UIScrollView* scroll = nullptr;
    shop->grid = ListArea(p, kShopCellWidth, kShopCellHeight, 6, &scroll, {0, 0, 170});
    shop->scrollView = scroll;
    UIButton* back = BoundButton(
        p, "Back", "Back", 160, 64, kOrange,
        [self] {
            if (self) self->hide();
        },
        11);
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});
    // The coins, so the player sees what a purchase costs.
    UILabel* coins = Label(p, "Coins", "", kNumberSize, kOrange, true);
    coins->SetSize(260, 44);
    coins->Place(UIAnchor::TopRight, {-20, -24});
    coins->depth = 11;
    shop->lbCoins = coins;

    UIButton* open = BoundButton(
        &menuPanel->transform(), "BtnShop", "SHOP", 210, 72, kOrange,
        [self] {
            if (self) self->ShowShopChar();
        },
        menuPanel->depth + 1, 28);
    open->transform().SetLocalPosition({-230, -170, 0});
}

struct StatRow {
    int32_t (*read)();
    const char* title;
};

constexpr StatRow kStatRows[] = {
    {[] { return StatsManager::STAT_totalDismount(); }, "Finished runs"},
    {[] { return StatsManager::STAT_bestScore(); }, "Best score"},
    {[] { return StatsManager::STAT_maxBoneBreak(); }, "Most bones broken in a run"},
    {[] { return StatsManager::STAT_totalBoneBreaks(); }, "Bones broken"},
    {[] { return StatsManager::STAT_totalheadBreaks(); }, "Head breaks"},
    {[] { return StatsManager::STAT_totalspineBreaks(); }, "Spine breaks"},
    {[] { return StatsManager::STAT_totalarmsBreaks(); }, "Arm breaks"},
    {[] { return StatsManager::STAT_totallegsBreaks(); }, "Leg breaks"},
    {[] { return StatsManager::STAT_maxDistance(); }, "Longest distance"},
    {[] { return StatsManager::STAT_totalDistance(); }, "Total distance"},
    {[] { return StatsManager::STAT_maxFlips(); }, "Most flips in a run"},
    {[] { return StatsManager::STAT_totalFlip(); }, "Flips"},
    {[] { return StatsManager::STAT_maxAirTime(); }, "Longest air time (s)"},
    {[] { return StatsManager::STAT_totalAirTime(); }, "Total air time (s)"},
    {[] { return StatsManager::STAT_vehicleBreaks(); }, "Vehicle parts broken"},
    {[] { return StatsManager::STAT_maxSpeed(); }, "Top speed"},
    {[] { return StatsManager::STAT_totalDismemberments(); }, "Limbs severed"},
};

void BuildStats(Transform* root, UISprite* menuPanel) {
    UISprite* page = Page(root, "UIStat", "STATISTICS");
    auto* stat = page->gameObject()->AddComponent<UIStat>();
    stat->menuPanel = menuPanel->gameObject();
    stat->page = page->gameObject();
    Transform* p = &page->transform();
    constexpr int kPerColumn = 9;
    constexpr float kRowHeight = 56;
    int index = 0;
    for (const StatRow& row : kStatRows) {
        const float x = index < kPerColumn ? -290 : 290;
        const float y = 170 - kRowHeight * static_cast<float>(index % kPerColumn);
        UISprite* band = Card(p, "Row", 540, kRowHeight - 8);
        band->transform().SetLocalPosition({x, y, 0});
        band->depth = 11;
        // One column down the narrow page.
        Ref<UISprite> bandRef = band;
        ShapeOf(root)->Add([bandRef, x, y, index](bool tall, const UIRect&) {
            if (!bandRef) return;
            bandRef->width = tall ? 640 : 540;
            bandRef->transform().SetLocalPosition(
                tall
                    ? Vector3{0, kTallPageHeight / 2 - 140 - kRowHeight * static_cast<float>(index),
                              0}
                    : Vector3{x, y, 0});
        });
        UILabel* name = Label(&band->transform(), "Name", row.title, 22, kDarkText);
        name->SetSize(380, 36);
        name->alignment = UITextAlign::Left;
        name->Place(UIAnchor::Left, {16, 0});
        name->depth = 12;
        UILabel* value = Label(&band->transform(), "Value", "0", 24, kOrange, true);
        value->SetSize(140, 36);
        value->alignment = UITextAlign::Right;
        value->Place(UIAnchor::Right, {-16, 0});
        value->depth = 12;
        stat->labels.emplace_back(row.read, value);
        ++index;
    }
    Ref<UIStat> self = stat;
    UIButton* back = BoundButton(
        p, "Back", "Back", 160, 64, kOrange,
        [self] {
            if (self) self->Back();
        },
        11);
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});
    UIButton* open = BoundButton(
        &menuPanel->transform(), "BtnStats", "STATS", 210, 72, kBlue,
        [self] {
            if (self) self->Show();
        },
        menuPanel->depth + 1, 28);
    open->transform().SetLocalPosition({0, -170, 0});
}

// A wide card: description and prize on top, the full-length bar below, the button on the
// right. A tall one is narrower and higher: the button drops to the bottom-right corner and the
// bar, still 858 units long as its fill is measured, is drawn shortened beside it.
void LayOutAchievementCard(AchievementItem* entry, bool tall) {
    auto* card = entry->GetComponent<UISprite>();
    if (!card) return;
    card->SetSize(tall ? kTallAchievementCardWidth : kListWidth - 30,
                  (tall ? kTallAchievementCellHeight : kAchievementCellHeight) - 12);
    if (entry->lbDescription) entry->lbDescription->width = tall ? 400 : 560;
    if (entry->lbPrize) entry->lbPrize->Place(UIAnchor::TopRight, {tall ? -20.0f : -236.0f, -14});
    if (entry->sprButton)
        entry->sprButton->Place(tall ? UIAnchor::BottomRight : UIAnchor::Right,
                                {-16, tall ? 14.0f : 0.0f});
    if (entry->progressBar)
        if (Transform* track = entry->progressBar->transform().parent()) {
            const float room = kTallAchievementCardWidth - 20 - 16 - 190 - 20;
            const float k = tall ? room / AchievementItem::kBarWidth : 1;
            track->SetLocalScale({k, 1, 1});
            if (auto* face = track->gameObject()->GetComponent<UISprite>())
                face->Place(UIAnchor::BottomLeft, {20, tall ? 36.0f : 18.0f});
        }
}

AchievementItem* MakeAchievementEntry(Transform* parent) {
    UISprite* card = Card(parent, "Achievement", kListWidth - 30, kAchievementCellHeight - 12);
    card->gameObject()->name = "Achievement";
    card->depth = 12;
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* entry = card->gameObject()->AddComponent<AchievementItem>();
    Transform* c = &card->transform();
    auto* icon = GameObject::Create("Icon", c)->AddComponent<UISprite>();
    icon->color = kOrange;
    icon->SetSize(44, 44);
    icon->Place(UIAnchor::TopLeft, {20, -10});
    icon->depth = 13;
    entry->sprIcon = icon;
    entry->lbDescription = Label(c, "Description", "", kBodySize, kDarkText, true);
    entry->lbDescription->SetSize(560, 34);
    entry->lbDescription->alignment = UITextAlign::Left;
    entry->lbDescription->Place(UIAnchor::TopLeft, {76, -14});
    entry->lbDescription->depth = 13;
    entry->lbPrize = Label(c, "Prize", "", 22, kOrange, true);
    entry->lbPrize->SetSize(220, 34);
    entry->lbPrize->alignment = UITextAlign::Right;
    entry->lbPrize->Place(UIAnchor::TopRight, {-236, -14});
    entry->lbPrize->depth = 13;
    // The track is as long as a full bar.
    auto* track = GameObject::Create("Track", c)->AddComponent<UISprite>();
    track->color = Color::FromRGBA8(0xD5, 0xDA, 0xE0);
    track->cornerRadius = 8;
    track->SetSize(AchievementItem::kBarWidth, 20);
    track->Place(UIAnchor::BottomLeft, {20, 18});
    track->depth = 13;
    auto* bar = GameObject::Create("Bar", &track->transform())->AddComponent<UISprite>();
    bar->color = kGreen;
    bar->cornerRadius = 8;
    bar->Place(UIAnchor::Left, {0, 0});
    bar->SetSize(0, 20);
    bar->depth = 14;
    entry->progressBar = bar;
    UIButton* button = Button(c, "Collect", "", 190, 64, kGreen, 22);
    // A step not reached yet reads as a plain count, not as a dimmed button.
    button->disabledTint = Color::white();
    button->GetComponent<UISprite>()->Place(UIAnchor::Right, {-16, 0});
    button->GetComponent<UISprite>()->depth = 13;
    entry->sprButton = button->GetComponent<UISprite>();
    entry->lbButton = ButtonLabel(button);
    entry->lbButton->depth = 14;
    entry->button = button;
    Ref<AchievementItem> self = entry;
    button->Bind([self] {
        if (self) self->ClickCollect();
    });
    const UIRoot* root = card->GetComponentInParent<UIRoot>(true);
    LayOutAchievementCard(entry, root && root->portrait());
    return entry;
}

void BuildAchievements(Transform* root, UISprite* menuPanel) {
    UISprite* page = Page(root, "UIAchievement", "ACHIEVEMENTS");
    auto* screen = page->gameObject()->AddComponent<UIAchievement>();
    screen->menuPanel = menuPanel->gameObject();
    screen->page = page->gameObject();
    screen->makeEntry = MakeAchievementEntry;
    Transform* p = &page->transform();
    UIScrollView* scroll = nullptr;
    screen->grid = ListArea(p, kListWidth - 20, kAchievementCellHeight, 1, &scroll,
                            {kTallAchievementCardWidth + 20, kTallAchievementCellHeight, 110});
    screen->scrollView = scroll;
    Ref<UIAchievement> self = screen;
    ShapeOf(root)->Add([self](bool tall, const UIRect&) {
        if (!self) return;
        for (const Ref<AchievementItem>& entry : self->entries)
            if (entry) LayOutAchievementCard(entry.get(), tall);
    });
    UIButton* back = BoundButton(
        p, "Back", "Back", 160, 64, kOrange,
        [self] {
            if (self) self->Back();
        },
        11);
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});

    UIButton* open = BoundButton(
        &menuPanel->transform(), "BtnAchievements", "AWARDS", 210, 72, kGreen,
        [self] {
            if (self) self->Show();
        },
        menuPanel->depth + 1, 28);
    open->transform().SetLocalPosition({230, -170, 0});
    // The badge on the button's corner.
    auto* dot = GameObject::Create("Badge", &open->transform())->AddComponent<UISprite>();
    dot->color = kRed;
    dot->cornerRadius = 20;
    dot->SetSize(40, 40);
    dot->Place(UIAnchor::TopRight, {14, 14});
    dot->depth = menuPanel->depth + 3;
    UILabel* count = Label(&dot->transform(), "Count", "", 22, kLightText, true);
    count->SetSize(40, 34);
    count->depth = menuPanel->depth + 4;
    auto* badge = open->gameObject()->AddComponent<AchievementBadge>();
    badge->badge = dot->gameObject();
    badge->lbCount = count;
    screen->badge = badge;
}

}  // namespace

void BuildMenuScreens(Transform* root, UISprite* menuPanel) {
    BuildShop(root, menuPanel);
    BuildStats(root, menuPanel);
    BuildAchievements(root, menuPanel);
}

}  // namespace crashlab
