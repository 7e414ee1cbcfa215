#pragma once
// A value from 0 to 1 picked along the widget of its object: press anywhere on the track to jump
// there, drag the thumb (a child) along it. With numberOfSteps of 2 or more the value snaps to
// that many evenly spaced stops. The thumb is moved to the value and an optional filled sprite
// shows it as a bar.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UIPointer.h"

namespace crashlab {

class ComponentRegistry;

class GameObject;
class UIFilledSprite;

enum class UISliderDirection { LeftToRight, BottomToTop };

class UISlider : public Behaviour, public UIPointerHandler {
  public:
    UISliderDirection direction = UISliderDirection::LeftToRight;
    int numberOfSteps = 0;  // 0 or 1: continuous
    Ref<GameObject> thumb;
    Ref<UIFilledSprite> foreground;

    Event<float> onChange;

    float value() const { return value_; }
    // Clamps and snaps; moves the thumb and the bar; raises onChange when the value changed.
    void SetValue(float value);
    // The value a pointer at this root point would pick.
    float ValueAt(Vector2 rootPoint) const;
    bool isDragging() const { return dragging_; }

    // UIPointerHandler
    void OnPress(bool down, const UIPointerEvent& e) override;
    bool OnBeginDrag(const UIPointerEvent& e) override;
    void OnDrag(const UIPointerEvent& e) override;
    void OnEndDrag(const UIPointerEvent& e) override;

    void Start() override { UpdateVisuals(); }

  private:
    friend void RegisterUIComponents(ComponentRegistry& registry);
    float Snapped(float v) const;
    void UpdateVisuals();

    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace crashlab
