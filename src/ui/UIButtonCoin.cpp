/*
 * Keeps the coin label in step with the player's balance. Start writes the current balance and
 * subscribes to its changes; each change starts a CountTo coroutine that moves the label to the
 * new value.
 */
#include "ui/UIButtonCoin.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "progression/PlayerPersistentData.h"

namespace crashlab {
namespace {

std::string NoDecimals(double value) {
    return std::to_string(static_cast<int64_t>(std::nearbyint(value)));
}

}  // namespace

void UIButtonCoin::ShowButton(bool show) {
    if (buttonCoin) buttonCoin->SetActive(show);
}

// Without player data the answer is false, even for a price of 0.
bool UIButtonCoin::CheckEnoughCoin(int32_t price) const {
    const PlayerPersistentData* data = PlayerPersistentData::gInstance();
    return data && data->Coin() >= price;
}

Vector3 UIButtonCoin::GetScreenPointOfCoin() const {
    // Without an icon this object's own position is used. A widget gives its centre, anything else
    // goes through the camera, and with no camera the result is a zero vector.
    const Transform* icon = coinPosition ? coinPosition.get() : &transform();
    if (const auto* widget = icon->gameObject()->GetComponent<UIWidget>())
        return widget->ScreenPointOfCentre();
    if (cam) return cam->WorldToScreenPoint(icon->position());
    return {};
}

void UIButtonCoin::Start() {
    PlayerPersistentData* data = PlayerPersistentData::gInstance();
    if (lblCoin) lblCoin->SetText(std::to_string(data ? data->Coin() : 0));
    if (data && !subscribed_) {
        coinToken_ = data->OnCoinChange.Subscribe([this](int32_t from, int32_t to) {
            // Two counts running together would overwrite each other's numbers in the label, so
            // the older one stops first.
            StopCoroutine(counting_);
            counting_ = StartCoroutine(CountTo(from, to));
        });
        subscribed_ = true;
    }
}

void UIButtonCoin::OnDestroy() {
    if (subscribed_)
        if (PlayerPersistentData* data = PlayerPersistentData::gInstance())
            data->OnCoinChange.Unsubscribe(coinToken_);
    subscribed_ = false;
}

Routine UIButtonCoin::CountTo(int32_t from, int32_t to) {
    // From 100 to 150 the step is 5: the label shows 105, 110 and so on up to 150. Subtracting as
    // doubles avoids integer overflow.
    const double step = (static_cast<double>(to) - from) / kCountSteps;
    double shown = from;
    for (int i = 0; i < kCountSteps; ++i) {
        shown += step;
        if (lblCoin) lblCoin->SetText(NoDecimals(shown));
        co_await WaitForSecondsRealtime(kStepSeconds);
    }
    if (lblCoin) lblCoin->SetText(std::to_string(to));
}

}  // namespace crashlab
