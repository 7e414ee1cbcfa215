#pragma once
// The menu page's progression screens: the shop, the statistics and the achievements, each
// opened by a button on the menu panel, and the badge counting achievements ready to collect.
namespace crashlab {

class Transform;
class UISprite;

// Adds the screens under `root` and their buttons to `menuPanel`, which they hide while open.
void BuildMenuScreens(Transform* root, UISprite* menuPanel);

}  // namespace crashlab
