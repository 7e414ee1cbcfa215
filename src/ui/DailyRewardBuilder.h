#pragma once
// The daily reward screen of the menu: seven day tiles, the reward on offer, claim and claim
// twice for an advert.
namespace crashlab {

class GameObject;
class Transform;
class UIDailyReward;

UIDailyReward* BuildDailyReward(Transform* root, GameObject* menuPanel);
// Shows the menu's daily reward screen, if the scene has one.
void OpenDailyReward();

}  // namespace crashlab
