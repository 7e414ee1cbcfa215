/*
 * Builds the shop, statistics and achievements pages as hidden panels under the host's root, each
 * with an opening button on the main menu panel. A builder makes the panel, adds the screen
 * component that will run it, wires up its widgets, and registers the page with a callback that
 * fills the screen on show. With a layout in the host, it also adds rules that resize and move the
 * parts whenever they are run with a tall or wide shape. Clicks, show callbacks and layout rules
 * run long after building ends, so they hold Refs and test them before use.
 */
#include "ui/MenuScreensBuilder.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "progression/StatsManager.h"
#include "services/ScreenStyle.h"
#include "ui/AchievementBadge.h"
#include "ui/AchievementItem.h"
#include "ui/LocalizedLabel.h"
#include "ui/MenuShopUI.h"
#include "ui/ScreenShapeLayout.h"
#include "ui/ShopItemMenu.h"
#include "ui/UIAchievement.h"
#include "ui/UIStat.h"

namespace crashlab {
namespace {

using namespace style;

// Sizes for a wide window. The list leaves 25 on either side of the page, and its 400 plus the 24
// below it leave 136 above for the heading and the shop's categories. Six shop cells take 6 * 188
// = 1128 of the list's 1130, so a wider cell means fewer to a row.
constexpr float kPageWidth = 1180;
constexpr float kPageHeight = 560;  // clear of the top bar and the banner
constexpr float kListWidth = 1130;
constexpr float kListHeight = 400;
constexpr float kShopCellWidth = 188;
constexpr float kShopCellHeight = 220;
constexpr float kAchievementCellHeight = 124;

// The background takes `depth` and the text `depth + 1`, so anything stacked on top of the button
// has to start at `depth + 2` or higher.
template <class F>
UIButton* BoundButton(Transform* parent, std::string_view name, std::string text, float w, float h,
                      Color fill, F&& onClick, int depth, float textSize = kBodySize) {
    UIButton* button = Button(parent, name, std::move(text), w, h, fill, textSize);
    button->GetComponent<UISprite>()->depth = depth;
    ButtonLabel(button)->depth = depth + 1;
    button->Bind(std::forward<F>(onClick));
    return button;
}

// The page's way back to the main menu, top left.
void BackButton(Transform* page, const MenuScreensHost& host) {
    // Depth 11 lifts the button over the page panel, which Page puts at 10; its text lands at 12.
    UIButton* back = BoundButton(page, "Back", "Back", 160, 64, kOrange, host.back, 11);
    back->GetComponent<UISprite>()->Place(UIAnchor::TopLeft, {16, -14});
    Localize(ButtonLabel(back), "menu_back");
}

// A main menu button that opens a page.
UIButton* OpenButton(const MenuScreensHost& host, std::string_view name, std::string text,
                     std::string textKey, Color fill, MenuUIState state) {
    // The click captures its own copy of `host.open` and not `host`, which is only a reference and
    // may be gone by the time the button is pressed. Depths count from the menu panel, so the
    // button stays above it whatever depth the panel has.
    UIButton* open = BoundButton(
        &host.menuPanel->transform(), name, std::move(text), 210, 72, fill,
        [open = host.open, state] { open(state); }, host.menuPanel->depth + 1, 28);
    ButtonLabel(open)->overflow = UIOverflow::Shrink;  // longer words in other languages
    ButtonLabel(open)->wrap = false;                   // shrunk whole, never split
    Localize(ButtonLabel(open), std::move(textKey));
    return open;
}

// Makes the frame the three pages share: a panel at depth 10 with a heading at 11. The heading
// starts with no text and gets it through `titleKey`. BuildAchievements looks the heading up by
// the name "Title", so the two must agree.
UISprite* Page(Transform* root, std::string_view name, const std::string& titleKey) {
    UISprite* page = Panel(root, name, kPageWidth, kPageHeight);
    page->depth = 10;
    UILabel* heading = Label(&page->transform(), "Title", "", 40, kLightText, true);
    Localize(heading, titleKey);
    heading->SetSize(700, 56);
    heading->Place(UIAnchor::Top, {0, -18});
    heading->depth = 11;
    // Starts inactive, so building the menu leaves every page hidden; showing one is up to the
    // host that receives it through addPage.
    page->gameObject()->SetActive(false);
    return page;
}

// The page fills a tall window's narrow root, between the top bar and the banner.
constexpr float kTallPageMargin = 20;
// An upper limit, not a fixed height: a root 1400 high gives min(1090, 1210) = 1090, while one
// 1200 high gives 1010.
constexpr float kTallPageHeight = 1090;

// Adds the rule that sizes the page itself; the builders add a second rule for what is inside it.
// Without a layout the page keeps the wide size and the position it got from Page.
void FitPage(const MenuScreensHost& host, UISprite* page) {
    if (!host.layout) return;
    Ref<UISprite> ref = page;
    host.layout->Add([ref](bool tall, const UIRect& rect) {
        if (!ref) return;
        if (tall) {
            ref->SetSize(rect.width() - 2 * kTallPageMargin,
                         std::min(kTallPageHeight, rect.height() - 190));
            ref->transform().SetLocalPosition({0, -15, 0});
        } else {
            // Sets size and position again in full, because the window may have been tall the last
            // time the rule ran.
            ref->SetSize(kPageWidth, kPageHeight);
            ref->transform().SetLocalPosition({0, -kWidePageDrop, 0});
        }
    });
}

// A clipped, dragged list area at the bottom of a page, with a grid whose first cell sits at the
// top-left corner.
UIGrid* ListArea(Transform* page, float cellWidth, float cellHeight, int perLine,
                 UIScrollView** scrollOut) {
    // The caller gets the grid as the result and the scroll view through `scrollOut`, which must
    // not be null. The two sit on separate objects, the grid under the view, so the layout rules
    // can move the grid within the view.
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
    const float usedWidth = cellWidth * static_cast<float>(perLine);
    // This is the centre of the first cell, hence the half cell added on each axis; the 8 is a gap
    // under the top edge. For the shop, x = -564 + 94 = -470 and y = 200 - 110 - 8 = 82. With a
    // single column x comes out as 0. The layout rules repeat this sum for their own sizes, so a
    // change here belongs there too.
    grid->transform().SetLocalPosition(
        {-usedWidth / 2 + cellWidth / 2, kListHeight / 2 - cellHeight / 2 - 8, 0});
    return grid;
}

// Makes one shop card with its texts still empty; MenuShopUI::showList calls it through
// `makeEntry` and then fills the card with setItem. The card is 14 smaller than its cell both
// ways, which leaves the gaps between neighbours.
ShopItemMenu* MakeShopEntry(Transform* parent) {
    UISprite* card = Card(parent, "Item", kShopCellWidth - 14, kShopCellHeight - 14);
    card->depth = 12;
    card->gameObject()->AddComponent<UIDragScrollView>();
    auto* entry = card->gameObject()->AddComponent<ShopItemMenu>();
    auto* button = card->gameObject()->AddComponent<UIButton>();
    Ref<ShopItemMenu> self = entry;
    // Switching category destroys the cards, so the click goes through a Ref and does nothing once
    // its entry is gone.
    button->Bind([self] {
        if (self) self->clickItem();
    });
    auto* picture = GameObject::Create("Picture", &card->transform())->AddComponent<UISprite>();
    picture->color = kBlue;
    picture->cornerRadius = 8;
    picture->SetSize(150, 90);
    // The picture's box sits below a strip for the lock, and the picture is centred in it
    // whatever its shape once scaled to fit.
    picture->Place(UIAnchor::Top, {0, -28 - 45});
    // With the pivot in the middle, the 73 given to Place is the distance to the box's centre: 28
    // for the strip plus half of the 90 height. The box then spans 28 to 118 below the card's top,
    // just clear of the name at 120.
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
    // Takes the same 140 by 44 slot as the price panel, so only one of the two can be read at a
    // time. The entry receives both and can switch between them.
    UILabel* owned = Label(&card->transform(), "Owned", "OWNED", 22, kGreen, true);
    owned->SetSize(140, 44);
    owned->Place(UIAnchor::Bottom, {0, 12});
    owned->depth = 15;
    entry->ownedMark = owned->gameObject();
    return entry;
}

// Order matters here: the category buttons and the list have to exist before the layout rule is
// added, because the rule copies Refs to them when it is made.
void BuildShop(const MenuScreensHost& host) {
    UISprite* page = Page(host.root, "MenuShopUI", "page_shop");
    auto* shop = page->gameObject()->AddComponent<MenuShopUI>();
    shop->makeEntry = MakeShopEntry;
    Transform* p = &page->transform();
    Ref<MenuShopUI> self = shop;
    // The index ties everything together: `names`, `keys`, the chain of tests in the click,
    // `categoryButtons` and the numbers MenuShopUI passes to Highlight. Reordering the categories
    // means changing all of them alike.
    const char* names[] = {"DOLLS", "VEHICLES", "KITS", "PROPS"};
    const char* keys[] = {"shop_dolls", "shop_vehicles", "shop_kits", "shop_props"};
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
        // Gives x = -330, -110, 110 and 330, the same places the wide branch of the layout rule
        // computes.
        category->transform().SetLocalPosition({-330 + 220 * static_cast<float>(i), 180, 0});
        ButtonLabel(category)->overflow = UIOverflow::Shrink;
        Localize(ButtonLabel(category), keys[i]);
        shop->categoryButtons[static_cast<size_t>(i)] = category->GetComponent<UISprite>();
    }
    UIScrollView* scroll = nullptr;
    shop->grid = ListArea(p, kShopCellWidth, kShopCellHeight, 6, &scroll);
    shop->scrollView = scroll;
    FitPage(host, page);
    if (host.layout) {
        Ref<UIGrid> grid = shop->grid;
        Ref<UIScrollView> scrollRef = scroll;
        std::vector<Ref<UISprite>> categories(shop->categoryButtons.begin(),
                                              shop->categoryButtons.end());
        host.layout->Add([grid, scrollRef, categories](bool tall, const UIRect&) {
            // Both are needed for the list, so the rule gives up if either has been destroyed; a
            // lost category button is only skipped.
            if (!grid || !scrollRef) return;
            // Three to a row under the categories in a tall window, six in a wide one.
            const int perLine = tall ? 3 : 6;
            const float listWidth = tall ? 640 : kListWidth;
            const float listHeight = tall ? 850 : kListHeight;
            for (size_t i = 0; i < categories.size(); ++i)
                if (UISprite* button = categories[i].get()) {
                    button->SetSize(tall ? 150 : 200, 64);
                    // The 1.5 is the middle of indexes 0 to 3, which centres the row on the page.
                    // Tall gives -240, -80, 80 and 240, so buttons 150 wide stay 10 apart.
                    const float x = (static_cast<float>(i) - 1.5f) * (tall ? 160 : 220);
                    button->transform().SetLocalPosition({x, tall ? 420.0f : 180.0f, 0});
                }
            auto* view = scrollRef->GetComponent<UISprite>();
            view->SetSize(listWidth, listHeight);
            grid->maxPerLine = perLine;
            const float used = kShopCellWidth * static_cast<float>(perLine);
            // Same sum as in ListArea. Tall, three cells use 564, so x = -282 + 94 = -188 and y =
            // 425 - 110 - 8 = 307.
            grid->transform().SetLocalPosition(
                {-used / 2 + kShopCellWidth / 2, listHeight / 2 - kShopCellHeight / 2 - 8, 0});
            // The cells move first and the scroll position is reset after them, so the reset works
            // from the new arrangement. MenuShopUI::LateUpdate keeps the same order.
            grid->Reposition();
            scrollRef->ResetPosition();
        });
    }
    BackButton(p, host);
    // The menu's coin counter stays in the corner above the page, so the player sees what a
    // purchase costs; the page needs no balance of its own.

