/*
 * Drives the event panel's missions, prizes, experience bar and countdown. Show refreshes
 * everything through UpdateMission, which puts the bar and the number straight at their targets.
 * Later gains arrive through the controller's event in OnExpChange, which moves only the targets,
 * and Update glides towards them frame by frame. Start and Show both try to subscribe, so a
 * controller that appears after Start is still picked up.
 */
#include "ui/PanelHalloweenUI.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Numbers.h"
#include "platform/core/Time.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/HalloweenMissionController.h"
#include "ui/HalloweenMissionPrizeUI.h"
#include "ui/HalloweenMissionUI.h"

namespace crashlab {
namespace {

Ref<PanelHalloweenUI> gInstance;

// Drops the fraction, so 399.9 reads "399" and a milestone is not shown as reached too early.
std::string Whole(float value) {
    return std::to_string(SaturatingCast<int64_t>(std::trunc(value)));
}

}  // namespace

PanelHalloweenUI* PanelHalloweenUI::Instance() {
    return gInstance.get();
}

// The first panel stays the instance; a second one destroys its own object.
void PanelHalloweenUI::Awake() {
    if (gInstance && gInstance.get() != this) {
        Destroy(gameObject());
        return;
    }
    gInstance = this;
}

void PanelHalloweenUI::Start() {
    Follow();
}

// May be called repeatedly: following_ keeps the panel from subscribing twice, and with no
// controller yet it stays false so that a later call can try again.
void PanelHalloweenUI::Follow() {
    if (following_) return;
    HalloweenMissionController* missions = HalloweenMissionController::Instance();
    if (!missions) return;
    Ref<PanelHalloweenUI> self = this;
    expToken_ = missions->OnExpChange.Subscribe([self](float exp) {
        if (self) self->OnExpChange(exp);
    });
    following_ = true;
}

void PanelHalloweenUI::OnDestroy() {
    // The token means something only after a subscription, so a panel that never followed skips
    // this.
    if (HalloweenMissionController* missions = HalloweenMissionController::Instance();
        missions && following_)
        missions->OnExpChange.Unsubscribe(expToken_);
    following_ = false;
}

void PanelHalloweenUI::Show() {
    GameUIOld::Show();
    Follow();
    UpdateMission();
    // A negative time makes the next Update write the countdown and start its one-second interval
    // afresh.
    lastCheckTime = -1;
    WriteCountdown();
}

void PanelHalloweenUI::Open() {
    if (panelMenu) panelMenu->SetActive(false);
    Show();
}

void PanelHalloweenUI::ClickClose() {
    // Copied so that the callback does not reach into the panel; the menu returns when the hiding
    // is done.
    Ref<GameObject> menu = panelMenu;
    TweenAndHide([menu] {
        if (menu) menu->SetActive(true);
    });
}

void PanelHalloweenUI::UpdateMission() {
    HalloweenMissionController* missions = HalloweenMissionController::Instance();
    const int32_t day = HalloweenMissionController::LoginDay();
    for (size_t i = 0; i < seeds.size(); ++i)
        if (seeds[i]) seeds[i]->SetActive(day >= static_cast<int32_t>(i));
    // Days count from zero, so day 0 of a season whose last day is 6 reads "Day 1 of 7". A
    // negative day also reads as day 1.
    if (lblDay && missions)
        lblDay->SetText("Day " + std::to_string(std::max(day, 0) + 1) + " of " +
                        std::to_string(missions->LastSeasonDay() + 1));
    // Rows without a mission today are hidden, and missions beyond the number of rows are not
    // shown.
    for (size_t i = 0; i < _missionUis.size(); ++i) {
        if (!_missionUis[i]) continue;
        const bool bound = missions && i < missions->todayMission.size();
        _missionUis[i]->gameObject()->SetActive(bound);
        if (bound) _missionUis[i]->SetMission(missions->todayMission[i]);
    }
    OnExpChange(missions ? missions->TotalExp() : 0);
    // Jumps to the target, so the panel opens with the bar and number in place; only later gains
    // glide.
    SetBarWidth(targetFill * static_cast<float>(maxWidthProgressBar));
    shownExp_ = targetEXP;
    if (lblExp) lblExp->SetText(Whole(targetEXP) + " EXP");
}

void PanelHalloweenUI::OnExpChange(float exp) {
    targetFill = MilestoneFill(exp, _mileStones);
    targetEXP = exp;
    for (size_t i = 0; i < seeds.size(); ++i)
        if (seeds[i]) seeds[i]->SetActive(MilestoneReached(exp, _mileStones, static_cast<int>(i)));
    for (int i = 0; i < kPrizes; ++i)
        if (const Ref<HalloweenMissionPrizeUI>& prize =
                _halloweenMissionPrize[static_cast<size_t>(i)])
            prize->SetReward(MilestoneReached(exp, _mileStones, i));
}

// Keeps two widths: the exact one for the glide and the whole one for display. At 0.6 the glide
// holds 0.6 while the shown width is 0, and the sprite is disabled.
void PanelHalloweenUI::SetBarWidth(float width) {
    const float full = static_cast<float>(maxWidthProgressBar);
    glideWidth_ = std::clamp(width, 0.0f, full);
    shownWidth_ = std::trunc(glideWidth_);
    if (!sprProgress) return;
    sprProgress->SetSize(shownWidth_, sprProgress->height);
    sprProgress->SetEnabled(shownWidth_ > 0);
}

void PanelHalloweenUI::WriteCountdown() {
    const int64_t now = utcNow ? utcNow() : static_cast<int64_t>(std::time(nullptr));
    if (lblCountdown) lblCountdown->SetText(UtcDayCountdown(now));
}

void PanelHalloweenUI::Update() {
    if (!IsShow()) return;
    const float full = static_cast<float>(maxWidthProgressBar);
    // The glide keeps its fraction between frames: a bar that dropped it each frame would stop
    // some 35 units short of its target.
    SetBarWidth(glideWidth_ * 0.972f + targetFill * full * 0.028f);
    // The two weights add up to one, so each frame closes about 6.9 percent of the gap: from 0
    // towards 400 the number goes to about 27, then 53.
    shownExp_ = shownExp_ * 0.931392f + targetEXP * 0.06860799f;
    // The glide alone would only creep closer, so the last 10 points are jumped. A gap of 400 gets
    // there after 52 frames.
    if (std::fabs(targetEXP - shownExp_) < 10) shownExp_ = targetEXP;
    if (lblExp) lblExp->SetText(Whole(shownExp_) + " EXP");
    const float now = Time::unscaledTime();
    if (lastCheckTime < 0 || now - lastCheckTime >= 1) {
        lastCheckTime = now;
        WriteCountdown();
    }
}

}  // namespace crashlab
