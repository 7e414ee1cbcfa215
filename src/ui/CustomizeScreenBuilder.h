#pragma once
// The scene customisation screen (UICustomColor) over the main menu.
namespace crashlab {

class GameObject;
class Transform;

// Shows the customisation screen in place of `menuPage` (hidden while it shows), building it under
// `root` the first time (later calls show the same screen again). Its "Back" button brings the menu
// page back.
void OpenCustomizeScreen(Transform* root, GameObject* menuPage);

}  // namespace crashlab
