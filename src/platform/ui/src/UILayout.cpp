/*
 * Works out where widgets sit and which clip, alpha and tint they inherit, by following the
 * transform tree. A frame is a rectangle in a node's own space plus a map from that space to the
 * root, and ChildFrame derives a child's frame from its parent's. Resolve climbs from one node to
 * its root, while Walk goes down from a root and hands the enabled widgets to a callback. No
 * frames are stored between calls, so results follow the transforms and widget fields as they are
 * at that moment.
 */
#include "platform/ui/UILayout.h"

#include "platform/ui/UIRoot.h"

namespace crashlab {

namespace {

// A modifier counts while it is not removed and, if it is a Behaviour, while it is enabled. One
// that is not a Behaviour has no switch to test.
const UIModifier* EnabledModifier(const Component* c) {
    if (c->IsRemoved()) return nullptr;
    auto* m = dynamic_cast<const UIModifier*>(c);
    if (!m) return nullptr;
    if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled()) return nullptr;
    return m;
}

template <class F>
void ForEachModifier(const GameObject& go, F&& fn) {
    for (auto& c : go.components())
        if (const UIModifier* m = EnabledModifier(c.get())) fn(*m);
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float ZRotation(const Transform& t) {
    Quaternion q = t.localRotation();
    if (q == Quaternion::identity()) return 0;
    return q.eulerAngles().z;
}

// The frame a tree outside any root hangs from: the reference screen.
UIFrame ReferenceFrame() {
    return {UIAffine::Identity(),
            UIRect::FromCenter({}, {UIRoot::kReferenceWidth, UIRoot::kReferenceHeight})};
}

}  // namespace

// The search starts at the node itself, and with nested roots the nearest one wins.
UIRoot* UILayout::FindRoot(const Transform& node) {
    for (const Transform* t = &node; t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<UIRoot>()) return r;
    return nullptr;
}

bool UILayout::ClipsChildren(const GameObject& go) {
    const UIWidget* w = go.GetComponent<UIWidget>();
    bool clips = w && w->clipChildren;
    ForEachModifier(go, [&](const UIModifier& m) { clips = clips || m.ClipsChildren(); });
    return clips;
}

// Offsets of several modifiers add up. ChildFrame applies the sum to the children; CenterInParent
// and ContentBounds take it off again, so their results do not shift with it.
Vector2 UILayout::ChildOffsetOf(const GameObject& go) {
    Vector2 offset{};
    ForEachModifier(go, [&](const UIModifier& m) { offset += m.ChildOffset(); });
    return offset;
}

namespace {
// A root's frame: its layout rectangle (above the reserved strip), centred children on the
// screen's centre.
UIFrame RootFrame(const UIRoot& root) {
    UIFrame f{UIAffine::Identity(), root.layoutRect()};
    f.ownCenter = true;
    f.center = root.rect().center();
    return f;
}
}  // namespace

// The offset comes from the parent's modifiers, the visual scale from the child's own. The draw
// walk passes visual as true and the hit walk passes false, so a VisualScale changes what is seen
// but not the area that can be pressed.
UIFrame UILayout::ChildFrame(const UIFrame& parentFrame, const Transform& parent,
                             const Transform& child, bool visual) {
    const GameObject& go = *child.gameObject();
    Vector2 offset = ChildOffsetOf(*parent.gameObject());
    Vector3 lp = child.localPosition();
    Vector3 ls = child.localScale();
    Vector2 scale{ls.x, ls.y};
    if (visual) ForEachModifier(go, [&](const UIModifier& m) { scale *= m.VisualScale(); });
    float rotation = ZRotation(child);

    const UIWidget* w = go.GetComponent<UIWidget>();
    if (!w) {
        // A node without a widget adds its transform but passes on the parent's rectangle, so
        // widgets below it still anchor to the nearest widget or root above.
        UIFrame through = parentFrame;
        through.toRoot =
            parentFrame.toRoot * UIAffine::TRS(offset + Vector2{lp.x, lp.y}, rotation, scale);
        return through;
    }

    const UIRect& pr = parentFrame.rect;
    Vector2 size{w->width, w->height};
    bool stretchX = w->anchorX == UIAnchorX::Stretch;
    bool stretchY = w->anchorY == UIAnchorY::Stretch;
    // A parent 400 wide with insets of 10 and 30 gives 360. Insets larger than the parent give a
    // negative size, which is raised to 0 below.
    if (stretchX) size.x = pr.width() - w->insetLeft - w->insetRight;
    if (stretchY) size.y = pr.height() - w->insetBottom - w->insetTop;
    // A stretched axis is fixed by the parent; the widget may only choose a pinned one.
    Vector2 chosen = w->ResolveSize(size);
    if (!stretchX) size.x = chosen.x;
    if (!stretchY) size.y = chosen.y;
    size.x = std::max(0.0f, size.x);
    size.y = std::max(0.0f, size.y);

    Vector2 anchor;
    switch (w->anchorX) {
        case UIAnchorX::Left:
            anchor.x = pr.xMin;
            break;
        case UIAnchorX::Center:
            anchor.x = parentFrame.ownCenter ? parentFrame.center.x : pr.center().x;
            break;
        case UIAnchorX::Right:
            anchor.x = pr.xMax;
            break;
        case UIAnchorX::Stretch:
            // The anchor is the point where the pivot lands. With a parent from -200 to 200,
            // insets of 10 and 30 and a pivot of 0.5, it is -200 + 10 + 180 = -10, the middle of
            // the remaining 360.
            anchor.x = pr.xMin + w->insetLeft + w->pivot.x * size.x;
            break;
    }
    switch (w->anchorY) {
        case UIAnchorY::Bottom:
            anchor.y = pr.yMin;
            break;
        case UIAnchorY::Center:
            anchor.y = parentFrame.ownCenter ? parentFrame.center.y : pr.center().y;
            break;
        case UIAnchorY::Top:
            anchor.y = pr.yMax;
            break;
        case UIAnchorY::Stretch:
            anchor.y = pr.yMin + w->insetBottom + w->pivot.y * size.y;
            break;
    }
    // The pivot lies at the local origin, so rotation and scale act about it. A width of 100 with
    // pivot.x at 0.25 spans -25 to 75.
    UIRect rect{-w->pivot.x * size.x, -w->pivot.y * size.y, (1 - w->pivot.x) * size.x,
                (1 - w->pivot.y) * size.y};
    UIAffine local = UIAffine::TRS(offset + anchor + Vector2{lp.x, lp.y}, rotation, scale);
    return {parentFrame.toRoot * local, rect};
}

// The recursion ends at the nearest root, or at a node without a parent, which gets the reference
// frame even if it carries a widget of its own.
UIFrame UILayout::Resolve(const Transform& node, bool visual) {
    if (auto* root = node.gameObject()->GetComponent<UIRoot>()) return RootFrame(*root);
    const Transform* parent = node.parent();
    if (!parent) return ReferenceFrame();
    return ChildFrame(Resolve(*parent, visual), *parent, node, visual);
}

Vector2 UILayout::CenterInParent(const Transform& child) {
    const Transform* parent = child.parent();
    if (!parent) {
        UIFrame f = Resolve(child);
        return f.toRoot.Apply(f.rect.center());
    }
    // The child's frame relative to its parent's own space, less the parent's child offset.
    UIFrame parentFrame = Resolve(*parent);
    // Keeping the parent's rectangle but dropping its pose makes the result a point in the
    // parent's local space, the space localPosition is given in.
    parentFrame.toRoot = UIAffine::Identity();
    UIFrame f = ChildFrame(parentFrame, *parent, child, false);
    return f.toRoot.Apply(f.rect.center()) - ChildOffsetOf(*parent->gameObject());
}

void UILayout::PlaceCenter(Transform& child, Vector2 point) {
    // The local position moves the whole frame by the same amount, whatever the anchor.
    Vector2 shift = point - CenterInParent(child);
    Vector3 lp = child.localPosition();
    child.SetLocalPosition({lp.x + shift.x, lp.y + shift.y, lp.z});
}

namespace {
// Plain nodes and disabled widgets are passed through, since enabled widgets below them still
// count, while an inactive object drops its whole subtree. The any flag keeps the initial empty
// rectangle out of the union.
void UnionBelow(const Transform& node, const UIFrame& frame, UIRect& bounds, bool& any) {
    for (Transform* child : node.children()) {
        const GameObject& go = *child->gameObject();
        if (!go.activeSelf()) continue;
        UIFrame cf = UILayout::ChildFrame(frame, node, *child, false);
        if (auto* w = go.GetComponent<UIWidget>(); w && w->enabled()) {
            UIRect r = cf.toRoot.ApplyBounds(cf.rect);
            bounds = any ? bounds.Union(r) : r;
            any = true;
        }
        UnionBelow(*child, cf, bounds, any);
    }
}
}  // namespace

// Measures what lies below the node, not the node's own widget, in the node's local space. With no
// enabled widget below, the result is a default rectangle.
UIRect UILayout::ContentBounds(const Transform& node) {
    UIFrame own{UIAffine::Identity(), Resolve(node).rect};
    UIRect bounds{};
    bool any = false;
    UnionBelow(node, own, bounds, any);
    if (!any) return {};
    return bounds.Translated(-ChildOffsetOf(*node.gameObject()));
}

namespace {
// What a node hands down. Each child works on its own copy, so siblings do not affect one another.
// The clip is in root space and counts only once clipped is set.
struct WalkState {
    UIRect clip;
    bool clipped = false;
    float alpha = 1;
    Color tint = Color::white();
};

void WalkBelow(const Transform& node, const UIFrame& frame, const WalkState& state, bool visual,
               int& order, const std::function<void(const UIVisit&)>& visit) {
    for (Transform* child : node.children()) {
        GameObject& go = *child->gameObject();
        // A nested root is left out with its subtree; it is walked from its own root frame
        // instead.
        if (!go.activeSelf() || go.GetComponent<UIRoot>()) continue;
        UIFrame cf = UILayout::ChildFrame(frame, node, *child, visual);
        WalkState next = state;
        ForEachModifier(
            go, [&](const UIModifier& m) { next.tint = Multiply(next.tint, m.SubtreeTint()); });
        UIWidget* w = go.GetComponent<UIWidget>();
        if (w) {
            // Alpha is handed down even through a disabled widget: 0.5 below 0.5 gives 0.25. The
            // alpha of the widget's colour fades that widget alone, so it goes into v.alpha and
            // not into next.alpha.
            next.alpha *= w->alpha;
            if (w->enabled()) {
                UIVisit v;
                v.widget = w;
                v.frame = cf;
                // A widget is cut by the clips above it, not by its own, which applies from its
                // children on.
                v.clip = state.clip;
                v.clipped = state.clipped;
                v.alpha = next.alpha * w->color.a;
                v.subtreeAlpha = next.alpha;
                v.tint = next.tint;
                v.order = order++;
                visit(v);
            }
        }
        if (UILayout::ClipsChildren(go)) {
            // The clip is an upright box in root space, so a rotated clipping widget cuts at the
            // bounds around it.
            next.clip = state.clip.Intersect(cf.toRoot.ApplyBounds(cf.rect));
            next.clipped = true;
        }
        WalkBelow(*child, cf, next, visual, order, visit);
    }
}
}  // namespace

void UILayout::Walk(UIRoot& root, bool visual, const std::function<void(const UIVisit&)>& visit) {
    WalkState start;
    // The walk starts unclipped, but the first clipping node needs a rectangle to intersect with.
    start.clip = root.rect();
    int order = 0;
    WalkBelow(root.transform(), RootFrame(root), start, visual, order, visit);
}

}  // namespace crashlab
