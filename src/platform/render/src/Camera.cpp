/*
 * Keeps the list of enabled cameras and turns a camera's transform and lens settings into a
 * CameraView, which does the projecting. OnEnable and OnDisable maintain the list; main and
 * allCameras read it through one filter. Conversions between world and screen build a fresh view
 * per call, so they follow the current pose and target size. World to viewport conversions go by
 * way of screen points.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

namespace crashlab {
namespace {

// Enabled cameras in enable order; a camera leaves in OnDisable, which every camera gets before
// it is destroyed.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Destroyed cameras leave the list only at the end of the frame; they are gone for callers at once.
bool Usable(const Camera* c) {
    // The removed check comes first, before the camera's object is touched.
    return !c->IsRemoved() && !c->gameObject()->destroyPending() && c->isActiveAndEnabled();
}

}  // namespace

// Projects the transform's origin and the tips of its scaled x and y axes; those three points fix
// the affine map. Under perspective a tilted object is therefore only approximated.
std::optional<Affine2> CameraView::LocalToCanvas(const Transform& transform) const {
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    const Vector3 scale = transform.lossyScale();
    const auto origin = WorldToCanvas(position);
    const auto unitX = WorldToCanvas(position + rotation * Vector3{scale.x, 0, 0});
    const auto unitY = WorldToCanvas(position + rotation * Vector3{0, scale.y, 0});
    if (!origin || !unitX || !unitY) return std::nullopt;
    const Affine2 map = Affine2::FromPoints(*origin, *unitX, *unitY);
    // A flattened map draws nothing: with scale.x 0, unitX lands on origin and the determinant is
    // 0.
    if (std::abs(map.Determinant()) < 1e-10f) return std::nullopt;
    return map;
}

Camera* Camera::main() {
    // With several tagged cameras, the one enabled earliest wins.
    for (Camera* c : Enabled())
        if (Usable(c) && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (Usable(c)) out.push_back(c);
    return out;
}

void Camera::OnEnable() {
    auto& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

int Camera::pixelWidth() const {
    // A set target size overrides the screen's, so aspect and the conversions follow it too.
    return targetSize_ ? targetSize_->first : Screen::width();
}
int Camera::pixelHeight() const {
    return targetSize_ ? targetSize_->second : Screen::height();
}
float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / h : 1;
}

CameraView Camera::View() const {
    CameraView view;
    view.position = transform().position();
    view.rotation = transform().rotation();
    view.orthographic = orthographic;
    view.orthographicSize = orthographicSize;
    // The clamp keeps the half angle below 90 degrees, where the tangent blows up; 60 degrees
    // gives tan 30, about 0.577.
    view.tanHalfFieldOfView =
        std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    view.nearClipPlane = nearClipPlane;
    view.pixelWidth = pixelWidth();
    view.pixelHeight = pixelHeight();
    return view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return View().WorldToScreen(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return View().ScreenToWorld(screen);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    // A zero-sized target divides by 1 instead of 0. Depth in z passes through unscaled; x 640 of
    // 1280 gives 0.5.
    return {screen.x / std::max(pixelWidth(), 1), screen.y / std::max(pixelHeight(), 1), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const CameraView view = View();
    const Vector3 nearPoint = view.ScreenToWorld({screen.x, screen.y, nearClipPlane});
    // Orthographic rays are all parallel to the view direction; perspective rays fan out from the
    // camera's position.
    if (orthographic) return {nearPoint, (view.rotation * Vector3::forward()).normalized()};
    return {nearPoint, (nearPoint - view.position).normalized()};
}

}  // namespace crashlab
