#pragma once
// A clipped window onto content larger than itself: the children of this object, moved
// together by the scroll position. Dragging moves them with the finger, on release they keep
// their speed and slow down (momentum), and content pulled past its ends springs back. Drags
// that start on buttons or sprites inside reach the scroll view too (see UIPointer.h); objects
// elsewhere forward theirs with UIDragScrollView. Everything runs in real time, so lists scroll
// while the game is paused.
//
// The position is how far the content has moved from where it was laid out, in this object's
// units: (0, 100) means the content sits 100 units higher, showing what was below. The clip
// offset is its opposite: where the visible window sits over the content. Screens save either
// and restore it when they are built again.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UIPointer.h"
#include "platform/ui/UIWidget.h"

namespace crashlab {

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted };

class UIScrollView : public Behaviour, public UIPointerHandler, public UIModifier {
  public:
    UIScrollMovement movement = UIScrollMovement::Vertical;
    bool clip = true;                  // children show only inside this object's widget
    bool momentum = true;              // keep moving after release
    bool restrictWithinBounds = true;  // spring back when pulled past the content's ends
    bool disableDragIfFits = false;    // content that fits does not drag at all
    float decelerationRate = 0.135f;   // fraction of speed left after one second
    float springTime = 0.12f;          // seconds to close most of an overshoot
    float wheelStep = 60;              // units per wheel step

    Event<> onDragStarted;
    Event<> onDragFinished;
    // Raised once whenever the content comes to rest after moving (after a drag, its momentum
    // and its spring-back, or after a wheel step).
    Event<> onStoppedMoving;

    Vector2 position() const { return offset_; }
    void SetPosition(Vector2 position);
    Vector2 clipOffset() const { return -offset_; }
    void SetClipOffset(Vector2 clipOffset) { SetPosition(-clipOffset); }
    Vector2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return moving_; }

    // Back to the start: the content's top-left corner on the view's top-left corner (only the
    // axes that move), standing still.
    void ResetPosition();
    // Stops any motion and puts the content back inside its bounds at once.
    void RestrictWithinBounds();
    // Bounds of the content (the widgets below this object) where it was laid out.
    UIRect contentBounds() const;
    // Range the position may take on each axis while within bounds (min <= max).
    UIRect positionLimits() const;
    // Moves by a drag or wheel delta in root units, as a finger would.
    void MoveBy(Vector2 rootDelta);

    // UIPointerHandler
    bool OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    void OnEndDrag(const UIPointerEvent& e) override;
    bool OnScroll(const UIPointerEvent& e) override;

    // UIModifier
    Vector2 ChildOffset() const override { return offset_; }
    bool ClipsChildren() const override { return clip; }

    void Update() override;
    void OnDisable() override;

  private:
    Vector2 Axes() const;
    Vector2 ToLocal(Vector2 rootDelta) const;
    Vector2 Overshoot(Vector2 position) const;
    void Stop();

    Vector2 offset_{};
    Vector2 velocity_{};
    Vector2 dragSinceUpdate_{};
    bool dragging_ = false;
    bool moving_ = false;
};

// On an object outside a scroll view's content (or one that should drag another list): passes
// its drags and wheel steps to `scrollView`, or to the nearest scroll view above it when empty.
class UIDragScrollView : public Behaviour, public UIPointerHandler {
  public:
    Ref<UIScrollView> scrollView;

    bool OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    void OnEndDrag(const UIPointerEvent& e) override;
    bool OnScroll(const UIPointerEvent& e) override;

  private:
    UIScrollView* Target() const;
};

}  // namespace crashlab
