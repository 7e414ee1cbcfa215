#pragma once
// The in-run doll and vehicle panel: a list of the kind's items beside the details of the one
// shown (name, picture, coin bonus, unlock progress). An owned item is used from here; one not
// owned is bought with coins, or tried through a rewarded advert that also advances its unlock
// progress by a share that depends on how many runs the item takes to unlock by play.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/ShopType.h"

namespace crashlab {

class GameController;
class GameObject;
class InstantiateObject;
class ShopItemUIVehicleDoll;
class Transform;
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;

class IngameShopUIVehicleDoll : public Behaviour {
  public:
    Ref<GameController> gc;
    Ref<InstantiateObject> selectingDoll, selectingVehicle;  // last shown of each kind
    Ref<InstantiateObject> linkInstantiateObject;            // shown item; none for "None"
    SHOP_TYPE type = SHOP_TYPE::DOLL;
    int32_t unlockPercentWatchADS = 0;
    Ref<GameObject> dialog, itemGroup, ownedGroup, notOwnedGroup;
    Ref<UIGrid> grid;
    Ref<UIScrollView> scrollView;
    Ref<UILabel> lbTitle, lbItemName, lbProgress, lbBonus, lbPrice, lbWatchAds;
    Ref<UISprite> sprItem, sprBuy;
    Color canUnlockColor = Color::FromRGBA8(0x32, 0xBB, 0x8F);
    Color cannotUnlockColor = Color::FromRGBA8(0x8D, 0x93, 0xA6);
    std::vector<Ref<ShopItemUIVehicleDoll>> entries;

    // Builds the widgets of one entry under the grid; content-free panels (tests) leave it unset
    // and get bare entries.
    std::function<ShopItemUIVehicleDoll*(Transform* parent)> makeEntry;

    // Dolls or vehicles only; any other kind is refused (logged, false) and nothing is shown.
    bool InstantiateList(SHOP_TYPE kind);
    void SelectItem(InstantiateObject* item, SHOP_TYPE kind);
    void UpdateItemInfo();
    void ClickUse();
    void useItem(int32_t id, SHOP_TYPE kind);
    // Buys the shown item; false (nothing bought) without enough coins, for an owned or event
    // item, or with nothing shown.
    bool ClickUnlock();
    void ClickWatchADS();
    void ClickClose();
    bool shown() const;
    // The advert's share of the unlock: 300 / playTime points, at most 100; 100 when the item
    // does not unlock by play.
    static int32_t WatchAdsPercent(int32_t playTime);

  private:
    void ClearEntries();
    bool ShownOwned() const;
};

}  // namespace crashlab
