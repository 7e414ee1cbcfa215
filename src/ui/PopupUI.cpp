#include "ui/PopupUI.h"

#include "ui/App.h"

namespace crashlab {

void PopupUI::ClickMask() {
    if (App::CanClick(this, kMaskGuardSeconds)) HHide();
}

}  // namespace crashlab
