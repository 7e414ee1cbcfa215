/*
 * Announces one unlocked item: SetItem fills in the text and picture without opening the panel,
 * Show opens it, and the trial click passes the stored item to the game controller and closes it.
 */
#include "ui/UnlockShopItemUI.h"

#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "progression/InstantiateObject.h"
#include "ui/ItemPicture.h"

namespace crashlab {

void UnlockShopItemUI::SetItem(const UnlockableByPlayShopItem& unlocked) {
    item = unlocked;
    const GameFlowData* flow = GameFlowData::Instance();
    // Any type but VEHICLE is looked up as a doll. Without flow data or a prefab, the item's own
    // ToString stands in for the name.
    const InstantiateObject* prefab = !flow ? nullptr
                                      : item.type == UnlockableByPlayShopItemType::VEHICLE
                                          ? flow->GetVehiclePrefab(item.id)
                                          : flow->GetDollPrefab(item.id);
    text_ = "Unlock " + (prefab ? prefab->itemName : item.ToString());
    if (lbName) lbName->SetText(text_);
    ShowItemPicture(sprItem.get(), item.SpriteName(), 300, 150);
}

void UnlockShopItemUI::Show() {
    if (panel) panel->SetActive(true);
}

void UnlockShopItemUI::Hide() {
    if (panel) panel->SetActive(false);
}

bool UnlockShopItemUI::shown() const {
    return panel && panel->activeSelf();
}

void UnlockShopItemUI::ClickTrial() {
    if (GameController* gc = GameController::Instance()) gc->trialUnlockItem(item);
    Hide();
}

}  // namespace crashlab
