/*
 * Fills the run's unlock progress slot when this component wakes, then hands each question and
 * each gain to UnlockShopItemManager unchanged, so the rules for unlocking are found there.
 */
#include "gameplay/UnlockProgressService.h"

#include "progression/UnlockShopItemManager.h"

namespace crashlab {

void UnlockProgressService::Awake() {
    registration_ = RunServices::unlockProgress.Register(this);
}

bool UnlockProgressService::CanUnlockItem(const UnlockableByPlayShopItem& item) {
    return UnlockShopItemManager::CanUnlockItem(item);
}

void UnlockProgressService::AddUnlockItem(const UnlockableByPlayShopItem& item, float minMultiply,
                                          float maxMultiply) {
    UnlockShopItemManager::AddUnlockItem(item, minMultiply, maxMultiply);
}

}  // namespace crashlab
