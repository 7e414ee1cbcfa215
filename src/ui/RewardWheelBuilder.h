#pragma once
// The reward wheel screen of the menu: the wheel of eight slices under its pointer, the spins
// left, spin and spin-for-an-advert, and the prize pop-up.
namespace crashlab {

class GameObject;
class Transform;
class UISpin;

UISpin* BuildRewardWheel(Transform* root, GameObject* menuPanel);
// Shows the menu's reward wheel, if the scene has one.
void OpenRewardWheel();

}  // namespace crashlab
