#pragma once
// The menu's progression screens: the shop, the statistics and the achievements, each a page of
// the menu opened by a button on the main menu panel, and the badge counting achievements ready
// to collect.
#include <functional>

#include "ui/MenuUIState.h"

namespace crashlab {

class AchievementBadge;
class ScreenShapeLayout;
class GameObject;
class Transform;
class UISprite;

struct MenuScreensHost {
    Transform* root = nullptr;
    UISprite* menuPanel = nullptr;  // the open buttons go here
    // Registers a screen's page for a menu state; `onShow` fills the screen when the page shows.
    std::function<void(MenuUIState, GameObject* page, std::function<void()> onShow)> addPage;
    std::function<void(MenuUIState)> open;  // a main menu button
    std::function<void()> back;             // a page's back button
    ScreenShapeLayout* layout = nullptr;    // the pages' rules for wide and tall windows
};

// Adds the screens and their buttons; returns the achievement badge.
AchievementBadge* BuildMenuScreens(const MenuScreensHost& host);

}  // namespace crashlab
