#include "cameras/IngameCamera.h"

#include <algorithm>
#include <cmath>

#include "cameras/SmoothDamp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "ragdoll/Doll.h"

namespace crashlab {
namespace {
constexpr float kPropSlotViewSize = 50;
constexpr float kPropSlotDrop = 10;  // the slot view looks a little below the slot
constexpr float kPropMaxSpeed = 1000;
constexpr float kPropDepth = -10;
}  // namespace

void IngameCamera::SingletonAwake() {
    propsView = false;
    if (!cam) cam = gameObject()->GetComponent<Camera>();
    _originOrtho = OrthoSize();
    _newOrtho = _originOrtho;
    shakeRandom_.InitState(0x5eed);
    if (!gc) gc = GameController::Instance();
    if (gc) registration_ = gc->iCamera.Register(this);
    shakeRegistration_ = CameraShakeSlot().Register(this);
}

void IngameCamera::OnDestroy() {
    registration_.Reset();
}

float IngameCamera::OrthoSize() const {
    return cam ? cam->orthographicSize : 0;
}

void IngameCamera::OrthoSize(float size) {
    if (cam) cam->orthographicSize = size;
}

float IngameCamera::MinOrthoSize() const {
    if (!cam || minVisibleWidth <= 0) return 0;
    const float aspect = cam->aspect();
    return aspect > 0 ? minVisibleWidth / (2 * aspect) : 0;
}

Transform* IngameCamera::dollTarget() const {
    Doll* doll = gc ? gc->currentDoll.get() : nullptr;
    return doll ? doll->TransformToFollow() : nullptr;
}

void IngameCamera::ChooseProp(Vector3 position) {
    isMapView = false;
    propViewPos = position;
}

void IngameCamera::DonePlaceProp() {
    isMapView = true;
}

void IngameCamera::Shake(float duration, float strength) {
    StartCoroutine(coroShake(duration, strength));
}

Routine IngameCamera::coroShake(float duration, float strength) {
    _shakeStrength = strength;
    co_await WaitForSeconds(duration);
    _shakeStrength = 0;
}

void IngameCamera::FixedUpdate() {
    const float dt = Time::deltaTime();
    Transform& self = transform();
    if (propsView) {
        const Vector3 goal =
            isMapView ? mapViewCamPos : Vector3{propViewPos.x, propViewPos.y - kPropSlotDrop, 0};
        const float size = std::max(isMapView ? mapViewCamSize : kPropSlotViewSize, MinOrthoSize());
        const float smooth = CameraSmoothTime * Time::timeScale();
        float sizeVelocity = 0;
        OrthoSize(SmoothDamp(OrthoSize(), size, sizeVelocity, smooth, kPropMaxSpeed, dt));
        Vector3 velocity{};
        self.SetPosition(SmoothDamp(self.position(), {goal.x, goal.y, kPropDepth}, velocity, smooth,
                                    kPropMaxSpeed, dt));
        return;
    }
    const Transform* target = dollTarget();
    if (!target) return;
    const Vector3 at = target->position();
    const Vector3 here = self.position();
    _newPosition = SmoothDamp(here, at, _velocity, _time, INFINITY, dt);
    _newPosition.z = here.z;
    if (_shakeStrength > 0 && Time::timeScale() > 0) {
        _newPosition.x += shakeRandom_.Range(-_shakeStrength, _shakeStrength);
        _newPosition.y += shakeRandom_.Range(-_shakeStrength, _shakeStrength);
    }
    self.SetPosition(_newPosition);
    const float dx = at.x - _newPosition.x, dy = at.y - _newPosition.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    _newOrtho = std::clamp(_originOrtho * (1 + _zoom * distance) * 0.7f, 0.0f, maxZoom);
    _newOrtho = std::max(_newOrtho, MinOrthoSize());
    OrthoSize(SmoothDamp(OrthoSize(), _newOrtho, _orthoVelocity, _time, INFINITY, dt));
}

}  // namespace crashlab
