#include "ui/ScreenShapeLayout.h"

#include <utility>

#include "platform/ui/UIRoot.h"

namespace crashlab {
namespace {
// The room the root's children are laid out in, centred where a child's local position is
// measured from: the reserved bottom strip (the banner) is not part of it.
UIRect ChildRoom(const UIRoot& root) {
    const UIRect r = root.layoutRect();
    return UIRect::FromCenter({}, {r.width(), r.height()});
}
}  // namespace

void ScreenShapeLayout::Add(Rule rule) {
    rules_.push_back(std::move(rule));
    applied_ = false;
}

void ScreenShapeLayout::Apply() {
    if (!root) return;
    const UIRect rect = ChildRoom(*root);
    tall_ = root->portrait();
    width_ = rect.width();
    height_ = rect.height();
    applied_ = true;
    for (const Rule& rule : rules_) rule(tall_, rect);
}

void ScreenShapeLayout::LateUpdate() {
    if (!root) return;
    const UIRect rect = ChildRoom(*root);
    if (applied_ && root->portrait() == tall_ && rect.width() == width_ && rect.height() == height_)
        return;
    Apply();
}

}  // namespace crashlab
