#pragma once
// The menu page's reward screens (daily reward, reward wheel, online bonus, seasonal event) and
// their buttons in the main menu's left side column. The daily reward opens by itself when
// today's reward is still to be claimed.
namespace crashlab {

class Transform;
class UIMenu;

void BuildRewardScreens(Transform* root, UIMenu& menu);

}  // namespace crashlab
