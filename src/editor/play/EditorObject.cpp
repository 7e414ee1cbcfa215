/*
 * Moves a placed prop's state between the scene and its stored parameter, checks its scale limits
 * and strips the editor part off for play. The speed and static-object parts are found by
 * searching the prop's hierarchy on each call, not cached, so a prop without such a part is simply
 * passed over.
 */
#include "editor/play/EditorObject.h"

#include <cmath>
#include <limits>

#include "levels/IStaticObject.h"
#include "levels/PropInterfaces.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace crashlab {

namespace {

template <class I>
I* FindBelow(const GameObject* object) {
    for (Behaviour* behaviour : object->GetComponentsInChildren<Behaviour>(true))
        if (auto* found = dynamic_cast<I*>(behaviour)) return found;
    return nullptr;
}

}  // namespace

IChangeableSpeedProp* EditorObject::SpeedProp() const {
    return FindBelow<IChangeableSpeedProp>(gameObject());
}

// Both ends are inclusive, and a NaN fails the comparisons and is refused. With the default limits
// of one, just a scale of exactly 1 on each axis passes.
bool EditorObject::ScaleAllowed(Vector3 scale) const {
    auto within = [](float v, float low, float high) { return v >= low && v <= high; };
    return within(scale.x, minScale.x, maxScale.x) && within(scale.y, minScale.y, maxScale.y) &&
           within(scale.z, minScale.z, maxScale.z);
}

EditorObjectParameter EditorObject::GetEditorObjectParameter() const {
    EditorObjectParameter param;
    param.id = id;
    param.objectName = std::string(PropTypeName(propType));
    const Vector3 pos = transform().localPosition();
    param.pos = {pos.x, pos.y};
    param.angle = transform().rotation().eulerAngles().z;
    param.baseScale = CustomVector3(baseScale);
    param.scale = CustomVector3(transform().localScale());
    param.isStaticObject = isStaticObject;
    if (const IChangeableSpeedProp* speed = SpeedProp()) {
        // Stored speeds are whole numbers, cut toward zero: 7.9 becomes 7 and -7.9 becomes -7. The
        // limit is the largest float below 2^31, so the cast cannot overflow; larger or non-finite
        // speeds are stored as kNoSpeed.
        const float value = std::trunc(speed->GetSpeed());
        param.speed = std::isfinite(value) && std::fabs(value) < 2147483520.0f
                          ? static_cast<int32_t>(value)
                          : EditorObjectParameter::kNoSpeed;
    }
    return param;
}

void EditorObject::SetParam(const EditorObjectParameter& param) {
    transform().SetPosition({param.pos.X, param.pos.Y, 0});
    transform().SetRotation(Quaternion::Euler(0, 0, param.angle));
    transform().SetLocalScale(param.scale);
    if (IChangeableSpeedProp* speed = SpeedProp();
        speed && param.speed != EditorObjectParameter::kNoSpeed)
        speed->SetSpeed(static_cast<float>(param.speed));
}

void EditorObject::StopSimulateProp() {
    if (IStaticObject* part = FindBelow<IStaticObject>(gameObject())) part->StopSimulate();
}

void EditorObject::StartSimulate() {
    if (helper) Destroy(helper.get());
    helper = nullptr;
    // Last, since the component is given up here; callers must not use their pointer to it
    // afterwards.
    Destroy(this);
}

}  // namespace crashlab
