/*
 * Shows one achievement as a row and lets the player collect its prize. Bind stores the entry and
 * its screen, and Refresh then redraws the whole row from the achievement's current state.
 * ClickCollect hands the claim to GameFlowData, redraws, and updates the screen's badge. The
 * widget references are optional, and those tested here are skipped when unset.
 */
#include "ui/AchievementItem.h"

#include <algorithm>
#include <string>

#include "platform/core/Numbers.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/GameAchievement.h"
#include "progression/GameFlowData.h"
#include "services/ScreenStyle.h"
#include "ui/AchievementBadge.h"
#include "ui/ItemPicture.h"
#include "ui/UIAchievement.h"

namespace crashlab {
void AchievementItem::Bind(std::shared_ptr<GameAchievement> entry, UIAchievement* owner) {
    achievement = std::move(entry);
    screen = owner;
    Refresh();
}

// Progress is clamped to the target, so the bar never overflows: 3 of 10 gives 257.4, rounded to
// 257. A target of zero or less counts as full, which also avoids dividing by zero.
float AchievementItem::BarWidth() const {
    if (!achievement) return 0;
    const int64_t target = achievement->GetAmount();
    if (target <= 0) return kBarWidth;
    // Amount x width / target in one division, so that a half lands exactly on the half.
    const int64_t amount = std::clamp<int64_t>(achievement->CurrentPlayingAmount(), 0, target);
    return static_cast<float>(
        RoundToInt(static_cast<double>(amount) * kBarWidth / static_cast<double>(target)));
}

void AchievementItem::Refresh() {
    const GameAchievement* a = achievement.get();
    if (!a) return;
    ShowItemPicture(sprIcon.get(), "achie" + std::to_string(a->achieID), 44, 44,
                    Color::FromRGBA8(0xE3, 0x71, 0x15));
    if (lbDescription) lbDescription->SetText(a->DetailDescription());
    if (lbPrize) lbPrize->SetText(std::to_string(a->GetReward()));
    // Read once, so that the button's text, colours and enabled state agree within one redraw.
    const bool ready = a->CanReward();
    if (lbButton)
        lbButton->SetText(ready ? GameFlowData::SelectedText("collect")
                                : std::to_string(a->CurrentPlayingAmount()) + "/" +
                                      std::to_string(a->GetAmount()));
    if (sprButton) sprButton->color = ready ? canCollectColor : cannotCollectColor;
    if (lbButton) lbButton->color = ready ? style::kLightText : style::kDarkText;
    if (button) button->SetIsEnabled(ready);
    if (progressBar) progressBar->width = BarWidth();
}

void AchievementItem::ClickCollect() {
    GameAchievement* a = achievement.get();
    GameFlowData* flow = GameFlowData::Instance();
    // Tested again here rather than relying on the disabled button, so an entry that is not ready
    // cannot be claimed.
    if (!a || !flow || !a->CanReward()) return;
    flow->TakeAchievement(a->achieID);
    Refresh();
    // The next step may already be reached; otherwise the button says this one is done until
    // the entry is bound again.
    if (!a->CanReward() && lbButton) lbButton->SetText(GameFlowData::SelectedText("completed"));
    // The screen is told directly, so the badge is redrawn even if it has no subscription of its
    // own.
    if (UIAchievement* owner = screen.get())
        if (AchievementBadge* badge = owner->badge.get()) badge->Refresh();
}

}  // namespace crashlab
