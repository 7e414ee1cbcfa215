#pragma once
// The unlock-progress tile of the results screen: the item's picture and a fill that animates
// from the percentage last shown to the current one. At 100 % an item not yet owned makes the
// frame blink and the tile takes a tap to unlock it; once owned the frame turns black.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

class Level;
class UIButton;
class UIFilledSprite;
class UILabel;
class UISprite;

class RewardVehicleUI : public Behaviour {
  public:
    UnlockableByPlayShopItem item;
    float maxHeight = 90, maxWidth = 150;
    Ref<UISprite> frame, border, picture;
    Ref<UIFilledSprite> fill;
    Ref<UILabel> lbPercent;
    Ref<UIButton> button;
    float TIME_ANIMATE = 1;
    bool blinking = false;
    bool takesTaps = false;

    void SetItem(const UnlockableByPlayShopItem& shown);
    void CheckItem();
    void ClickReward();

    // The results screen's part: the tile for the first item not both complete and owned, and,
    // 0.5 s of real time later, the first complete item not owned unlocked and announced.
    static void ShowForLevel(const Level* level, RewardVehicleUI* tile, Behaviour* host);

    void Update() override;
    void OnDestroy() override;

  private:
    Routine Animate(float from, float to);
    EventToken unlockToken_{};
    bool subscribed_ = false;
    float blinkTime_ = 0;
};

}  // namespace crashlab
