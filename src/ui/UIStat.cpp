/*
 * Swaps the menu for the statistics page and back, reading each figure afresh on every Show and
 * skipping an entry that lacks its reader or its label.
 */
#include "ui/UIStat.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "ui/ClickGuard.h"

namespace crashlab {

bool UIStat::shown() const {
    return page && page->activeSelf();
}

void UIStat::Show() {
    if (menuPanel) menuPanel->SetActive(false);
    if (page) page->SetActive(true);
    for (const auto& [read, label] : labels)
        if (label && read) label->SetText(std::to_string(read()));
}

void UIStat::Back() {
    if (!App::CanClick(this, 0.3f)) return;
    if (page) page->SetActive(false);
    if (menuPanel) menuPanel->SetActive(true);
}

}  // namespace crashlab
