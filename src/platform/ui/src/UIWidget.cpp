/*
 * Places a widget by anchor and pivot, and converts between its local space, root space and screen
 * pixels. The widget keeps no rectangle of its own here: each query asks UILayout to resolve the
 * transform, and toRoot carries the result into root space. Root space has y pointing up and
 * screenRect has it pointing down, so the vertical edges swap on the way. HitTest takes the
 * opposite path, from screen to root to local.
 */
#include "platform/ui/UIWidget.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRoot.h"

namespace crashlab {

Vector2 UIAnchorFraction(UIAnchor anchor) {
    switch (anchor) {
        case UIAnchor::TopLeft:
            return {0, 1};
        case UIAnchor::Top:
            return {0.5f, 1};
        case UIAnchor::TopRight:
            return {1, 1};
        case UIAnchor::Left:
            return {0, 0.5f};
        case UIAnchor::Center:
            return {0.5f, 0.5f};
        case UIAnchor::Right:
            return {1, 0.5f};
        case UIAnchor::BottomLeft:
            return {0, 0};
        case UIAnchor::Bottom:
            return {0.5f, 0};
        case UIAnchor::BottomRight:
            return {1, 0};
        case UIAnchor::Stretch:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

void UIWidget::SetAnchor(UIAnchor anchor) {
    if (anchor == UIAnchor::Stretch) {
        SetAnchor(UIAnchorX::Stretch, UIAnchorY::Stretch);
        return;
    }
    // The fractions are exact constants, so == is reliable here: TopLeft's {0, 1} gives Left and
    // Top, and 0.5 gives Center.
    Vector2 f = UIAnchorFraction(anchor);
    anchorX = f.x == 0 ? UIAnchorX::Left : f.x == 1 ? UIAnchorX::Right : UIAnchorX::Center;
    anchorY = f.y == 0 ? UIAnchorY::Bottom : f.y == 1 ? UIAnchorY::Top : UIAnchorY::Center;
}

void UIWidget::Place(UIAnchor anchor, Vector2 offset) {
    SetAnchor(anchor);
    pivot = UIAnchorFraction(anchor);
    if (anchor == UIAnchor::Stretch) SetInsets(0, 0, 0, 0);
    // Carried over, so placing a widget in the plane leaves its depth unchanged.
    float z = transform().localPosition().z;
    transform().SetLocalPosition({offset.x, offset.y, z});
}

Vector2 UIWidget::size() const {
    return UILayout::Resolve(transform()).rect.size();
}

UIRect UIWidget::localRect() const {
    return UILayout::Resolve(transform()).rect;
}

UIRect UIWidget::worldRect() const {
    UIFrame f = UILayout::Resolve(transform());
    return f.toRoot.ApplyBounds(f.rect);
}

UIRect UIWidget::screenRect() const {
    UIRect r = worldRect();
    if (UIRoot* rt = root()) return rt->UIToScreen(r);
    // Outside a root: the reference screen, one pixel per unit.
    float hw = UIRoot::kReferenceWidth / 2, hh = UIRoot::kReferenceHeight / 2;
    // The origin moves from the centre to the top left corner, so yMax, the upper edge, becomes
    // the smaller screen y.
    return {r.xMin + hw, hh - r.yMax, r.xMax + hw, hh - r.yMin};
}

Vector3 UIWidget::ScreenPointOfCentre() const {
    const UIRect r = screenRect();
    const UIRoot* rt = root();
    const float height = rt ? rt->screenSize().y : UIRoot::kReferenceHeight;
    // Flips y back, so this point is measured upwards from the bottom of the screen, unlike
    // screenRect.
    return {(r.xMin + r.xMax) / 2, height - (r.yMin + r.yMax) / 2, 0};
}

Vector2 UIWidget::LocalToRoot(Vector2 local) const {
    return UILayout::Resolve(transform()).toRoot.Apply(local);
}

Vector2 UIWidget::RootToLocal(Vector2 rootPoint) const {
    return UILayout::Resolve(transform()).toRoot.Inverse().Apply(rootPoint);
}

bool UIWidget::HitTest(Vector2 screenPoint) const {
    UIRoot* rt = root();
    if (!rt) return false;
    Vector2 p = rt->ScreenToUI(screenPoint);
    // Uses the widget's own rectangle in local space, whereas the clip test below uses each
    // ancestor's bounds in root space.
    if (!localRect().Contains(RootToLocal(p))) return false;
    // Every clipping ancestor must contain the point too.
    for (const Transform* t = transform().parent(); t && t->gameObject() != rt->gameObject();
         t = t->parent()) {
        if (!UILayout::ClipsChildren(*t->gameObject())) continue;
        UIFrame f = UILayout::Resolve(*t);
        if (!f.toRoot.ApplyBounds(f.rect).Contains(p)) return false;
    }
    return true;
}

UIRoot* UIWidget::root() const {
    return UILayout::FindRoot(transform());
}

float UIWidget::finalAlpha() const {
    // color.a counts for this widget alone, while alpha multiplies up the chain: color.a 0.5, own
    // alpha 1 and a parent's alpha 0.5 give 0.25. The walk stops at the root's object before an
    // alpha there is counted.
    float a = color.a;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<UIRoot>()) break;
        if (auto* w = t->gameObject()->GetComponent<UIWidget>()) a *= w->alpha;
    }
    return a;
}

bool UIWidget::isVisible() const {
    return isActiveAndEnabled() && finalAlpha() > 0;
}

}  // namespace crashlab
