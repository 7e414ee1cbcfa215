#pragma once
// The seasonal event panel of the menu: today's missions with their collect buttons, the
// experience bar with its five milestone prizes, and the time left in the event's day.
namespace crashlab {

class GameObject;
class PanelHalloweenUI;
class Transform;

PanelHalloweenUI* BuildSeasonPanel(Transform* root, GameObject* menuPanel);
// Shows the menu's seasonal panel, if the scene has one.
void OpenSeasonPanel();

}  // namespace crashlab
