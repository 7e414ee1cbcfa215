/*
 * Remembers the root's last shape and reruns the rules, in the order they were added, when it
 * differs.
 */
#include "ui/ScreenShapeLayout.h"

#include <utility>

#include "platform/ui/UIRoot.h"

namespace crashlab {

void ScreenShapeLayout::Add(Rule rule) {
    rules_.push_back(std::move(rule));
    // A new rule hasn't seen the current shape, so the next LateUpdate must run even if nothing
    // moved.
    applied_ = false;
}

void ScreenShapeLayout::Apply() {
    if (!root) return;
    const UIRect rect = root->layoutRect();
    tall_ = root->portrait();
    width_ = rect.width();
    height_ = rect.height();
    applied_ = true;
    for (const Rule& rule : rules_) rule(tall_, rect);
}

void ScreenShapeLayout::LateUpdate() {
    if (!root) return;
    const UIRect rect = root->layoutRect();
    if (applied_ && root->portrait() == tall_ && rect.width() == width_ && rect.height() == height_)
        return;
    Apply();
}

}  // namespace crashlab
