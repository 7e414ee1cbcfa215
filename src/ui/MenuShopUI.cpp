/*
 * Runs the shop page: lists one category's priced items, marks its button and carries out
 * purchases. Choosing a category replaces the entries at once, but the grid is arranged by
 * LateUpdate in a later frame. A purchase comes in through showUnlockDiaglog, which remembers it
 * so that unlock can repeat it; both end in unlockItem.
 */
#include "ui/MenuShopUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "ui/ShopItemMenu.h"
#include "ui/ShopPurchase.h"

namespace crashlab {

void MenuShopUI::ShowShopChar() {
    showList(SHOP_TYPE::DOLL);
    Highlight(0);
}

void MenuShopUI::ShowShopVehicle() {
    showList(SHOP_TYPE::VEHICLE);
    Highlight(1);
}

void MenuShopUI::ShowShopItem() {
    showList(SHOP_TYPE::KIT);
    Highlight(2);
}

void MenuShopUI::ShowShopProp() {
    showList(SHOP_TYPE::PROP);
    Highlight(3);
}

void MenuShopUI::Highlight(int index) {
    for (int i = 0; i < static_cast<int>(categoryButtons.size()); ++i)
        if (UISprite* button = categoryButtons[static_cast<size_t>(i)].get())
            button->color = i == index ? selectedColor : normalColor;
}

bool MenuShopUI::shown() const {
    return dialog && dialog->activeSelf();
}

void MenuShopUI::showList(SHOP_TYPE type) {
    ClearEntries();
    t = type;
    // The panel, the dialog and the coin label are optional. BuildShop sets none of them, so there
    // these steps do nothing and the menu shows and hides the page.
    if (menuPanel) menuPanel->SetActive(false);
    if (dialog) dialog->SetActive(true);
    ShowCoins();
    const GameFlowData* flow = GameFlowData::Instance();
    // Without flow data the page stays empty, and no new layout is requested.
    if (!flow) return;
    Transform* parent = grid ? &grid->transform() : &transform();
    for (const Ref<InstantiateObject>& item : flow->PoolOf(type)) {
        // Items with no price come with the game; event items only come from their event.
        if (!item || item->price == 0 || item->isEventItem) continue;
        ShopItemMenu* entry =
            makeEntry ? makeEntry(parent)
                      : GameObject::Create("Item", parent)->AddComponent<ShopItemMenu>();
        entry->setItem(item->id, item->itemName, item->price, type, this);
        entries.emplace_back(entry);
    }
    // The new entries are laid out in the next frame, once the old ones are gone.
    relayoutAfterFrame_ = Time::frameCount();
    relayout_ = true;
}

void MenuShopUI::LateUpdate() {
    // A switch in frame 100 is laid out in 101 at the earliest; another switch before then moves
    // the wait on again.
    if (!relayout_ || Time::frameCount() <= relayoutAfterFrame_) return;
    relayout_ = false;
    if (grid) grid->Reposition();
    if (scrollView) scrollView->ResetPosition();
}

void MenuShopUI::showUnlockDiaglog(const std::string& itemString, int32_t price,
                                   ShopItemMenu* entry) {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Having exactly the price is enough. With less, nothing happens and the remembered purchase
    // stays as it was.
    if (!data || data->Coin() < price) return;
    lastItemString_ = itemString;
    lastPrice_ = price;
    lastEntry_ = entry;
    unlockItem(itemString, price, entry);
}

void MenuShopUI::unlock() {
    unlockItem(lastItemString_, lastPrice_, lastEntry_.get());
}

bool MenuShopUI::unlockItem(const std::string& itemString, int32_t price, ShopItemMenu* entry) {
    // A refused purchase leaves the entry locked and the coin text unchanged.
    if (!BuyShopItem(itemString, price)) return false;
    if (entry) entry->HideLocker();
    ShowCoins();
    return true;
}

void MenuShopUI::ShowCoins() {
    if (const PlayerPersistentData* data = PlayerPersistentData::gInstance(); data && lbCoins)
        lbCoins->SetText(std::to_string(data->Coin()) + " coins");
}

void MenuShopUI::hide() {
    if (menuPanel) menuPanel->SetActive(true);
    if (dialog) dialog->SetActive(false);
    ClearEntries();
}

void MenuShopUI::ClearEntries() {
    // Entries already destroyed elsewhere are skipped, and the list is emptied right away, so new
    // entries never mix with old ones.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (*it) Destroy(it->get()->gameObject());
    entries.clear();
}

}  // namespace crashlab
