#pragma once
// One entry of the menu shop: name, price and picture of an item, a lock while it is not owned,
// and a price look that follows the coin balance while the entry lives. Tapping a locked entry
// asks the shop to buy it.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/ShopType.h"

namespace crashlab {

class GameObject;
class MenuShopUI;
class UILabel;
class UISprite;

class ShopItemMenu : public Behaviour {
  public:
    int32_t id = 0;
    int32_t price = 0;
    Ref<UILabel> lbName, lbPrice;
    Ref<UISprite> sprItem, sprPrice;
    Ref<GameObject> locker;
    Ref<GameObject> ownedMark;  // shown in place of the price once owned
    SHOP_TYPE t = SHOP_TYPE::DOLL;
    Ref<MenuShopUI> shop;
    std::string itemString;
    Color canPurchaseColor = Color::FromRGBA8(0x32, 0xBB, 0x8F);
    Color cannotPurchaseColor = Color::FromRGBA8(0x8D, 0x93, 0xA6);

    void setItem(int32_t itemId, const std::string& name, int32_t itemPrice, SHOP_TYPE type,
                 MenuShopUI* owner);
    void clickItem();
    bool Owned() const;
    void HideLocker();

    void OnDestroy() override;

  private:
    void ApplyCoins(int32_t coins);
    EventToken coinToken_{};
    bool coinSubscribed_ = false;
};

}  // namespace crashlab
