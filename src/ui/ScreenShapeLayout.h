#pragma once
// Moves a screen's widgets between a wide layout and a tall one as the window changes shape. A
// tall window's root is only 720 units across (UIRoot), so rows that sit side by side in a wide
// window are stacked there. Each rule is told whether the root is tall and the room its children
// have (the root's layout rectangle: the screen above a reserved banner strip, in root units
// with the origin at the screen's centre), and runs again whenever either changes (a resize,
// the banner coming or going), before the frame is drawn.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UIGeometry.h"

namespace crashlab {

class UIRoot;

class ScreenShapeLayout : public Behaviour {
  public:
    using Rule = std::function<void(bool tall, const UIRect& root)>;

    Ref<UIRoot> root;
    void Add(Rule rule);
    // Runs every rule for the root's current shape now.
    void Apply();

    void LateUpdate() override;

  private:
    std::vector<Rule> rules_;
    bool applied_ = false;
    bool tall_ = false;
    float width_ = 0, height_ = 0;
};

}  // namespace crashlab
