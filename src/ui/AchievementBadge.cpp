/*
 * Shows the count from GameFlowData on a badge, once at the start and again on each achievement
 * change or direct call to Refresh.
 */
#include "ui/AchievementBadge.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "progression/GameFlowData.h"

namespace crashlab {

void AchievementBadge::Start() {
    // The flag keeps a repeated Start from subscribing twice.
    if (GameFlowData* flow = GameFlowData::Instance(); flow && !subscribed_) {
        changeToken_ = flow->OnAchievementChange.Subscribe([this] { Refresh(); });
        subscribed_ = true;
    }
    Refresh();
}

void AchievementBadge::OnDestroy() {
    // The callback holds a bare this, so it must be removed before the badge goes.
    if (subscribed_)
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->OnAchievementChange.Unsubscribe(changeToken_);
    subscribed_ = false;
}

void AchievementBadge::Refresh() {
    const GameFlowData* flow = GameFlowData::Instance();
    const int32_t count = flow ? flow->CountComplete() : 0;
    if (lbCount) lbCount->SetText(std::to_string(count));
    if (badge) badge->SetActive(count != 0);
}

}  // namespace crashlab
