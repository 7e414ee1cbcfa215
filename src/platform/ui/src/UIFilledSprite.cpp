#include "platform/ui/UIFilledSprite.h"

#include <cmath>

namespace crashlab {

void UIFilledSprite::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

namespace {
// Where a ray from the centre at `degrees` (0 = right, counter-clockwise) leaves the rectangle.
Vector2 BorderPoint(const UIRect& r, float degrees) {
    float rad = degrees * Mathf::Deg2Rad;
    Vector2 dir{std::cos(rad), std::sin(rad)};
    Vector2 half = r.size() / 2;
    float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : INFINITY;
    float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : INFINITY;
    return r.center() + dir * std::min(tx, ty);
}
}  // namespace

std::vector<UIFillVertex> UIFilledSprite::FillPolygon() const {
    std::vector<UIFillVertex> out;
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    UIRect r = localRect();
    if (f <= 0 || r.empty()) return out;
    auto vertex = [&](Vector2 p) {
        out.push_back({p, {(p.x - r.xMin) / r.width(), (p.y - r.yMin) / r.height()}});
    };
    if (fillDirection != UIFillDirection::Radial360) {
        UIRect part = r;
        if (fillDirection == UIFillDirection::Horizontal) {
            float w = r.width() * f;
            if (invert)
                part.xMin = r.xMax - w;
            else
                part.xMax = r.xMin + w;
        } else {
            float h = r.height() * f;
            if (invert)
                part.yMin = r.yMax - h;
            else
                part.yMax = r.yMin + h;
        }
        vertex(part.min());
        vertex({part.xMax, part.yMin});
        vertex(part.max());
        vertex({part.xMin, part.yMax});
        return out;
    }
    // Sweep from twelve o'clock: clockwise means decreasing angles.
    float sign = invert ? 1.0f : -1.0f;
    float start = 90, sweep = 360 * f;
    float cornerAngle = std::atan2(r.height(), r.width()) * Mathf::Rad2Deg;
    // Corners in sweep order, as angles travelled from the start.
    float corners[4];
    if (!invert) {
        corners[0] = 90 - cornerAngle;   // top right
        corners[1] = 90 + cornerAngle;   // bottom right
        corners[2] = 270 - cornerAngle;  // bottom left
        corners[3] = 270 + cornerAngle;  // top left
    } else {
        corners[0] = 90 - cornerAngle;   // top left
        corners[1] = 90 + cornerAngle;   // bottom left
        corners[2] = 270 - cornerAngle;  // bottom right
        corners[3] = 270 + cornerAngle;  // top right
    }
    vertex(r.center());
    vertex(BorderPoint(r, start));
    for (float travelled : corners)
        if (travelled < sweep) vertex(BorderPoint(r, start + sign * travelled));
    vertex(BorderPoint(r, start + sign * sweep));
    return out;
}

}  // namespace crashlab
