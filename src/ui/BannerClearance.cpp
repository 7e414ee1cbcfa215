#include "ui/BannerClearance.h"

#include "platform/input/Input.h"
#include "platform/ui/UIRoot.h"
#include "services/BridgeController.h"

namespace crashlab {

float BannerClearance::UnitsFor(int pixels) {
    if (pixels <= 0) return 0;
    return static_cast<float>(pixels) /
           UIRoot::ScaleFor(Input::screenWidth(), Input::screenHeight());
}

void BannerClearance::Start() {
    Listen();
}

void BannerClearance::Update() {
    // The facade may come after this object or be replaced: follow the one that is there.
    // A facade that went away takes its banner with it.
    if (bridge_.get() != BridgeController::Instance() || (!bridge_ && UIRoot::reservedBottom() > 0))
        Listen();
}

void BannerClearance::Listen() {
    if (bridge_ && token_) bridge_->onBannerState -= token_;
    token_ = {};
    bridge_ = BridgeController::Instance();
    if (!bridge_) {
        UIRoot::SetReservedBottom(0);
        return;
    }
    token_ = bridge_->onBannerState +=
        [](int pixels) { UIRoot::SetReservedBottom(UnitsFor(pixels)); };
    UIRoot::SetReservedBottom(UnitsFor(bridge_->GetBannerHeightInPixels()));
}

void BannerClearance::OnDestroy() {
    if (bridge_ && token_) bridge_->onBannerState -= token_;
    token_ = {};
    UIRoot::SetReservedBottom(0);
}

}  // namespace crashlab
