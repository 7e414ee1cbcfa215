#pragma once
// Making live objects from a template, or from another live object.
//
// The whole new tree is built, its field values set and its references bound before any of it
// wakes: Awake and OnEnable of every new behaviour run inside the call (so the caller can use the
// object on the next line), Start waits for the frame loop. Inside an open BuildScope the waking
// waits for the outermost scope to close, as for anything else built there.
//
// The root takes the template's (or the original's) local pose relative to `parent`, or the world
// when there is none. With a position and rotation those are the root's world pose instead; the
// scale stays. Names are kept as they are. Returns the new root, or null (logged) when no engine
// runs or there is nothing to copy.
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Template.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace crashlab {

GameObject* Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);

// Resolves the reference first; an empty or unloadable one gives null.
GameObject* Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr);

// Clones `original` and everything below it, inactive objects included: names, tags, layers,
// active flags, local poses, and every component registered in `registry` with its current
// field values and enabled flag. References to objects and components of the original hierarchy
// are bound to their counterparts in the clone; references to anything else are kept. Components
// that are not registered are logged and left out (references to them become empty).
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr,
                        const ComponentRegistry& registry = ComponentRegistry::Global());
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr,
                        const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace crashlab
