#pragma once
// One camera's projection for one target size, as plain numbers: what the camera's point
// conversions and every renderer's drawing use, so that what is drawn and what a tap hits agree.
//
// Screen points are pixels from the bottom-left corner of the target, y up, with z the depth in
// world units in front of the camera. Canvas points are pixels from the top-left, y down. The
// camera looks along its forward axis (+z when unrotated).
#include <optional>

#include "platform/core/Affine2.h"
#include "platform/core/Math.h"

namespace crashlab {

class Transform;

struct CameraView {
    Vector3 position;
    Quaternion rotation;
    bool orthographic = true;
    float orthographicSize = 20;  // half the visible height, in world units
    float tanHalfFieldOfView = 0.57735f;
    float nearClipPlane = 0.3f;
    int pixelWidth = 1280;
    int pixelHeight = 720;

    float aspect() const {
        return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1;
    }
    // Half the visible height at `depth` in front of the camera.
    float HalfHeightAt(float depth) const {
        return orthographic ? orthographicSize : depth * tanHalfFieldOfView;
    }
    Vector3 ToCameraSpace(Vector3 world) const {
        return Quaternion::Inverse(rotation) * (world - position);
    }
    Vector3 WorldToScreen(Vector3 world) const {
        const Vector3 c = ToCameraSpace(world);
        const float halfH = HalfHeightAt(c.z), halfW = halfH * aspect();
        if (halfH == 0) return {pixelWidth * 0.5f, pixelHeight * 0.5f, c.z};
        return {(c.x / halfW * 0.5f + 0.5f) * pixelWidth, (c.y / halfH * 0.5f + 0.5f) * pixelHeight,
                c.z};
    }
    Vector3 ScreenToWorld(Vector3 screen) const {
        const float halfH = HalfHeightAt(screen.z), halfW = halfH * aspect();
        const Vector3 c{(screen.x / pixelWidth - 0.5f) * 2 * halfW,
                        (screen.y / pixelHeight - 0.5f) * 2 * halfH, screen.z};
        return position + rotation * c;
    }
    // Canvas pixels of a world point, or nullopt behind a perspective camera's near plane.
    std::optional<Vector2> WorldToCanvas(Vector3 world) const {
        const Vector3 s = WorldToScreen(world);
        if (!orthographic && s.z < nearClipPlane) return std::nullopt;
        return Vector2{s.x, pixelHeight - s.y};
    }
    // Canvas pixels per world unit at `depth`.
    float PixelsPerUnitAt(float depth) const {
        const float halfH = HalfHeightAt(depth);
        return halfH > 0 ? pixelHeight / (2 * halfH) : 0;
    }
    // Carries a transform's local x/y plane (scaled, rotated, placed) to canvas pixels; nullopt
    // behind the camera or when the transform flattens it.
    std::optional<Affine2> LocalToCanvas(const Transform& transform) const;
};

}  // namespace crashlab
