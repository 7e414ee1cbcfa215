#pragma once
// A menu page around a screen that was built to open and close by itself (the shop, the
// statistics, the achievements): showing the page opens the screen, hiding it closes it, so the
// menu's page switch drives them like every other page.
#include <functional>

#include "ui/GameUI.h"

namespace crashlab {

class MenuPage : public GameUI {
  public:
    std::function<void()> onShow;  // after the content is shown
    std::function<void()> onHide;  // as the hide begins

    void SShow() override;
    void HHide() override;
};

}  // namespace crashlab
