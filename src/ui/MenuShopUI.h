#pragma once
// The menu shop: one category at a time (dolls, vehicles, kits, props), listing every item of
// the kind that has a price, in pool order, and buying a tapped item with coins at once. Items
// with no price come with the game and are not offered.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/ShopType.h"

namespace crashlab {

class GameObject;
class ShopItemMenu;
class Transform;
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;

class MenuShopUI : public Behaviour {
  public:
    Ref<GameObject> menuPanel, dialog;
    Ref<UIGrid> grid;
    Ref<UIScrollView> scrollView;
    Ref<UILabel> lbCoins;  // the balance, shown while shopping
    // Dolls, vehicles, kits, props: the selected one has the selected look.
    std::array<Ref<UISprite>, 4> categoryButtons;
    Color selectedColor = Color::FromRGBA8(0xE3, 0x71, 0x15);
    Color normalColor = Color::FromRGBA8(0x8D, 0x93, 0xA6);
    SHOP_TYPE t = SHOP_TYPE::DOLL;
    std::vector<Ref<ShopItemMenu>> entries;

    // Builds the widgets of one entry under the grid; content-free shops (tests) leave it unset
    // and get bare entries.
    std::function<ShopItemMenu*(Transform* parent)> makeEntry;

    void ShowShopChar();
    void ShowShopVehicle();
    void ShowShopItem();
    void ShowShopProp();
    void showList(SHOP_TYPE type);
    void showUnlockDiaglog(const std::string& itemString, int32_t price, ShopItemMenu* entry);
    void unlock();
    bool unlockItem(const std::string& itemString, int32_t price, ShopItemMenu* entry);
    void hide();
    bool shown() const;

    void LateUpdate() override;

  private:
    void Highlight(int index);
    void ShowCoins();
    void ClearEntries();
    std::string lastItemString_;
    int32_t lastPrice_ = 0;
    Ref<ShopItemMenu> lastEntry_;
    bool relayout_ = false;
    uint64_t relayoutAfterFrame_ = 0;
};

}  // namespace crashlab
