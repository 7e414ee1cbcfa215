#pragma once
// Pieces the reward screens share: a page under a holder object, buttons bound to one handler at
// a depth, and the rule that lays a page out again when the window turns tall or wide.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "services/ScreenStyle.h"

namespace crashlab {

class GameObject;
class ScreenShapeLayout;
class Transform;
class UIButton;
class UILabel;
class UISprite;

namespace rewards {

// The object that carries a screen's component, under the menu's root; the page goes below it,
// so the component keeps running while its page is away.
GameObject* Holder(Transform* root, std::string_view name);
// A dark page with its title at the top, drawn from `depth` up.
UISprite* Page(GameObject* holder, std::string_view name, const std::string& title, float width,
               float height, int depth);
// Sets the page's size and keeps its title clear of the corner buttons. A wide window's page
// stands style::kWidePageDrop below the middle, as the shop's pages do; at most 568 units high,
// its foot then stays clear of the banner's strip too.
void SizePage(UISprite* page, float width, float height, bool tall);
// A button whose face and label sit at `depth`, bound to `onClick`.
UIButton* DepthButton(Transform* parent, std::string_view name, std::string text, float width,
                      float height, Color fill, std::function<void()> onClick, int depth,
                      float textSize = style::kBodySize);
UILabel* DepthLabel(Transform* parent, std::string_view name, std::string text, float size,
                    Color color, int depth, float width, bool bold = false);
// Runs `rule(tall)` now and whenever the root's shape changes.
ScreenShapeLayout* FollowShape(GameObject* holder, Transform* root,
                               std::function<void(bool tall)> rule);
void Move(Transform& t, float x, float y);

}  // namespace rewards
}  // namespace crashlab
