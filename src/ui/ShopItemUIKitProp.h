#pragma once
// One entry of the in-run item list: an item's name, price, bonus, unlock progress, lock and
// trial state, following the coin balance and the trial list while it lives. Tapping uses an
// owned (or tried) item, buys a kit or prop; dolls and vehicles are tried or advanced by advert.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/ShopType.h"

namespace crashlab {

class GameObject;
class IngameShopUIKitProp;
class InstantiateObject;
class UIFilledSprite;
class UILabel;
class UISprite;

class ShopItemUIKitProp : public Behaviour {
  public:
    Ref<InstantiateObject> io;  // none for the "None" entry
    int32_t id = -1;
    int32_t price = 0;
    Ref<UILabel> lbName, lbPrice, lbProgress, lbBonus;
    Ref<UISprite> sprItem, sprPrice, sprAds;
    Ref<GameObject> locker, bonusGroup, watchVideoButton, eventButton;
    Ref<UIFilledSprite> unlockFill;
    SHOP_TYPE t = SHOP_TYPE::DOLL;
    Ref<IngameShopUIKitProp> list;
    std::string itemString;
    bool isFreeTrial = false;
    float progress = 0;  // unlock percentage shown (dolls and vehicles)
    Color canPurchaseColor = Color::FromRGBA8(0x32, 0xBB, 0x8F);
    Color cannotPurchaseColor = Color::FromRGBA8(0x8D, 0x93, 0xA6);

    void setItem(InstantiateObject* item, SHOP_TYPE type, IngameShopUIKitProp* owner);
    void clickItem();
    void ClickWatchVideo();
    bool Owned() const;
    void HideLocker();

    void OnDestroy() override;

  private:
    void ApplyCoins(int32_t coins);
    void ApplyTrial();
    EventToken coinToken_{}, trialToken_{};
    bool coinSubscribed_ = false, trialSubscribed_ = false;
};

}  // namespace crashlab
