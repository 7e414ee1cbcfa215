#pragma once
// Tweens of a widget's look, applied to the widget on the tween's own object: colour, alpha
// (which fades the whole subtree), fill amount of a filled sprite, width and height. Without
// the widget they do nothing.
#include "platform/core/Math.h"
#include "platform/ui/UITweener.h"

namespace crashlab {

class TweenColor : public UITweener {
  public:
    Color from = Color::white(), to = Color::white();
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();
    static TweenColor* Begin(GameObject* go, float duration, Color color);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

class TweenAlpha : public UITweener {
  public:
    float from = 1, to = 1;
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();
    static TweenAlpha* Begin(GameObject* go, float duration, float alpha);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

class TweenFill : public UITweener {
  public:
    float from = 0, to = 1;
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();
    static TweenFill* Begin(GameObject* go, float duration, float fillAmount);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

class TweenWidth : public UITweener {
  public:
    float from = 100, to = 100;
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();
    static TweenWidth* Begin(GameObject* go, float duration, float width);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

class TweenHeight : public UITweener {
  public:
    float from = 100, to = 100;
    void SetStartToCurrentValue();
    void SetEndToCurrentValue();
    static TweenHeight* Begin(GameObject* go, float duration, float height);

  protected:
    void OnUpdate(float t, bool isFinished) override;
};

}  // namespace crashlab
