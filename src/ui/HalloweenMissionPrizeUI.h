#pragma once
// One milestone prize of the season panel: an item, released when its milestone is reached and
// taken once with a tap ("Collected!"), after which it carries a tick.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace crashlab {

class GameObject;
class UISprite;

class HalloweenMissionPrizeUI : public Behaviour {
  public:
    // The picture is scaled down to fit a square of this side.
    float pictureSize = 120;

    std::string PrizeKey;  // the item string ("DOLL3")
    Ref<GameObject> tick, collectable;
    Ref<UISprite> sprItem;

    bool canReward() const { return _canReward; }
    bool Taken() const;
    void SetReward(bool canReward);
    void Refresh();
    void ClickCollect();

    void Awake() override;

  private:
    bool _canReward = false;
};

}  // namespace crashlab
