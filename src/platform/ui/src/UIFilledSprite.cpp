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

// The same on a rectangle with rounded corners: in a corner the ray meets the corner's circle.
Vector2 RoundedBorderPoint(const UIRect& r, float radius, float degrees) {
    const Vector2 centre = r.center();
    const Vector2 p = BorderPoint(r, degrees) - centre;
    const Vector2 inner = r.size() / 2 - Vector2{radius, radius};
    if (std::abs(p.x) <= inner.x || std::abs(p.y) <= inner.y) return centre + p;
    const Vector2 corner{std::copysign(inner.x, p.x), std::copysign(inner.y, p.y)};
    const Vector2 dir = p.normalized();
    const float b = Vector2::Dot(dir, corner);
    const float c = Vector2::Dot(corner, corner) - radius * radius;
    return centre + dir * (b + std::sqrt(std::max(b * b - c, 0.0f)));
}

// Degrees between the points of a dial along a rounded outline.
constexpr float kRoundedStep = 5;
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
    const float radius = std::min(cornerRadius, std::min(r.width(), r.height()) / 2);
    if (radius > 0) {
        // A flat shape with round corners (a disc, a pill) is swept along its own outline.
        vertex(r.center());
        for (float travelled = 0; travelled < sweep; travelled += kRoundedStep)
            vertex(RoundedBorderPoint(r, radius, start + sign * travelled));
        vertex(RoundedBorderPoint(r, radius, start + sign * sweep));
        return out;
    }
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
