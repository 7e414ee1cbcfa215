#pragma once
// The menu page's reward screens (daily reward, reward wheel, online bonus, seasonal event) and
// the row of buttons that opens them, above the menu panel. The daily reward opens by itself when
// today's reward is still to be claimed.
namespace crashlab {

class Transform;
class UISprite;

void BuildRewardScreens(Transform* root, UISprite* menuPanel);

}  // namespace crashlab
