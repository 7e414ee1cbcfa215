#pragma once
// The scene customisation screen (UICustomColor) over the main menu.
namespace crashlab {

class Transform;
class UISprite;

// Shows the customisation screen in place of `menuPanel`, building it under `root` the first time
// (later calls show the same screen again). Its "Back" button brings the menu page back.
void OpenCustomizeScreen(Transform* root, UISprite* menuPanel);

}  // namespace crashlab
