/*
 * Moves content by changing offset_ in answer to drags, the wheel, momentum and a spring, and
 * forwards input from other objects to a scroll view. MoveBy slows a drag past an end and gathers
 * the motion in dragSinceUpdate_. Update turns that into velocity_ while the finger is down, then
 * glides and springs back after release. positionLimits gives the allowed offsets and Overshoot
 * measures against them. moving_ stays set until Update finds the content at rest or Stop ends the
 * motion.
 */
#include "platform/ui/UIScrollView.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UILayout.h"

namespace crashlab {

namespace {
constexpr float kStopSpeed = 1;        // units per second below which momentum ends
constexpr float kSnapDistance = 0.5f;  // an overshoot this small snaps to the edge

Vector2 Times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Past an end the content follows the finger at half speed, so the edge is felt. `over` is the
// overshoot the whole move would give.
float Resist(float d, float over) {
    // Moves that stay inside, or head back in from outside, keep their full length.
    if (over == 0 || over * d <= 0) return d;
    // Halves only the part beyond the edge: d = 10 with over = 4 gives 8, while d = 5 with over =
    // 25, already outside, gives 2.5.
    float beyond = std::min(std::abs(d), std::abs(over));
    return d - std::copysign(beyond * 0.5f, d);
}
}  // namespace

Vector2 UIScrollView::Axes() const {
    switch (movement) {
        case UIScrollMovement::Horizontal:
            return {1, 0};
        case UIScrollMovement::Vertical:
            return {0, 1};
        case UIScrollMovement::Unrestricted:
            return {1, 1};
    }
    return {1, 1};
}

Vector2 UIScrollView::ToLocal(Vector2 rootDelta) const {
    return UILayout::Resolve(transform()).toRoot.Inverse().ApplyVector(rootDelta);
}

UIRect UIScrollView::contentBounds() const {
    return UILayout::ContentBounds(transform());
}

UIRect UIScrollView::positionLimits() const {
    UIRect view = UILayout::Resolve(transform()).rect;
    UIRect content = contentBounds();
    Vector2 axes = Axes();
    // A locked axis has both limits at the current offset, so it never shows an overshoot from
    // there.
    UIRect limits{offset_.x, offset_.y, offset_.x, offset_.y};
    if (content.empty() && content.width() == 0 && content.height() == 0) {
        if (axes.x != 0) limits.xMin = limits.xMax = 0;
        if (axes.y != 0) limits.yMin = limits.yMax = 0;
        return limits;
    }
    if (axes.x != 0) {
        // Limits are offsets, not edges: a view from 0 to 100 over content from 0 to 300 allows x
        // from -200 to 0.
        if (content.width() > view.width()) {
            limits.xMin = view.xMax - content.xMax;
            limits.xMax = view.xMin - content.xMin;
        } else {
            limits.xMin = limits.xMax = view.xMin - content.xMin;
        }
    }
    if (axes.y != 0) {
        if (content.height() > view.height()) {
            limits.yMin = view.yMax - content.yMax;
            limits.yMax = view.yMin - content.yMin;
        } else {
            limits.yMin = limits.yMax = view.yMax - content.yMax;
        }
    }
    return limits;
}

Vector2 UIScrollView::Overshoot(Vector2 p) const {
    UIRect l = positionLimits();
    return {p.x - std::clamp(p.x, l.xMin, l.xMax), p.y - std::clamp(p.y, l.yMin, l.yMax)};
}

// Takes the position unclamped; while moving_ is false, Update leaves it there even outside the
// limits.
void UIScrollView::SetPosition(Vector2 position) {
    offset_ = position;
    velocity_ = {};
}

void UIScrollView::ResetPosition() {
    UIRect view = UILayout::Resolve(transform()).rect;
    UIRect content = contentBounds();
    Vector2 axes = Axes();
    if (axes.x != 0) offset_.x = view.xMin - content.xMin;
    if (axes.y != 0) offset_.y = view.yMax - content.yMax;
    Stop();
}

void UIScrollView::RestrictWithinBounds() {
    offset_ -= Overshoot(offset_);
    velocity_ = {};
}

// Raises neither onDragFinished nor onStoppedMoving, and OnDrag is ignored until a new drag
// begins.
void UIScrollView::Stop() {
    velocity_ = {};
    dragSinceUpdate_ = {};
    dragging_ = false;
    moving_ = false;
}

void UIScrollView::MoveBy(Vector2 rootDelta) {
    Vector2 d = Times(ToLocal(rootDelta), Axes());
    if (restrictWithinBounds) {
        Vector2 over = Overshoot(offset_ + d);
        d = {Resist(d.x, over.x), Resist(d.y, over.y)};
    }
    offset_ += d;
    // Records the move after resistance, so the release speed matches how the content really
    // moved.
    dragSinceUpdate_ += d;
    moving_ = true;
}

bool UIScrollView::OnBeginDrag(const UIPointerEvent&) {
    if (disableDragIfFits) {
        UIRect l = positionLimits();
        Vector2 axes = Axes();
        bool fits = (axes.x == 0 || l.xMin == l.xMax) && (axes.y == 0 || l.yMin == l.yMax);
        if (fits) return false;
    }
    dragging_ = true;
    moving_ = true;
    velocity_ = {};
    dragSinceUpdate_ = {};
    onDragStarted.Invoke();
    return true;
}

void UIScrollView::OnDrag(const UIPointerEvent& e) {
    if (dragging_) MoveBy(e.delta);
}

void UIScrollView::OnEndDrag(const UIPointerEvent&) {
    if (!dragging_) return;
    dragging_ = false;
    if (!momentum) velocity_ = {};
    onDragFinished.Invoke();
}

bool UIScrollView::OnScroll(const UIPointerEvent& e) {
    Vector2 axes = Axes();
    Vector2 step{};
    if (axes.y != 0) step.y = -e.wheel.y * wheelStep;
    // With no vertical axis the plain wheel drives x too: wheel (0, 1) with wheelStep 40 moves x
    // by 40.
    if (axes.x != 0) step.x = (axes.y != 0 ? e.wheel.x : e.wheel.x + e.wheel.y) * wheelStep;
    offset_ += step;
    if (restrictWithinBounds) offset_ -= Overshoot(offset_);
    velocity_ = {};
    moving_ = true;
    return true;
}

void UIScrollView::Update() {
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    if (dragging_) {
        Vector2 instant = dragSinceUpdate_ / dt;
        // At dt = 0.02 the blend is 0.2, so 10 units dragged in that frame lift the speed from 0
        // to 100. A finger held still feeds in zeros, so the speed fades before release.
        float blend = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (instant - velocity_) * blend;
        dragSinceUpdate_ = {};
        return;
    }
    if (!moving_) return;
    if (momentum) {
        offset_ += Times(velocity_, Axes()) * dt;
        // decelerationRate is the share of speed left after one second, whatever the frame rate.
        velocity_ *= std::pow(decelerationRate, dt);
    } else {
        velocity_ = {};
    }
    if (restrictWithinBounds) {
        Vector2 over = Overshoot(offset_);
        // With springTime 0.1 and dt 0.02, pull is about 0.18, so an overshoot of 10 shrinks by
        // 1.8. The floor on springTime avoids a division by zero.
        float pull = 1 - std::exp(-dt / std::max(springTime, 1e-3f));
        if (over.x != 0) {
            velocity_.x = 0;
            offset_.x -= std::abs(over.x) <= kSnapDistance ? over.x : over.x * pull;
        }
        if (over.y != 0) {
            velocity_.y = 0;
            offset_.y -= std::abs(over.y) <= kSnapDistance ? over.y : over.y * pull;
        }
    }
    // Content still outside its limits is not at rest even at zero speed, so the event waits for
    // the spring.
    bool settled = !restrictWithinBounds || Overshoot(offset_) == Vector2{};
    if (velocity_.magnitude() < kStopSpeed && settled) {
        velocity_ = {};
        moving_ = false;
        onStoppedMoving.Invoke();
    }
}

void UIScrollView::OnDisable() {
    Stop();
}

UIScrollView* UIDragScrollView::Target() const {
    if (scrollView) return scrollView.get();
    return GetComponentInParent<UIScrollView>();
}

bool UIDragScrollView::OnBeginDrag(const UIPointerEvent& e) {
    UIScrollView* s = Target();
    return s && s->isActiveAndEnabled() && s->OnBeginDrag(e);
}

// Needs no enabled check: Stop, run when the view is disabled, clears dragging_, and the view then
// ignores the move.
void UIDragScrollView::OnDrag(const UIPointerEvent& e) {
    if (UIScrollView* s = Target()) s->OnDrag(e);
}

void UIDragScrollView::OnEndDrag(const UIPointerEvent& e) {
    if (UIScrollView* s = Target()) s->OnEndDrag(e);
}

bool UIDragScrollView::OnScroll(const UIPointerEvent& e) {
    UIScrollView* s = Target();
    return s && s->isActiveAndEnabled() && s->OnScroll(e);
}

}  // namespace crashlab
