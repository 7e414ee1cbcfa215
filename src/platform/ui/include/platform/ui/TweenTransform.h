#pragma once
// Tweens of an object's local pose: position, scale and rotation (Euler angles, so a spinner can
// turn from 0 to -360 and loop). They work on UI widgets and world objects alike.
#include "platform/core/Math.h"
#include "platform/ui/UITweener.h"

namespace crashlab {

class TweenPosition : public UITweener {
  public:
    Vector3 from{}, to{};
    void SetStartToCurrentValue() { from = transform().localPosition(); }
    void SetEndToCurrentValue() { to = transform().localPosition(); }
    // Tweens `go` from where it is to `position` over `duration` (at once for 0).
    static TweenPosition* Begin(GameObject* go, float duration, Vector3 position);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

class TweenScale : public UITweener {
  public:
    Vector3 from{1, 1, 1}, to{1, 1, 1};
    void SetStartToCurrentValue() { from = transform().localScale(); }
    void SetEndToCurrentValue() { to = transform().localScale(); }
    static TweenScale* Begin(GameObject* go, float duration, Vector3 scale);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

class TweenRotation : public UITweener {
  public:
    Vector3 from{}, to{};  // Euler angles in degrees, interpolated component by component
    void SetStartToCurrentValue() { from = transform().localEulerAngles(); }
    void SetEndToCurrentValue() { to = transform().localEulerAngles(); }
    static TweenRotation* Begin(GameObject* go, float duration, Vector3 eulerAngles);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

}  // namespace crashlab
