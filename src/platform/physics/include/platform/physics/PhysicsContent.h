#pragma once
// Bodies, colliders and joints in object templates, e.g. a lamp swinging from a hook:
//
//   {"name": "Lamp", "components": [
//      {"type": "Rigidbody", "mass": 2, "angularDrag": 0.2, "constraints": 56},
//      {"type": "BoxCollider", "size": [0.4, 1, 1], "friction": 0.3},
//      {"type": "HingeJoint", "connectedBody": "Hook", "anchor": [0, 0.5, 0],
//       "useLimits": true, "limits": {"min": -60, "max": 60},
//       "useSpring": true, "spring": {"spring": 20, "damper": 1, "targetPosition": 0}}]}
//
// Every setting goes through the component's setter, so the simulation hears of it as it would of
// a change made in code. A few values need more than a number: `centerOfMass` is null for the
// centre worked out from the colliders; `breakForce` and `breakTorque` are null for never
// breaking; `constraints` is a sum of the freeze flags 2, 4, ..., 64; the hinge's `spring`,
// `motor` and `limits` are objects whose keys may be left out (0 / false).
#include "platform/content/ContentValue.h"
#include "platform/physics/Joint.h"

namespace crashlab {

class ComponentRegistry;

template <>
struct ContentValue<JointSpring> : PlainContentValue<JointSpring> {
    static bool Read(const ContentJson& json, JointSpring& out, ContentReader& reader);
    static ContentJson Write(JointSpring value, const ContentWriter&);
};

template <>
struct ContentValue<JointMotor> : PlainContentValue<JointMotor> {
    static bool Read(const ContentJson& json, JointMotor& out, ContentReader& reader);
    static ContentJson Write(JointMotor value, const ContentWriter&);
};

template <>
struct ContentValue<JointLimits> : PlainContentValue<JointLimits> {
    static bool Read(const ContentJson& json, JointLimits& out, ContentReader& reader);
    static ContentJson Write(JointLimits value, const ContentWriter&);
};

// Registers Rigidbody, the five colliders, HingeJoint and FixedJoint with their content fields,
// and the physics enums; the program calls it once at start-up.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace crashlab
