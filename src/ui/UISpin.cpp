/*
 * Turns a free spin, or the callback of a rewarded advert, into one prize. Both ways in end in
 * StartSpin, which settles the slice before anything moves; FixedUpdate then only plays the turn
 * towards it and hands the same slice to TakePrize, so the resting angle never decides the payout.
 * The spinning flag holds this together: it blocks a second start, keeps both spin buttons
 * disabled and lets FixedUpdate work. RefreshSpins has to run after the flag or the stored count
 * changes, or the buttons show the old state.
 */
#include "ui/UISpin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/GameFlowData.h"
#include "progression/PlayerPersistentData.h"
#include "services/BridgeController.h"
#include "ui/App.h"
#include "ui/ItemPicture.h"
#include "ui/PopupUI.h"

namespace crashlab {
namespace {

constexpr int32_t kAchievementWatchVideos = 8;
constexpr float kItemIconSize = 120;
constexpr float kPrizeCountSeconds = 0.6f;  // the coin prize counting up
Ref<UISpin> gInstance;

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

UISpin* UISpin::Instance() {
    return gInstance.get();
}

void UISpin::OnCreate() {
    if (!gInstance) gInstance = this;
    ShowPrize(false);
}

// Without a pop-up the bare panel is switched instead, so a scene may leave prizePopup unset.
void UISpin::ShowPrize(bool show) {
    if (!prizePopup) {
        SetActive(prizePanel, show);
    } else if (show) {
        prizePopup->SShow();
    } else {
        prizePopup->HHide();
    }
}

RandomStream& UISpin::Stream() {
    return random ? *random : Random::Global();
}

// Missing player data counts as 0 spins. The advert button ignores the count and waits just for
// the wheel to stop.
void UISpin::RefreshSpins() {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    const int32_t spins = data ? data->Spin() : 0;
    if (lblSpinsLeft) lblSpinsLeft->SetText("Spins left: " + std::to_string(spins));
    if (btnSpin) btnSpin->SetIsEnabled(spins > 0 && !spinning);
    if (btnSpinAdvert) btnSpinAdvert->SetIsEnabled(!spinning);
}

void UISpin::LampsOff() {
    for (const Ref<GameObject>& lamp : anhSang) SetActive(lamp, false);
}

void UISpin::SShow() {
    GameUI::SShow();
    RefreshSpins();
    LampsOff();
}

void UISpin::Open() {
    if (panelMenu) panelMenu->SetActive(false);
    SShow();
}

void UISpin::SpinNormal() {
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    // Testing the flag here, before the count is lowered, keeps a second press during a turn from
    // costing another spin.
    if (!data || data->Spin() <= 0 || spinning) return;
    data->Spin(data->Spin() - 1);
    StartSpin();
    RefreshSpins();
}

void UISpin::WatchVideoFreeSpin() {
    if (spinning) return;
    BridgeController* bridge = BridgeController::Instance();
    if (!bridge) return;
    // The callback can run long after the click, so it holds its own reference and tests it again
    // before touching the page.
    Ref<UISpin> self = this;
    bridge->ShowRewarded("reward_spin", [self] {
        if (!self) return;
        if (GameFlowData* flow = GameFlowData::Instance())
            flow->UpdateAchievement(kAchievementWatchVideos, 1);
        self->StartSpin();
        self->RefreshSpins();
        if (BridgeController* b = BridgeController::Instance()) b->LogEvent("earn_rewarded_spin");
    });
}

void UISpin::StartSpin() {
    if (spinning || prizeSeed.empty()) return;
    // The slice, the speed and the number of turns come from one stream in this order; swapping
    // the draws changes what a seeded run wins.
    slice_ = DrawWheelSlice(prizeSeed, maxSeed, Stream());
    Log::Info("Spin: slice " + std::to_string(slice_));
    spinning = true;
    ShowPrize(false);
    // A negative slice cast to size_t becomes huge, so this one comparison covers both ends. With
    // no marker, AngleToPointer falls back to a full turn.
    PrizePosition = static_cast<size_t>(slice_) < prizePosition.size()
                        ? prizePosition[static_cast<size_t>(slice_)]
                        : Ref<GameObject>{};
    baseSpeed = Stream().Range(700.0f, 1000.0f);
    spinSpeed = baseSpeed;
    // Either 2160 or 2520 degrees at constant speed, before the braking phase adds its own angle.
    remaining_ = 360.0f * static_cast<float>(Stream().Range(6, 8));
    phase = 0;
    LampsOff();
}

float UISpin::AngleToPointer() {
    if (!PrizePosition || !Wheel) return 360;
    const Vector3 v = PrizePosition->transform().position() - Wheel->transform().position();
    const Vector3 p = toPointerDirection;
    const float lengths = std::sqrt((v.x * v.x + v.y * v.y) * (p.x * p.x + p.y * p.y));
    float d = 0;
    // A marker on the wheel's centre has no direction; d stays 0 and becomes 360 below. The clamp
    // keeps rounding from pushing the cosine past 1, where acos gives NaN.
    if (lengths >= 1e-15f) {
        const float cosine = std::clamp((v.x * p.x + v.y * p.y) / lengths, -1.0f, 1.0f);
        d = std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
    }
    // acos can't tell left from right, so the sign of the cross product does. With the pointer at
    // (0, 1), a marker at (1, 0) gives 90, raised to 450 to leave room for braking; one at (-1, 0)
    // gives 270 and stays.
    if (v.x * p.y - v.y * p.x < 0) d = 360 - d;
    if (d < 180) d += 360;
    return d + static_cast<float>(Stream().Range(-5, 5));
}

void UISpin::FixedUpdate() {
    if (!spinning) return;
    if (phase <= 1) {
        const float dt = Time::fixedUnscaledDeltaTime();
        const float step = spinSpeed * dt;
        if (Wheel) Wheel->transform().Rotate({0, 0, step});
        remaining_ -= step;
        if (phase == 0) {
            if (remaining_ <= 0) {
                phase = 1;
                // Measured from where the marker stands after this step's rotation, so overshoot
                // from the constant phase doesn't matter.
                remaining_ = AngleToPointer();
                slowScale_ = remaining_;
            }
        } else {
            // Speed falls in proportion to the angle left, so it would creep towards zero without
            // arriving; the cut at 2 degrees per second ends it. With baseSpeed 800 and slowScale_
            // 400, 100 degrees left means 200 per second, and the turn ends once less than 1
            // degree is left.
            spinSpeed = remaining_ * baseSpeed / slowScale_;
            if (remaining_ <= 0 || spinSpeed < 2) phase = 2;
        }
        if (phase <= 1) return;
    }
    TakePrize(slice_);
    spinning = false;
    RefreshSpins();
}

void UISpin::TakePrize(int32_t slice) {
    for (size_t i = 0; i < anhSang.size(); ++i)
        SetActive(anhSang[i], static_cast<int32_t>(i) == slice);
    const int32_t amount = static_cast<size_t>(slice) < prizeAmount.size()
                               ? prizeAmount[static_cast<size_t>(slice)]
                               : 0;
    lastSlice = slice;
    lastPayout = PayWheelPrize(amount, Stream());
    const bool item = lastPayout.kind == WheelPayout::Kind::Item;
    const bool coins = lastPayout.kind == WheelPayout::Kind::Coins;
    SetActive(itemGroup, item);
    SetActive(coinGroup, coins);
    // Every payout that is neither an item nor coins lands here, so exactly one of the three
    // groups is on.
    SetActive(nothingGroup, !item && !coins);
    // The coins count up in the pop-up as it opens.
    if (coins && lblCoin)
        App::TweenLabel(lblCoin.get(),
                        PhaseToTween{"+{0}",
                                     {NumberToTween{0, static_cast<float>(lastPayout.coins), "0"}},
                                     kPrizeCountSeconds});
    if (item) {
        if (lblItemName) lblItemName->SetText(lastPayout.itemName);
        if (itemIcon)
            ShowItemPicture(itemIcon.get(), ItemSpriteName(lastPayout.itemType, lastPayout.itemId),
                            kItemIconSize, kItemIconSize);
    }
    ShowPrize(true);
}

void UISpin::ClosePrize() {
    ShowPrize(false);
}

void UISpin::ClickBack() {
    if (!App::CanClick(this, 0.1f)) return;
    ShowPrize(false);
    HHide();
    if (panelMenu) panelMenu->SetActive(true);
}

}  // namespace crashlab
