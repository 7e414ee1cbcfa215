/*
 * Opens the in-run item list for one kind at a time and carries the choice to the game controller.
 * ShowList sends dolls and vehicles to the separate panel when one is set; otherwise showList
 * closes the old list, remembers the prop slot to fill and builds entries from the game-flow pool.
 * useItem acts on a choice and closes the list, while a purchase through unlockItem leaves it
 * open. The rewarded trial step is static, so it can run with no list at all.
 */
#include "ui/IngameShopUIKitProp.h"

#include "cameras/IngameCamera.h"
#include "gameplay/GameController.h"
#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"
#include "services/BridgeController.h"
#include "ui/IngameShopUIVehicleDoll.h"
#include "ui/ShopItemUIKitProp.h"
#include "ui/ShopPurchase.h"
#include "ui/UnlockShopItemUI.h"

namespace crashlab {
namespace {

const char* BannerKey(SHOP_TYPE type) {
    switch (type) {
        case SHOP_TYPE::DOLL:
            return "selectdoll";
        case SHOP_TYPE::VEHICLE:
            return "selectvehicle";
        case SHOP_TYPE::KIT:
            return "selectkit";
        default:
            return "selectprop";
    }
}

}  // namespace

void IngameShopUIKitProp::Awake() {
    // The registration is held as a member because RunServices::ingameShop is how other code
    // reaches this list.
    registration_ = RunServices::ingameShop.Register(this);
}

void IngameShopUIKitProp::ShowList(SHOP_TYPE type) {
    if (vehicleDollPanel && (type == SHOP_TYPE::DOLL || type == SHOP_TYPE::VEHICLE)) {
        vehicleDollPanel->InstantiateList(type);
        return;
    }
    // Stays null for kinds other than props; useItem then has no slot to fill for a prop and just
    // closes the list.
    PropPlacer* placer = nullptr;
    if (type == SHOP_TYPE::PROP && gc) placer = gc->choosingPlacer.get();
    showList(type, placer);
}

bool IngameShopUIKitProp::shown() const {
    return dialog && dialog->activeSelf();
}

void IngameShopUIKitProp::showList(SHOP_TYPE type, PropPlacer* placer) {
    // Must come first: hide() destroys the previous entries, which would otherwise pile up under
    // the grid, and it also switches the dialog off, so the dialog is switched on afterwards.
    hide();
    if (dialog) dialog->SetActive(true);
    placerProccessing = placer;
    t = type;
    const GameFlowData* flow = GameFlowData::Instance();
    if (banner && flow && flow->selectedLangpack)
        banner->SetText(flow->selectedLangpack->Get(BannerKey(type)));
    Transform* parent = grid ? &grid->transform() : &transform();
    auto add = [&](InstantiateObject* item) {
        ShopItemUIKitProp* entry =
            makeEntry ? makeEntry(parent)
                      : GameObject::Create("Item", parent)->AddComponent<ShopItemUIKitProp>();
        entry->setItem(item, type, this);
        entries.emplace_back(entry);
    };
    // The null item becomes the "None" entry. A pool of two kits therefore gives three entries,
    // and a pool of two dolls gives two.
    if (type != SHOP_TYPE::DOLL) add(nullptr);
    if (flow)
        for (const Ref<InstantiateObject>& item : flow->PoolOf(type))
            if (item) add(item.get());
    // Runs once all entries exist, and before the scroll view is reset, so the reset works on the
    // final layout.
    if (grid) grid->Reposition();
    if (scrollView) scrollView->ResetPosition();
}

void IngameShopUIKitProp::useItem(int32_t id, SHOP_TYPE type) {
    if (GameController* c = gc.get()) {
        switch (type) {
            case SHOP_TYPE::DOLL:
                c->createDoll(id);
                break;
            case SHOP_TYPE::VEHICLE:
                c->createVehicle(id);
                break;
            case SHOP_TYPE::KIT:
                c->createKit(id);
                break;
            case SHOP_TYPE::PROP:
                if (PropPlacer* placer = placerProccessing.get()) {
                    // A negative id stands for "None" and empties the slot; other ids go through
                    // the controller, which is told which slot to fill.
                    if (id < 0)
                        placer->PlaceProp(nullptr);
                    else
                        c->placeProp(id, placer);
                }
                break;
            default:
                break;
        }
    }
    hide();
}

void IngameShopUIKitProp::showUnlockDiaglog(const std::string& itemString, int32_t price,
                                            ShopItemUIKitProp* entry) {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Having exactly the price is enough. Without player data nothing is bought.
    if (!data || data->Coin() < price) return;
    lastItemString_ = itemString;
    lastPrice_ = price;
    unlockItem(itemString, price, entry);
}

bool IngameShopUIKitProp::unlockItem(const std::string& itemString, int32_t price,
                                     ShopItemUIKitProp* entry) {
    // The locker comes off the entry only after the purchase has gone through, so a refused one
    // leaves the entry locked.
    if (!BuyShopItem(itemString, price)) return false;
    if (entry) entry->HideLocker();
    return true;
}

void IngameShopUIKitProp::TrialAndUnlock10Percent(const UnlockableByPlayShopItem& item,
                                                  float percent, GameController* gc, bool hideList,
                                                  IngameShopUIKitProp* list) {
    GameFlowData* flow = GameFlowData::Instance();
    if (flow) {
        flow->UpdateAchievement(8, 1);
        // The trial gets its own shared copy, so it does not depend on how long the caller's item
        // lives.
        flow->AddFreeTrial(std::make_shared<const UnlockableByPlayShopItem>(item));
    }
    // The share is added before CanUnlockItem is asked, so the advert that completes an item also
    // unlocks it in this same call.
    UnlockShopItemManager::AddUnlockItem(item, percent);
    UnlockShopItemManager::SetLastUnlockPercent(item);
    const SHOP_TYPE kind = item.shopType();
    if (UnlockShopItemManager::CanUnlockItem(item)) {
        if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
            data->unlockItem(item.ToString());
        if (UnlockShopItemUI* announce = UnlockShopItemUI::Instance()) {
            announce->SetItem(item);
            announce->Show();
        }
        if (hideList && list) list->hide();
    } else if (list) {
        // Reached while the item is still incomplete: it is used as a trial. useItem closes the
        // list whatever hideList says, since that flag matters only after an unlock.
        list->useItem(item.id, kind);
    } else if (gc) {
        // The doll and vehicle panel passes no list, so its trials go straight to the controller.
        kind == SHOP_TYPE::VEHICLE ? gc->createVehicle(item.id) : gc->createDoll(item.id);
    }
    if (BridgeController* bridge = BridgeController::Instance())
        bridge->LogEvent("earn_rewarded_trial_shop_item");
}

void IngameShopUIKitProp::hide() {
    if (dialog) dialog->SetActive(false);
    // Also runs at the start of showList, so the camera is told that prop placing is done on every
    // opening as well as on every close.
    if (IngameCamera* camera = IngameCamera::Instance()) camera->DonePlaceProp();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (*it) Destroy(it->get()->gameObject());
    entries.clear();
}

}  // namespace crashlab
