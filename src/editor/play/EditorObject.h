#pragma once
// The editor's part of a placed prop: the prop's kind, which edits it allows, its scale range,
// and its handle set. An editor prop template is the ordinary prop with this component on its
// root; a level built for play strips it off again, leaving the plain prop.
#include "editor/EditorMap.h"
#include "editor/PropType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progression/InstantiateObject.h"

namespace crashlab {

class GameObject;
class IChangeableSpeedProp;

class EditorObject : public InstantiateObject {
  public:
    PropType propType = PropType::GROUND;
    ObjectType objectType = ObjectType::all;
    ScaleType scaleType = ScaleType::normal;
    bool isStaticObject = false;
    Vector3 baseScale = Vector3::one();
    Vector3 minScale = Vector3::one();  // the allowed local scale, per axis
    Vector3 maxScale = Vector3::one();
    Ref<GameObject> helper;  // the handles and the overlap box, when shown

    PropertyType propertyType() const { return PropertyTypeOf(propType); }
    // The prop's adjustable speed below this object, if it has one.
    IChangeableSpeedProp* SpeedProp() const;
    // Whether `scale` lies within [minScale, maxScale] on every axis.
    bool ScaleAllowed(Vector3 scale) const;

    EditorObjectParameter GetEditorObjectParameter() const;
    // Pose and speed from a stored parameter: position in the scene, turn about the view axis,
    // local scale, and the speed when the prop has one.
    void SetParam(const EditorObjectParameter& param);
    // Freezes the prop's static-object part (a placed turret, wall or crate waits in the editor).
    void StopSimulateProp();
    // Destroys the handle set and this component: what is left is the plain prop.
    void StartSimulate();
};

}  // namespace crashlab
