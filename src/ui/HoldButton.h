#pragma once
// A control that reports being held: pressed (down) and released or lost (up). The launch button
// sweeps the power bar while held, which a click-only button cannot tell.
#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/UIPointer.h"

namespace crashlab {

class HoldButton : public Behaviour, public UIPointerHandler {
  public:
    std::function<void()> onDown;
    std::function<void()> onUp;
    bool held() const { return held_; }

    void OnPress(bool down, const UIPointerEvent&) override;
    void OnDisable() override;

  private:
    bool held_ = false;
};

}  // namespace crashlab
