#pragma once
// A card of the level selection: the level's picture, name and price, a lock while the player
// does not own the level, and a mark on the chosen one. A touch reports the level's id.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace crashlab {

class CatalogueLevel;
class GameObject;
class UILabel;
class UISprite;
class UITexture;

class LevelItemUIVer2 : public Behaviour {
  public:
    static constexpr float kGuardSeconds = 0.3f;

    Ref<UITexture> sprLevelHUD;    // the level's picture
    Ref<UISprite> pictureStandIn;  // shown while there is no picture
    Ref<UILabel> lblLevelName, lblPrice;
    Ref<GameObject> groupPrice;     // the price's backing, shown with the lock
    Ref<GameObject> groupLock;      // shown while the level is locked
    Ref<GameObject> groupSelected;  // shown on the chosen level
    Ref<CatalogueLevel> linkLevel;
    Event<int32_t> onClick;  // the level's id

    void SetUp(CatalogueLevel* level);
    // Shows the level's picture (made from the level when not cached yet).
    void ShowPicture();
    bool hasPicture() const { return pictureShown_; }
    // Whether ShowPicture was called since the last ForgetPictureTry.
    bool pictureTried() const { return pictureTried_; }
    void ForgetPictureTry() { pictureTried_ = false; }
    void UpdateLock();
    void SetSelected(bool selected);
    void Click();
    int32_t levelId() const;

  private:
    bool pictureShown_ = false;
    bool pictureTried_ = false;
};

}  // namespace crashlab
