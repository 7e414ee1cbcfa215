#pragma once
// The base of popup panels: a page whose start action may show it at once, and whose background
// hides it when touched (guarded against repeated touches).
#include "ui/GameUI.h"

namespace crashlab {

class PopupUI : public GameUI {
  public:
    static constexpr float kMaskGuardSeconds = 0.1f;

    // A touch on the popup's background.
    void ClickMask();

  protected:
    bool StartsShown() const override { return _startAction == StartAction::Show; }
};

}  // namespace crashlab
