#pragma once
// One entry of the achievement screen: the achievement's icon, its description with the current
// target, the coin prize of the step and a progress bar. Its button collects the prize when the
// target is reached and otherwise shows how far the player is.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace crashlab {

class GameAchievement;
class UIAchievement;
class UIButton;
class UILabel;
class UISprite;

class AchievementItem : public Behaviour {
  public:
    static constexpr float kBarWidth = 858;

    std::shared_ptr<GameAchievement> achievement;
    Ref<UIAchievement> screen;
    Ref<UISprite> sprIcon, sprButton, progressBar;
    Ref<UILabel> lbDescription, lbPrize, lbButton;
    Ref<UIButton> button;
    Color canCollectColor = Color::FromRGBA8(0x32, 0xBB, 0x8F);
    Color cannotCollectColor = Color::FromRGBA8(0xD5, 0xDA, 0xE0);

    void Bind(std::shared_ptr<GameAchievement> entry, UIAchievement* owner);
    void Refresh();
    void ClickCollect();
    // The bar's width for the current amount against the target.
    float BarWidth() const;
};

}  // namespace crashlab
