#pragma once
// A ribbon left behind a moving object (a missile's smoke). While `emitting`, the object's
// position is recorded whenever it has moved `minVertexDistance` since the last point; every
// point fades out `time` seconds (game time) after it was recorded. The ribbon runs from the
// object (width startWidth, colour at 0 of the gradient) to the oldest point (endWidth, colour at
// 1), in world units.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Renderer.h"

namespace crashlab {

class TrailRenderer : public Renderer {
  public:
    float time = 0.5f;
    float startWidth = 1;
    float endWidth = 0;
    ColorGradient colorGradient = ColorGradient::Between(Color::white(), Color{1, 1, 1, 0});
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Forgets every recorded point.
    void Clear() {
        points_.clear();
        lastRecorded_.reset();
    }
    // Recorded points, oldest first (the object's current position is not among them).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(RenderContext& context) override;

  private:
    struct Point {
        Vector3 position;
        double time;
    };
    void DropExpired(double now);
    std::vector<Point> points_;
    // Where the last point was recorded, even after it expired: an object standing still adds
    // no points.
    std::optional<Vector3> lastRecorded_;
};

}  // namespace crashlab
