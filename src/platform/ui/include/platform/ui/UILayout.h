#pragma once
// Resolving where UI objects are: each object's map to its root's space and its rectangle in its
// own space, from anchors, pivots, sizes and local poses. Everything is computed on demand from
// the current fields, so there is no layout pass to forget and tests need no frame.
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

class UIRoot;

struct UIFrame {
    UIAffine toRoot;  // own space -> root UI units
    UIRect rect;      // own rectangle in own space
    // Where centred children anchor, when not the rectangle's centre: a root above a reserved
    // bottom strip keeps centred screens on the screen's centre (they were made to fit beside
    // the strip), while edge-anchored and stretched children keep clear of it.
    bool ownCenter = false;
    Vector2 center{};
};

// One widget as the root draws or hit-tests it.
struct UIVisit {
    UIWidget* widget = nullptr;
    UIFrame frame;
    UIRect clip;             // root units; the root's rectangle when nothing clips
    float alpha = 1;         // inherited alphas × this widget's alpha × its colour alpha
    float subtreeAlpha = 1;  // the same without the colour's alpha, for its other colours
    Color tint{};            // product of the subtree tints above and on this object
    int order = 0;           // hierarchy order (depth first) inside the root
    bool clipped = false;    // some ancestor clips
};

namespace UILayout {

// The root above (or on) this object, nullptr outside any UI tree.
UIRoot* FindRoot(const Transform& node);

// Own frame of an object. `visual` includes the draw-only scale of UIModifiers.
UIFrame Resolve(const Transform& node, bool visual = false);

// Frame of `child` from its parent's frame.
UIFrame ChildFrame(const UIFrame& parentFrame, const Transform& parent, const Transform& child,
                   bool visual);

// Moves `child` (through its local position) so that the centre of its rectangle lands on
// `point`, given in its parent's child space (parent's own space minus the parent's child
// offset). Works for every anchor and pivot.
void PlaceCenter(Transform& child, Vector2 point);
// The centre of `child`'s rectangle in its parent's child space.
Vector2 CenterInParent(const Transform& child);

// The union of the rectangles of active widgets below `node` (excluding node's own), in node's
// child space. Empty (all zero) when there are none.
UIRect ContentBounds(const Transform& node);

// The sum of the child offsets of an object's modifiers.
Vector2 ChildOffsetOf(const GameObject& go);
// The object's widget or one of its modifiers clips its children.
bool ClipsChildren(const GameObject& go);

// Every enabled widget of the tree under `root`, in hierarchy order, with its frame. Inactive
// objects and everything below them are skipped, as are nested roots.
void Walk(UIRoot& root, bool visual, const std::function<void(const UIVisit&)>& visit);

}  // namespace UILayout
}  // namespace crashlab
