#pragma once
// A sprite drawn only in part: a bar filled left to right (or bottom to top), or a dial swept
// clockwise from twelve o'clock. fillAmount is 0..1. The drawn part is a polygon computed here,
// so power bars and gauges are checked without a window.
#include <vector>

#include "platform/ui/UISprite.h"

namespace crashlab {

enum class UIFillDirection { Horizontal, Vertical, Radial360 };

struct UIFillVertex {
    Vector2 position;  // own space of the widget
    Vector2 uv;        // 0..1 over the picture, (0,0) bottom-left
};

class UIFilledSprite : public UISprite {
  public:
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    float fillAmount = 1;
    // Right to left, top to bottom, or counter-clockwise.
    bool invert = false;

    void SetFillAmount(float amount);

    // The drawn part as a fan: triangles (v0, vi, vi+1). Empty when nothing is filled.
    std::vector<UIFillVertex> FillPolygon() const;
};

}  // namespace crashlab
