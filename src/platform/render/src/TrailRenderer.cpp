/*
 * Draws a ribbon that follows a moving object and changes width and colour with age. LateUpdate
 * drops expired points and records new ones with their time; Draw projects them to the canvas,
 * newest first, and joins them into triangles. Both rely on points_ being in order of time, oldest
 * at the front.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraView.h"
#include "platform/render/Canvas.h"

namespace crashlab {

void TrailRenderer::OnEnable() {
    // A trail starts where the object is when it appears, not where it was last shown.
    Clear();
}

void TrailRenderer::DropExpired(double now) {
    // The search can stop at the first living point because later ones are younger. A point whose
    // age equals `time` is already expired.
    const auto alive = std::find_if(points_.begin(), points_.end(),
                                    [&](const Point& p) { return now - p.time < time; });
    points_.erase(points_.begin(), alive);
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    DropExpired(now);
    // Checked after the expiry, so a trail that has stopped emitting still shrinks away.
    if (!emitting) return;
    const Vector3 here = transform().position();
    if (!lastRecorded_ || Vector3::Distance(*lastRecorded_, here) >= minVertexDistance) {
        points_.push_back({here, now});
        lastRecorded_ = here;
    }
}

void TrailRenderer::Draw(RenderContext& context) {
    if (time <= 0) return;
    const double now = Time::timeAsDouble();
    // Newest first: the object itself while emitting, then the points back in time.
    struct Sample {
        Vector2 at;
        float halfWidth;
        Color color;
    };
    std::vector<Sample> samples;
    auto add = [&](Vector3 world, double recorded) {
        // 0 is new and 1 is expired: with `time` 2, a point 0.5 seconds old has age 0.25 and lies
        // a quarter of the way from startWidth to endWidth.
        const float age = std::clamp(static_cast<float>((now - recorded) / time), 0.0f, 1.0f);
        const auto at = context.view.WorldToCanvas(world);
        if (!at) return;
        const float width = startWidth + (endWidth - startWidth) * age;
        const float pixels =
            width * context.view.PixelsPerUnitAt(context.view.ToCameraSpace(world).z);
        // The limit is squared, so samples under half a pixel apart are merged; coinciding ones
        // would give no direction for the ribbon.
        if (!samples.empty() && (samples.back().at - *at).sqrMagnitude() < 0.25f) return;
        samples.push_back({*at, pixels / 2, colorGradient.Evaluate(age)});
    };
    if (emitting) add(transform().position(), now);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) add(it->position, it->time);
    if (samples.size() < 2) return;

    // Four vertices across each sample: a fading pixel on either side of the solid ribbon.
    std::vector<CanvasVertex> vertices;
    std::vector<int> indices;
    for (size_t i = 0; i < samples.size(); ++i) {
        // An end sample stands in for its missing neighbour, so its direction comes from one side
        // only.
        const Vector2 before = samples[i > 0 ? i - 1 : i].at,
                      after = samples[i + 1 < samples.size() ? i + 1 : i].at;
        const Vector2 along = (before - after).normalized();
        const Vector2 across{-along.y, along.x};
        // A half width of 2 gives a solid part to 1.5 and a fade ending at 2.5, centred on the
        // true edge. Below 0.5 only the fades remain.
        const float h = std::max(samples[i].halfWidth - 0.5f, 0.0f);
        Color edge = samples[i].color;
        edge.a = 0;
        const Vector2 c = samples[i].at;
        vertices.push_back({c + across * (h + 1), edge});
        vertices.push_back({c + across * h, samples[i].color});
        vertices.push_back({c - across * h, samples[i].color});
        vertices.push_back({c - across * (h + 1), edge});
        if (i == 0) continue;
        // First vertices of the previous and current samples: i = 2 gives a = 4 and b = 8. The
        // three bands between them take two triangles each.
        const int b = static_cast<int>(4 * i), a = b - 4;
        for (int k = 0; k < 3; ++k)
            indices.insert(indices.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
    }
    context.canvas.FillTriangles(vertices, indices);
}

}  // namespace crashlab
