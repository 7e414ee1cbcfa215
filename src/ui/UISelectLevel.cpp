/*
 * Builds a card for each catalogue level that has one, keeps the chosen card marked and passes the
 * choice to the info panel. Build runs from Start: it makes the cards, selects the stored level,
 * lays out the grid and restores the scroll position. After that, card clicks go to ChooseLevel,
 * the end of a scroll movement saves the position in GameFlowData, and Update makes the missing
 * pictures step by step while the screen shows.
 */
#include "ui/UISelectLevel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIScrollView.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "ui/App.h"
#include "ui/ControllerUIMenu.h"
#include "ui/LevelItemUIVer2.h"
#include "ui/UILevelInfo.h"

namespace crashlab {

void UISelectLevel::Start() {
    Build();
}

void UISelectLevel::OnDestroy() {
    // Ends the subscription made in Build, which would otherwise stay with the scroll view after
    // this screen is gone.
    if (subscribed_ && levelScrollView) levelScrollView->onStoppedMoving.Unsubscribe(stopToken_);
    subscribed_ = false;
}

void UISelectLevel::Build() {
    GameFlowData* flow = GameFlowData::Instance();
    // A filled card list means the screen is built already, so a repeated call adds no second set.
    if (!flow || !lstLevelItemUIVer2s.empty()) return;
    Transform* parent = levelGrid ? &levelGrid->transform() : &transform();
    for (const Ref<CatalogueLevel>& level : flow->levelList) {
        // A negative price keeps a level out of the list; a price of 0 still gets a card.
        if (!level || level->price < 0) continue;
        LevelItemUIVer2* card =
            levelItemVer2Prefab
                ? levelItemVer2Prefab(parent)
                : GameObject::Create("LevelItem", parent)->AddComponent<LevelItemUIVer2>();
        if (!card) continue;
        card->SetUp(level.get());
        lstLevelItemUIVer2s.emplace_back(card);
        Ref<UISelectLevel> self = this;
        card->onClick.Subscribe([self](int32_t id) {
            if (self) self->ChooseLevel(id);
        });
    }
    // Needs the cards to exist, because it marks the one whose ID matches.
    ChooseLevel(PlayerPersistentData::SelectedLevelId());
    // The cards must be in their places before the scroll position is restored, as its limits
    // depend on the content.
    if (levelGrid) levelGrid->Reposition();
    RestoreScroll();
    if (UIScrollView* scroll = levelScrollView.get()) {
        if (!subscribed_) {
            Ref<UISelectLevel> self = this;
            stopToken_ = scroll->onStoppedMoving.Subscribe([self] {
                if (self) self->SaveScroll();
            });
            subscribed_ = true;
        }
    }
}

void UISelectLevel::RestoreScroll() {
    UIScrollView* scroll = levelScrollView.get();
    if (!scroll) return;
    scroll->ResetPosition();
    const Vector3 saved = GameFlowData::posScrollView();
    // Only the horizontal offset decides, in either direction. A smaller one is not worth
    // restoring and leaves the view at its reset position.
    if (std::fabs(saved.x) >= kRestoreThreshold) {
        scroll->SetPosition({saved.x, saved.y});
        // Pulls the view back if the saved position lies outside the present content.
        scroll->RestrictWithinBounds();
    }
}

void UISelectLevel::SaveScroll() {
    const UIScrollView* scroll = levelScrollView.get();
    if (!scroll) return;
    const Vector2 at = scroll->position();
    GameFlowData::posScrollView({at.x, at.y, 0});
    GameFlowData::posOffset(scroll->clipOffset());
}

void UISelectLevel::ChooseLevel(int32_t id) {
    PlayerPersistentData::SelectedLevelId(id);
    // Every card is updated, so the earlier selection is cleared in the same pass. An ID without a
    // card leaves none selected.
    for (const Ref<LevelItemUIVer2>& card : lstLevelItemUIVer2s)
        if (card) card->SetSelected(card->levelId() == id);
    if (_levelInfo) _levelInfo->SetUp(id);
}

// Also called by UILevelInfo after a purchase, so the card loses its lock without the list being
// rebuilt.
void UISelectLevel::UpdateDisplayLevel() {
    for (const Ref<LevelItemUIVer2>& card : lstLevelItemUIVer2s)
        if (card) card->UpdateLock();
}

void UISelectLevel::Back() {
    if (!App::CanClick(this, kGuardSeconds)) return;
    ControllerUIMenu* c = controller ? controller.get() : ControllerUIMenu::Instance();
    if (c) c->SwitchState(MenuUIState::Menu);
}

// Tries up to count pictures and returns true once no card is left to try. With count 1 and three
// untried cards, the first two calls make one each and return false on meeting the next; the third
// makes the last and returns true. This relies on ShowPicture leaving hasPicture or pictureTried
// true.
bool UISelectLevel::MakePictures(size_t count) {
    size_t made = 0;
    for (const Ref<LevelItemUIVer2>& card : lstLevelItemUIVer2s) {
        if (!card || card->hasPicture() || card->pictureTried()) continue;
        if (made == count) return false;
        card->ShowPicture();
        ++made;
        // The panel shows the chosen level's picture too, once it exists.
        if (card->hasPicture() && _levelInfo && _levelInfo->choosingLevel &&
            _levelInfo->choosingLevel.get() == card->linkLevel.get())
            _levelInfo->SetUp(card->levelId());
    }
    return true;
}

void UISelectLevel::Update() {
    // A card whose picture cannot be made (no renderer) is tried once per showing only.
    if (IsShow() && !picturesDone_) picturesDone_ = MakePictures(1);
}

void UISelectLevel::SShow() {
    GameUI::SShow();
    // The base class may not have shown the page; nothing is refreshed then.
    if (!IsShow()) return;
    UpdateDisplayLevel();
    if (_levelInfo) _levelInfo->Refresh();
    for (const Ref<LevelItemUIVer2>& card : lstLevelItemUIVer2s)
        if (card) card->ForgetPictureTry();
    // Must be reset along with the cards' own marks, or Update would never look at them again.
    picturesDone_ = false;
}

}  // namespace crashlab
