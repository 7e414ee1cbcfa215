#pragma once
// The "menu" scene: the physics backdrop, the coin counter, the main menu page, the level
// selection, the progression screens, and the controllers that switch between them. Other
// screens put their entries on the main menu through AddMenuSideButton.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace crashlab {

struct Scene;
class UIButton;
class UIMenu;

void BuildMenuScene(Scene& scene);

enum class MenuSide { Left, Right };

// A button in one of the main menu's side columns (rewards on the left, customisation on the
// right), stacked from the top in the order added. `textKey` names its text in the text packs.
UIButton* AddMenuSideButton(UIMenu& menu, MenuSide side, std::string_view name, std::string textKey,
                            Color fill, std::function<void()> onClick);

// Plays the run track in the run scene while sound is on.
void RegisterRunMusic();

}  // namespace crashlab
