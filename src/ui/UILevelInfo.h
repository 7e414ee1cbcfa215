#pragma once
// The panel of the chosen level: its picture, name and price, its coin bonus and the coins left
// in it today, the items a run there brings closer, and either the play button (owned) or the
// buy and trial buttons (not owned). The buy button is half transparent while the player cannot
// pay. A trial is a rewarded advert that starts the level once without buying it.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/UnlockableByPlayShopItem.h"

namespace crashlab {

class CatalogueLevel;
class GameObject;
class MenuController;
class Transform;
class UIGrid;
class UILabel;
class UISelectLevel;
class UISprite;
class UITexture;

class UILevelInfo : public Behaviour {
  public:
    static constexpr float kGuardSeconds = 0.3f;
    static constexpr float kCannotPayAlpha = 0.5f;
    static constexpr int32_t kAchievementWatchVideos = 8;

    Ref<UITexture> picture;
    Ref<UISprite> pictureStandIn;
    Ref<UILabel> lblName, lblPrice, lblCoinBonus, lblCoinLeft;
    Ref<GameObject> groupUnlock;     // the play button
    Ref<GameObject> groupNotUnlock;  // the buy and trial buttons
    Ref<UISprite> sprButtonBuy;
    Ref<UIGrid> gridRewardItem;  // the items a run on the level brings closer
    Ref<CatalogueLevel> choosingLevel;
    Ref<UISelectLevel> owner;
    Ref<MenuController> menuController;
    // Makes one entry of the reward grid; none leaves the grid empty.
    std::function<void(Transform* parent, const UnlockableByPlayShopItem& item)> makeRewardItem;

    void SetUp(int32_t id);
    void Refresh();
    void ClickBuy();
    void ClickTrial();
    void ClickPlay();
    bool owned() const;

  private:
    void ShowRewards();
    MenuController* Controller() const;
};

}  // namespace crashlab
