#pragma once
// One entry of the in-run doll and vehicle panel: the item's name, price, picture, unlock
// progress and lock. Tapping it shows the item on the panel's detail side.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/ShopType.h"

namespace crashlab {

class GameObject;
class IngameShopUIVehicleDoll;
class InstantiateObject;
class UIFilledSprite;
class UILabel;
class UISprite;

class ShopItemUIVehicleDoll : public Behaviour {
  public:
    Ref<InstantiateObject> io;  // none for the "None" entry
    SHOP_TYPE t = SHOP_TYPE::DOLL;
    Ref<IngameShopUIVehicleDoll> panel;
    Ref<GameObject> itemGroup, locker;
    Ref<UILabel> lbName, lbProgress, lbPrice;
    Ref<UISprite> sprItem;
    Ref<UIFilledSprite> unlockFill;
    float progress = 0;  // unlock percentage shown

    void Set(InstantiateObject* item, SHOP_TYPE type, IngameShopUIVehicleDoll* owner);
    void ClickThis();
};

}  // namespace crashlab
