/*
 * Shows the achievements as a scrollable grid and keeps it in step with the player's progress.
 * Awake ties Rebind to the change event of GameFlowData; Show swaps the menu for the page, makes
 * the entries if there are none, and rebinds. Back swaps the two panels again and keeps the
 * entries.
 */
#include "ui/UIAchievement.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIScrollView.h"
#include "progression/GameFlowData.h"
#include "ui/AchievementBadge.h"
#include "ui/AchievementItem.h"
#include "ui/ClickGuard.h"

namespace crashlab {

void UIAchievement::Awake() {
    if (GameFlowData* flow = GameFlowData::Instance()) {
        changeToken_ = flow->OnAchievementChange.Subscribe([this] { Rebind(); });
        subscribed_ = true;
    }
}

void UIAchievement::OnDestroy() {
    // The callback holds this object, so it has to be removed before the object goes, provided
    // GameFlowData still exists.
    if (subscribed_)
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->OnAchievementChange.Unsubscribe(changeToken_);
    subscribed_ = false;
}

bool UIAchievement::shown() const {
    return page && page->activeSelf();
}

void UIAchievement::Show() {
    if (menuPanel) menuPanel->SetActive(false);
    if (page) page->SetActive(true);
    const GameFlowData* flow = GameFlowData::Instance();
    // If GameFlowData is missing at the first opening, the list stays empty and the next opening
    // tries again.
    if (entries.empty() && flow) {
        Transform* parent = grid ? &grid->transform() : &transform();
        for (size_t i = 0; i < flow->achievementPool.size(); ++i) {
            AchievementItem* entry =
                makeEntry
                    ? makeEntry(parent)
                    : GameObject::Create("Achievement", parent)->AddComponent<AchievementItem>();
            entries.emplace_back(entry);
        }
        if (grid) grid->Reposition();
        if (scrollView) scrollView->ResetPosition();
    }
    Rebind();
}

void UIAchievement::Rebind() {
    // Entries and pool are matched by index up to the shorter of the two. A change before the
    // first opening finds no entries and only refreshes the badge.
    if (const GameFlowData* flow = GameFlowData::Instance())
        for (size_t i = 0; i < entries.size() && i < flow->achievementPool.size(); ++i)
            if (AchievementItem* entry = entries[i].get())
                entry->Bind(flow->achievementPool[i], this);
    if (AchievementBadge* b = badge.get()) b->Refresh();
}

void UIAchievement::Back() {
    if (!App::CanClick(this, 0.1f)) return;
    if (page) page->SetActive(false);
    if (menuPanel) menuPanel->SetActive(true);
}

}  // namespace crashlab
