/*
 * Gives the splat's object a trigger sphere when it wakes, so overlap searches can find it.
 */
#include "ragdoll/BloodSplat.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace crashlab {

void BloodSplat::Awake() {
    auto* circle = gameObject()->AddComponent<SphereCollider>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(true);  // bodies pass through splats
}

}  // namespace crashlab
