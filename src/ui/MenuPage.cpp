/*
 * Calls onShow or onHide only when the base call has changed whether the page is shown.
 */
#include "ui/MenuPage.h"

namespace crashlab {

void MenuPage::SShow() {
    const bool was = IsShow();
    GameUI::SShow();
    if (!was && IsShow() && onShow) onShow();
}

void MenuPage::HHide() {
    const bool was = IsShow();
    GameUI::HHide();
    if (was && !IsShow() && onHide) onHide();
}

}  // namespace crashlab