    host.addPage(MenuUIState::Shop, page->gameObject(), [self] {
        // Each showing starts again at the dolls, whichever category was open before, and rebuilds
        // the list.
        if (self) self->ShowShopChar();
    });
    UIButton* open = OpenButton(host, "BtnShop", "SHOP", "menu_shop", kOrange, MenuUIState::Shop);
    // The three opening buttons stand at x = -230, 0 and 230. Each is 210 wide, which leaves 20
    // between them.
    open->transform().SetLocalPosition({-230, -136, 0});
}

// Keeps the getter and not a number, so a value can be read afresh after the page is built. A
// plain function pointer is enough because the lambdas in the table capture nothing, and it lets
// the table be constexpr.
struct StatRow {
    int32_t (*read)();
    const char* title;
};

// The order here is the order on the page: in a wide window the first nine rows fill the left
// column and the other eight the right. There is room for 18; a nineteenth would wrap round to the
// top of the right column and cover the tenth.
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

// Makes one band per table row, placed for a wide window, and leaves the numbers to UIStat, which
// gets each value label paired with its getter.
void BuildStats(const MenuScreensHost& host) {
    UISprite* page = Page(host.root, "UIStat", "page_stats");
    auto* stat = page->gameObject()->AddComponent<UIStat>();
    stat->page = page->gameObject();
    Transform* p = &page->transform();
    constexpr int kPerColumn = 9;
    constexpr float kRowHeight = 52;
    int index = 0;
    std::vector<Ref<UISprite>> bands;
    for (const StatRow& row : kStatRows) {
        const float x = index < kPerColumn ? -290 : 290;
        // The remainder restarts the rows at the top of the second column: index 10 is row 1, so y
        // = 178 - 52 = 126 at x = 290. The last row of a full column, index 8, is at -238.
        const float y = 178 - kRowHeight * static_cast<float>(index % kPerColumn);
        UISprite* band = Card(p, "Row", 540, kRowHeight - 8);
        band->transform().SetLocalPosition({x, y, 0});
        band->depth = 11;
        bands.emplace_back(band);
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
        // The label reads "0" until UIStat uses the getter stored beside it.
        stat->labels.emplace_back(row.read, value);
        ++index;
    }
    Ref<UIStat> self = stat;
    BackButton(p, host);
    FitPage(host, page);
    if (host.layout)
        host.layout->Add([bands](bool tall, const UIRect&) {
            // One column in a tall window, two side by side in a wide one.
            for (size_t i = 0; i < bands.size(); ++i) {
                UISprite* band = bands[i].get();
                if (!band) continue;
                // Tall, the index is the row itself, so the 17 bands run from y = 420 down to 420
                // - 16 * 52 = -412. Wide, this gives the same places as the loop that made them.
                const auto row = static_cast<float>(tall ? i : i % kPerColumn);
                const float x = tall ? 0.0f : (i < kPerColumn ? -290.0f : 290.0f);
                const float y = (tall ? 420.0f : 178.0f) - kRowHeight * row;
                band->transform().SetLocalPosition({x, y, 0});
            }
        });
    host.addPage(MenuUIState::Stat, page->gameObject(), [self] {
        if (self) self->Show();
    });
    UIButton* open = OpenButton(host, "BtnStats", "STATS", "menu_stats", kBlue, MenuUIState::Stat);
    open->transform().SetLocalPosition({0, -136, 0});
}

// A tall window's entry: narrower and taller, the description above the prize, the bar shortened
// and the button in the bottom-right corner, so the page needs no scaling and its text keeps
// its size.
constexpr float kTallAchievementWidth = 640;
constexpr float kTallAchievementCellHeight = 160;
constexpr float kTallAchievementBarWidth = 400;

// Places the parts of an entry for a wide or a tall window.
void LayOutAchievementEntry(AchievementItem* entry, bool tall) {
    auto* card = entry->GetComponent<UISprite>();
    // Runs both on an entry just built and on entries already in the list, so it sets each
    // property that differs in both branches and never relies on the earlier shape.
    if (!card || !entry->progressBar || !entry->sprButton) return;
    // The entry has no field for the track, so it is reached as the parent of the bar. Putting
    // another object between the two would make the scaling below hit the wrong one.
    Transform* track = entry->progressBar->transform().parent();
    card->SetSize(tall ? kTallAchievementWidth : kListWidth - 30,
                  (tall ? kTallAchievementCellHeight : kAchievementCellHeight) - 12);
    // The text starts 76 from the left, past the icon, so taking off 96 leaves 20 free at the
    // right edge of the tall card.
    entry->lbDescription->SetSize(tall ? kTallAchievementWidth - 96 : 560, 34);
    if (tall) {
        entry->lbPrize->alignment = UITextAlign::Left;
        entry->lbPrize->Place(UIAnchor::TopLeft, {76, -52});
        entry->sprButton->Place(UIAnchor::BottomRight, {-16, 14});
    } else {
        entry->lbPrize->alignment = UITextAlign::Right;
        // The button covers the right 16 + 190 = 206 of the card, so an offset of 236 keeps the
        // prize 30 away from it.
        entry->lbPrize->Place(UIAnchor::TopRight, {-236, -14});
        entry->sprButton->Place(UIAnchor::Right, {-16, 0});
    }
    // The bar keeps its full length, measured in AchievementItem::kBarWidth, and is drawn
    // shortened: its fill shrinks with it.
    const float shorten = tall ? kTallAchievementBarWidth / AchievementItem::kBarWidth : 1.0f;
    if (track) track->SetLocalScale({shorten, 1, 1});
}

// Builds an entry at its wide sizes and then lets LayOutAchievementEntry adjust it. Texts and
// progress stay empty for the screen to fill.
AchievementItem* MakeAchievementEntry(Transform* parent, bool tall) {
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
    // A child of the track, so it starts at the track's left end and shares its scale. Zero width
    // means an empty bar until progress is set.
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
    // Has to come last: it returns without doing anything unless the bar and the button are
    // already assigned to the entry, and it uses both labels.
    LayOutAchievementEntry(entry, tall);
    return entry;
}

AchievementBadge* BuildAchievements(const MenuScreensHost& host) {
    UISprite* page = Page(host.root, "UIAchievement", "page_awards");
    auto* screen = page->gameObject()->AddComponent<UIAchievement>();
    screen->page = page->gameObject();
    // Entries are made when the page first shows, so they learn the window's shape from here.
    auto tallNow = std::make_shared<bool>(false);
    // The factory and the layout rule share one flag through the shared_ptr: the rule writes it
    // and the factory reads it for each entry made. Capturing a plain bool would freeze the shape
    // at false.
    screen->makeEntry = [tallNow](Transform* parent) {
        return MakeAchievementEntry(parent, *tallNow);
    };
    Transform* p = &page->transform();
    UIScrollView* scroll = nullptr;
    screen->grid = ListArea(p, kListWidth - 20, kAchievementCellHeight, 1, &scroll);
    screen->scrollView = scroll;
    Ref<UIAchievement> self = screen;
    BackButton(p, host);
    FitPage(host, page);
    if (host.layout) {
        Ref<UIScrollView> scrollRef = scroll;
        Ref<UIAchievement> screenRef = screen;
        Transform* titleAt = p->Find("Title");
        Ref<UILabel> title = titleAt ? titleAt->gameObject()->GetComponent<UILabel>() : nullptr;
        // Remembers how the heading overflowed at first, so that going back to a wide window
        // undoes the shrinking.
        const UIOverflow wideOverflow = title ? title->overflow : UIOverflow::Overflow;
        host.layout->Add(
            [scrollRef, screenRef, tallNow, title, wideOverflow](bool tall, const UIRect&) {
                if (!scrollRef || !screenRef || !screenRef->grid) return;
                *tallNow = tall;
                // The long title stays clear of the back button on the narrow page.
                if (title) {
                    title->SetSize(tall ? 300 : 700, 56);
                    title->overflow = tall ? UIOverflow::Shrink : wideOverflow;
                }
                UIGrid* grid = screenRef->grid.get();
                const float listWidth = tall ? kTallAchievementWidth + 20 : kListWidth;
                const float listHeight = tall ? 950 : kListHeight;
                const float cellWidth = tall ? kTallAchievementWidth + 10 : kListWidth - 20;
                const float cellHeight = tall ? kTallAchievementCellHeight : kAchievementCellHeight;
                if (auto* view = scrollRef->GetComponent<UISprite>())
                    view->SetSize(listWidth, listHeight);
                grid->cellWidth = cellWidth;
                grid->cellHeight = cellHeight;
                // One column needs no sideways shift, so x is 0. Wide gives y = 200 - 62 - 8 =
                // 130, tall 475 - 80 - 8 = 387.
                grid->transform().SetLocalPosition({0, listHeight / 2 - cellHeight / 2 - 8, 0});
                // Entries that already exist are rearranged here; later ones take the shape from
                // `tallNow`. Before the page has first shown there are none, and the loop does
                // nothing.
                for (const Ref<AchievementItem>& entry : screenRef->entries)
                    if (entry) LayOutAchievementEntry(entry.get(), tall);
                grid->Reposition();
                scrollRef->ResetPosition();
            });
    }
    host.addPage(MenuUIState::Achievement, page->gameObject(), [self] {
        if (self) self->Show();
    });
    UIButton* open = OpenButton(host, "BtnAchievements", "AWARDS", "menu_awards", kGreen,
                                MenuUIState::Achievement);
    open->transform().SetLocalPosition({230, -136, 0});
    UISprite* menuPanel = host.menuPanel;
    // The badge on the button's corner.
    auto* dot = GameObject::Create("Badge", &open->transform())->AddComponent<UISprite>();
    dot->color = kRed;
    dot->cornerRadius = 20;
    dot->SetSize(40, 40);
    dot->Place(UIAnchor::TopRight, {14, 14});
    // The button is at the panel's depth + 1 and its text at + 2, so the dot takes + 3 and its
    // count + 4.
    dot->depth = menuPanel->depth + 3;
    UILabel* count = Label(&dot->transform(), "Count", "", 22, kLightText, true);
    count->SetSize(40, 34);
    count->depth = menuPanel->depth + 4;
    // The component sits on the button and only points at the dot, so switching the dot off does
    // not switch off the component that controls it.
    auto* badge = open->gameObject()->AddComponent<AchievementBadge>();
    badge->badge = dot->gameObject();
    badge->lbCount = count;
    screen->badge = badge;
    return badge;
}

}  // namespace

// `root`, `menuPanel` and `addPage` must be set, as they are used at once without a test; `open`
// and `back` are needed by the time a button is pressed. Only `layout` may be null, which leaves
// the pages in their wide form.
AchievementBadge* BuildMenuScreens(const MenuScreensHost& host) {
    BuildShop(host);
    BuildStats(host);
    return BuildAchievements(host);
}

}  // namespace crashlab
