/*
 * Fills one daily reward tile from a coin amount and two day numbers, and hands a tap to the
 * owning screen, whichever tile was tapped.
 */
#include "ui/LoginItem.h"

#include <string>

#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "ui/UIDailyReward.h"

namespace crashlab {
namespace {

std::string Text(std::string_view key, std::string_view fallback) {
    const GameFlowData* flow = GameFlowData::Instance();
    if (flow && flow->selectedLangpack) return flow->selectedLangpack->Get(key);
    return std::string(fallback);
}

}  // namespace

// Days count from 0 but the label counts from 1: with today at 4, day 2 reads "Day 3" and day 4
// reads "Today".
void LoginItem::setItem(int32_t coin, int32_t day, int32_t today) {
    const bool isToday = day == today;
    if (lblDay)
        lblDay->SetText(isToday ? Text("today", "Today")
                                : Text("day", "Day") + " " + std::to_string(day + 1));
    if (lblCoin) {
        lblCoin->SetText("+" + std::to_string(coin));
        lblCoin->color = isToday ? todayCoinColor : otherCoinColor;
    }
    if (background) background->color = isToday ? todayColor : otherColor;
}

void LoginItem::Click() {
    if (owner) owner->CollectReward();
}

}  // namespace crashlab
