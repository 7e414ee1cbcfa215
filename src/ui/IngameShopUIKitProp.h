#pragma once
// The in-run item list for every kind: dolls, vehicles, kits, and props for the prop slot being
// filled. It lists the kind's pool in pool order (after a "None" entry, except for dolls), hands
// the chosen item to the game controller and buys kits and props with coins. It is the run
// scene's in-run shop while it lives.
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/RunServices.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/ServiceSlot.h"
#include "progression/ShopType.h"

namespace crashlab {

class GameController;
class GameObject;
class IngameShopUIVehicleDoll;
class PropPlacer;
class ShopItemUIKitProp;
class Transform;
class UIGrid;
class UILabel;
class UIScrollView;
struct UnlockableByPlayShopItem;

class IngameShopUIKitProp : public Behaviour, public IngameShop {
  public:
    Ref<GameController> gc;
    Ref<GameObject> dialog;
    Ref<UIGrid> grid;
    Ref<UIScrollView> scrollView;  // optional: the list starts at its top on every show
    Ref<UILabel> banner;
    Ref<PropPlacer> placerProccessing;
    SHOP_TYPE t = SHOP_TYPE::DOLL;
    std::vector<Ref<ShopItemUIKitProp>> entries;
    // When set, dolls and vehicles are chosen on this panel instead of in the list.
    Ref<IngameShopUIVehicleDoll> vehicleDollPanel;

    // Builds the widgets of one entry under the grid; content-free lists (tests) leave it unset
    // and get bare entries.
    std::function<ShopItemUIKitProp*(Transform* parent)> makeEntry;

    void ShowList(SHOP_TYPE type) override;
    void showList(SHOP_TYPE type, PropPlacer* placer);
    void useItem(int32_t id, SHOP_TYPE type);
    void showUnlockDiaglog(const std::string& itemString, int32_t price, ShopItemUIKitProp* entry);
    bool unlockItem(const std::string& itemString, int32_t price, ShopItemUIKitProp* entry);
    // The advert-funded step: a trial, `percent` points of unlock progress, and the item used
    // (or, once complete, unlocked and announced). `hideList` closes the list after an unlock.
    static void TrialAndUnlock10Percent(const UnlockableByPlayShopItem& item, float percent,
                                        GameController* gc, bool hideList,
                                        IngameShopUIKitProp* list);
    void hide();
    bool shown() const;

    void Awake() override;

  private:
    std::string lastItemString_;
    int32_t lastPrice_ = 0;
    ServiceSlot<IngameShop>::Registration registration_;
};

}  // namespace crashlab
