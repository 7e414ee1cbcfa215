#include "ui/RewardVehicleUI.h"

#include <cmath>

#include "levels/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/text/Format.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFilledSprite.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "progression/PlayerPersistentData.h"
#include "progression/UnlockShopItemManager.h"
#include "ui/ItemPicture.h"
#include "ui/RunResultsLedger.h"
#include "ui/UnlockShopItemUI.h"

namespace crashlab {
namespace {

using M = UnlockShopItemManager;

bool Owned(const UnlockableByPlayShopItem& item) {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->hasShopItem(item.ToString(), item.id);
}

Routine UnlockLater(UnlockableByPlayShopItem item) {
    co_await WaitForSecondsRealtime(0.5);
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
        data->unlockItem(item.ToString());
    if (UnlockShopItemUI* announce = UnlockShopItemUI::Instance()) {
        announce->SetItem(item);
        announce->Show();
    }
}

}  // namespace

void RewardVehicleUI::SetItem(const UnlockableByPlayShopItem& shown) {
    item = shown;
    const float current = M::GetUnlockPercent(item);
    const float from = M::GetLastUnlockPercent(item);
    M::SetLastUnlockPercent(item);
    if (picture) {
        ShowItemPicture(picture, item.SpriteName(), maxWidth, maxHeight);
    }
    StopAllCoroutines();
    if (current > from) {
        StartCoroutine(Animate(from, current));
    } else {
        if (lbPercent) lbPercent->SetText(std::to_string(static_cast<int>(current)) + "%");
        if (fill) fill->fillAmount = current / 100;
    }
    CheckItem();
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance(); data && !subscribed_) {
        unlockToken_ = data->OnUnlockItem.Subscribe([this](const std::string& s) {
            if (s == item.ToString()) CheckItem();
        });
        subscribed_ = true;
    }
}

Routine RewardVehicleUI::Animate(float from, float to) {
    float t = 0;
    for (;;) {
        const float k = TIME_ANIMATE > 0 ? std::min(t / TIME_ANIMATE, 1.0f) : 1.0f;
        const float value = from + (to - from) * k;
        if (fill) fill->fillAmount = value / 100;
        if (lbPercent) lbPercent->SetText(Format("{0:0}%", std::trunc(value)));
        if (k >= 1) break;
        co_await WaitForSecondsRealtime(0.02);
        t += 0.02f;
    }
}

void RewardVehicleUI::CheckItem() {
    if (!M::CanUnlockItem(item)) return;
    if (Owned(item)) {
        blinking = false;
        takesTaps = false;
        if (frame) frame->color = Color::black();
    } else {
        blinking = true;
        takesTaps = true;
    }
    if (button) button->SetEnabled(takesTaps);
}

void RewardVehicleUI::ClickReward() {
    if (!takesTaps || !M::CanUnlockItem(item)) return;
    if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
        data->unlockItem(item.ToString());
}

void RewardVehicleUI::Update() {
    if (!blinking || !frame) return;
    blinkTime_ += Time::unscaledDeltaTime();
    const float k = 0.5f + 0.5f * std::sin(blinkTime_ * 6);
    frame->color = Color{0.89f, 0.44f + 0.3f * k, 0.08f, 1};
}

void RewardVehicleUI::OnDestroy() {
    if (subscribed_)
        if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
            data->OnUnlockItem.Unsubscribe(unlockToken_);
    subscribed_ = false;
}

void RewardVehicleUI::ShowForLevel(const Level* level, RewardVehicleUI* tile, Behaviour* host) {
    if (tile) tile->gameObject()->SetActive(false);
    if (!level) return;
    for (const UnlockableByPlayShopItem& entry : level->unlockItem)
        if (!(M::CanUnlockItem(entry) && Owned(entry))) {
            if (tile) {
                tile->gameObject()->SetActive(true);
                tile->SetItem(entry);
            }
            break;
        }
    if (const auto ready = CompletedPlayItem(level); ready && host)
        host->StartCoroutine(UnlockLater(*ready));
}

}  // namespace crashlab
