#pragma once
// One day's tile of the daily reward: the day ("Today" on the day on offer), the coins, and a
// background that marks the day on offer. A tap claims the reward on offer.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class UIDailyReward;
class UILabel;
class UISprite;

class LoginItem : public Behaviour {
  public:
    Ref<UILabel> lblDay, lblCoin;
    Ref<UISprite> background;
    Ref<UIDailyReward> owner;
    Color todayColor = Color::FromRGBA8(0x32, 0xBB, 0x8F);
    Color otherColor = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
    Color todayCoinColor = Color::FromRGBA8(0xF1, 0xFA, 0xEE);
    Color otherCoinColor = Color::FromRGBA8(0xE3, 0x71, 0x15);

    void setItem(int32_t coin, int32_t day, int32_t today);
    void Click();
};

}  // namespace crashlab
