#pragma once
// The online bonus screen of the menu: the coins waiting, the time to the next gift, take and
// take twice for an advert.
namespace crashlab {

class GameObject;
class Transform;
class UIOnlineBonus;

UIOnlineBonus* BuildOnlineBonus(Transform* root, GameObject* menuPanel);
// Shows the menu's online bonus screen, if the scene has one and the gift is ready.
void OpenOnlineBonus();

}  // namespace crashlab
