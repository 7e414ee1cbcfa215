#pragma once
// A camera renders the game world into the target (the window, the headless canvas or an
// off-screen picture). Orthographic cameras show `orthographicSize` world units above and below
// their centre; perspective cameras show, at a depth d in front of them, d × tan(fieldOfView / 2)
// units above and below, so moving the camera along z zooms as well. Cameras draw in ascending
// `depth`; each draws the renderers of the layers in its `cullingMask`.
//
// Screen points are target pixels from the bottom-left corner, y up; their z is the depth in
// front of the camera, in world units. Viewport points are the same as fractions 0..1.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/CameraView.h"

namespace crashlab {

enum class CameraClearFlags {
    SolidColor,  // starts from backgroundColor
    Depth,       // draws over what earlier cameras drew (UI and effect cameras)
    Nothing = Depth,
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
  public:
    // 40 units of world from the bottom of the view to the top: a doll (8 units) fills a fifth
    // of the height, with room for ramps, props and flight.
    static constexpr float kDefaultOrthographicSize = 20;

    bool orthographic = true;
    float orthographicSize = kDefaultOrthographicSize;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::FromRGBA8(0x8F, 0xD3, 0xFF);
    int cullingMask = -1;  // layers drawn, one bit per layer

    // The first enabled camera tagged "MainCamera" on an active object, or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // The size of what the camera draws into: the screen, or the picture being rendered.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the screen point (parallel rays for orthographic cameras).
    Ray ScreenPointToRay(Vector3 screen) const;

    // The projection as it stands, for the current target size.
    CameraView View() const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine use: while set, the camera draws into a picture of this size (RenderToPicture).
    void SetTargetSize(std::optional<std::pair<int, int>> size) { targetSize_ = size; }

  private:
    std::optional<std::pair<int, int>> targetSize_;
};

}  // namespace crashlab
