/*
 * Fills the panel for one level ID and handles its buy, trial and play buttons. SetUp finds the
 * level, draws its name, price and picture, then calls ShowRewards and Refresh. Refresh redraws
 * only what changes with ownership, coins and the level's remaining coins, so it can also be
 * called alone. All of them share choosingLevel, and the buttons do nothing while it is null.
 */
#include "ui/UILevelInfo.h"

#include <cmath>
#include <string>

#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/UIWidget.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "services/BridgeController.h"
#include "ui/App.h"
#include "ui/LevelItemUIVer2.h"
#include "ui/LevelPictures.h"
#include "ui/MenuController.h"
#include "ui/UISelectLevel.h"

namespace crashlab {
namespace {

// Rounds to the nearest whole number, in the default rounding mode with halves going to the even
// side: 2.5 gives "2" and 3.5 gives "4". The integer cast keeps to_string from printing decimals.
std::string NoDecimals(float value) {
    return std::to_string(static_cast<int64_t>(std::nearbyint(value)));
}

}  // namespace

MenuController* UILevelInfo::Controller() const {
    // A controller wired to the panel takes precedence over the global one.
    return menuController ? menuController.get() : MenuController::Instance();
}

bool UILevelInfo::owned() const {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (!data || !choosingLevel) return false;
    const int32_t id = choosingLevel->levelID;
    // The key is "LEVEL" followed by the ID, such as "LEVEL12". ClickBuy unlocks under the same
    // key, so the two must change together or a bought level would still show as not owned.
    return data->hasShopItem("LEVEL" + std::to_string(id), id);
}

void UILevelInfo::SetUp(int32_t id) {
    // Reset first, so an unknown ID leaves no level chosen instead of letting the buttons act on
    // the previous one. The labels keep their old text in that case. If two entries share an ID,
    // the first is taken.
    choosingLevel = nullptr;
    if (const GameFlowData* flow = GameFlowData::Instance())
        for (const Ref<CatalogueLevel>& level : flow->levelList)
            if (level && level->levelID == id) {
                choosingLevel = level;
                break;
            }
    CatalogueLevel* level = choosingLevel.get();
    if (!level) return;
    if (lblName) lblName->SetText(level->levelName);
    if (lblPrice) lblPrice->SetText(std::to_string(level->price));
    bool pictured = false;
    if (picture) {
        // The card has made the picture already; this reads it back from the cache.
        if (auto sprite = LevelPictures::Get(*level)) {
            // The size is read before the new texture goes in and set again after it, so the
            // picture keeps the size the layout gave it.
            const float w = picture->width, h = picture->height;
            picture->texture = std::move(*sprite);
            picture->SetSize(w, h);
            pictured = true;
        }
        picture->SetEnabled(pictured);
    }
    if (pictureStandIn) pictureStandIn->SetEnabled(!pictured);
    ShowRewards();
    Refresh();
}

void UILevelInfo::ShowRewards() {
    UIGrid* grid = gridRewardItem.get();
    if (!grid) return;
    // A copy of the child list, so that removing children cannot disturb the loop.
    const std::vector<Transform*> old = grid->transform().children();
    for (Transform* child : old) {
        child->gameObject()->SetActive(false);  // takes no cell until it is gone
        Destroy(child->gameObject());
    }
    const auto* level = choosingLevel ? choosingLevel->GetComponent<Level>() : nullptr;
    if (!level || !makeRewardItem) return;
    // One centred row, laid out at once so the row never shows in the old places.
    const size_t count = level->unlockItem.size();
    for (size_t i = 0; i < count; ++i) {
        makeRewardItem(&grid->transform(), level->unlockItem[i]);
        // The new entry is found as the grid's last child, so makeRewardItem must append its
        // object to the given parent.
        Transform* made = grid->transform().children().back();
        // Centres the row on 0. With a cell width of 100, three items land at -100, 0 and 100, and
        // two at -50 and 50. count is at least 1 inside the loop, so the unsigned count - 1 cannot
        // wrap.
        const float x =
            (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * grid->cellWidth;
        if (auto* widget = made->gameObject()->GetComponent<UIWidget>())
            widget->Place(UIAnchor::Center, {x, 0});
        else
            made->SetLocalPosition({x, 0, 0});
    }
}

void UILevelInfo::Refresh() {
    CatalogueLevel* level = choosingLevel.get();
    if (!level) return;
    const bool own = owned();
    if (groupUnlock) groupUnlock->SetActive(own);
    if (groupNotUnlock) groupNotUnlock->SetActive(!own);
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Only the look changes here; ClickBuy compares the coins with the price itself. Having
    // exactly the price is enough, and missing player data counts as unable to pay.
    if (sprButtonBuy)
        sprButtonBuy->alpha = data && data->Coin() >= level->price ? 1 : kCannotPayAlpha;
    if (const auto* model = level->GetComponent<Level>()) {
        if (lblCoinLeft)
            lblCoinLeft->SetText(NoDecimals(model->GetCoinLeft()) + "/" +
                                 NoDecimals(model->GetTotalCoin()));
        if (lblCoinBonus)
            lblCoinBonus->SetText("+" + NoDecimals(model->GetBonusPercentMultiplyRound()) + "%");
    }
}

void UILevelInfo::ClickBuy() {
    if (!App::CanClick(this, kGuardSeconds)) return;
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    CatalogueLevel* level = choosingLevel.get();
    if (!data || !level || owned()) return;
    // The level is unlocked only after both the coin comparison and checkBuy succeed. A level
    // already owned has returned above, so it is never bought twice.
    if (data->Coin() < level->price || !data->checkBuy(level->price)) return;
    data->unlockItem("LEVEL" + std::to_string(level->levelID));
    Refresh();
    // The selection screen's cards show locks of their own, which Refresh does not touch.
    if (owner) owner->UpdateDisplayLevel();
}

void UILevelInfo::ClickTrial() {
    if (!App::CanClick(this, kGuardSeconds)) return;
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge || !choosingLevel) return;
    // Copied now, so the trial starts the level that was chosen at the tap even if the selection
    // changes while the advert runs.
    const int32_t id = choosingLevel->levelID;
    Ref<UILevelInfo> self = this;
    bridge->ShowRewarded("reward_triallevel", [self, id] {
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->UpdateAchievement(kAchievementWatchVideos, 1);
        // The panel may be gone when the advert ends; the global controller then starts the level.
        MenuController* controller = self ? self->Controller() : MenuController::Instance();
        if (controller) controller->LoadLevel(id, true);
        if (BridgeController* b = BridgeController::Instance())
            b->LogEvent("earn_rewarded_trial_level");
    });
}

void UILevelInfo::ClickPlay() {
    if (!App::CanClick(this, kGuardSeconds) || !choosingLevel) return;
    if (MenuController* controller = Controller())
        controller->LoadLevel(choosingLevel->levelID, false);
}

}  // namespace crashlab
