#pragma once
// The base of every UI element: a rectangle laid out in UI units inside its parent's rectangle,
// with a depth, a colour and an alpha. One widget per object; its Transform's local position is
// the offset of the widget's pivot from its anchor point, in UI units (y up).
//
// Anchors work per axis. A point anchor (left / centre / right, bottom / centre / top) pins the
// pivot to that point of the parent's rectangle and keeps `width` / `height`. A stretched axis
// spans the parent's extent minus the insets; the local position still adds to it, so a tween
// can slide a full-width bar. Plain objects without a widget pass their parent's rectangle on to
// their children, moved by their own local pose.
//
// Depth orders drawing and hit testing within one UIRoot (higher is on top); widgets of equal
// depth follow hierarchy order, later on top. Alpha multiplies down the hierarchy; colour does
// not (buttons tint their subtree through UIModifier).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIGeometry.h"

namespace crashlab {

class UIRoot;

enum class UIAnchorX { Left, Center, Right, Stretch };
enum class UIAnchorY { Bottom, Center, Top, Stretch };
// The nine points of a rectangle, and a stretch over the whole parent.
enum class UIAnchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch
};

// Fractions (0,0) bottom-left .. (1,1) top-right of an anchor point; the centre for Stretch.
Vector2 UIAnchorFraction(UIAnchor anchor);

class UIWidget : public Behaviour {
  public:
    UIAnchorX anchorX = UIAnchorX::Center;
    UIAnchorY anchorY = UIAnchorY::Center;
    Vector2 pivot{0.5f, 0.5f};  // (0,0) bottom-left .. (1,1) top-right of this rectangle
    float width = 100;          // used on a point-anchored axis
    float height = 100;
    // Used on a stretched axis: distance from the parent's edges, inward positive.
    float insetLeft = 0, insetRight = 0, insetBottom = 0, insetTop = 0;
    int depth = 0;
    Color color = Color::white();
    float alpha = 1;  // multiplies this widget and everything below it
    // Hit by the pointer; an untouchable widget lets presses through to what lies beneath.
    bool raycastTarget = true;
    // Children are drawn and hit only inside this rectangle.
    bool clipChildren = false;

    void SetAnchor(UIAnchorX x, UIAnchorY y) {
        anchorX = x;
        anchorY = y;
    }
    void SetAnchor(UIAnchor anchor);
    // Anchor and pivot on the same point, the pivot `offset` away from it: a widget in a corner
    // or along an edge. With Stretch, the insets become zero and `offset` moves the whole.
    void Place(UIAnchor anchor, Vector2 offset = {});
    void SetSize(float w, float h) {
        width = w;
        height = h;
    }
    void SetInsets(float left, float right, float bottom, float top) {
        insetLeft = left;
        insetRight = right;
        insetBottom = bottom;
        insetTop = top;
    }

    // ---- resolved layout (computed on demand; nothing to refresh) ------------------------------
    Vector2 size() const;
    // This widget's rectangle in its own space (the pivot at the origin).
    UIRect localRect() const;
    // Axis-aligned bounds in the root's UI units (origin at the screen centre, y up).
    UIRect worldRect() const;
    // Axis-aligned bounds in screen pixels (y down), for the root's current screen size.
    UIRect screenRect() const;
    // The centre of screenRect() as cameras take screen points: pixels, y up from the bottom.
    Vector3 ScreenPointOfCentre() const;
    Vector2 LocalToRoot(Vector2 local) const;
    Vector2 RootToLocal(Vector2 rootPoint) const;
    // The pointer at this screen point lies inside this widget's rectangle and inside every
    // clipping ancestor. Overlap with other widgets is the root's business (UIRoot::HitTest).
    bool HitTest(Vector2 screenPoint) const;

    UIRoot* root() const;
    // alpha × colour alpha, down from the root.
    float finalAlpha() const;
    // Active in the hierarchy, enabled, and with a non-zero final alpha.
    bool isVisible() const;

    // A widget may replace the size its anchors give (labels that grow with their text).
    virtual Vector2 ResolveSize(Vector2 fromAnchors) const { return fromAnchors; }
};

// A component that changes how its object's subtree is laid out or drawn: scroll views move
// their content, buttons shrink and tint while pressed. Mixed into Behaviours; only enabled
// ones count.
class UIModifier {
  public:
    virtual ~UIModifier() = default;
    // Added to the position of every child (content scrolling).
    virtual Vector2 ChildOffset() const { return {}; }
    // Scales this object around its pivot when drawn; hit testing ignores it, so a button that
    // shrinks when pressed does not lose the pointer at its edge.
    virtual float VisualScale() const { return 1; }
    // Multiplies the colour of this object's widget and everything below it.
    virtual Color SubtreeTint() const { return Color::white(); }
    virtual bool ClipsChildren() const { return false; }
};

}  // namespace crashlab
